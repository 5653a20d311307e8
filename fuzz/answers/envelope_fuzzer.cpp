/*
 * Fuzzes BaseResponseModel by parsing, writing and parsing again, then comparing both results.
 */
#include "ekyc/apis/models/response/base_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::BaseResponseModel)

/*
 * Fuzzes CaptureBackResponseModel with raw bytes, checking that accepted answers survive
 * rewriting.
 */
#include "ekyc/apis/models/response/capture_back_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::CaptureBackResponseModel)

/*
 * Fuzzes StepOneResponseModel, requiring each accepted body to give stable JSON when reread.
 */
#include "ekyc/apis/models/response/step_one_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::StepOneResponseModel)

/*
 * Fuzzes CaptureLivenessResponseModel, where a refusal by ApiError counts as a normal outcome.
 */
#include "ekyc/apis/models/response/capture_liveness_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::CaptureLivenessResponseModel)

/*
 * Fuzzes how CaptureFrontResponseModel reads an answer and reads back its own output.
 */
#include "ekyc/apis/models/response/capture_front_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::CaptureFrontResponseModel)

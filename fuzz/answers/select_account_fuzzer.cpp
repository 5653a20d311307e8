/*
 * Fuzzes SelectAccountResponseModel with arbitrary body bytes and compares its JSON across two
 * passes.
 */
#include "ekyc/apis/models/response/select_account_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::SelectAccountResponseModel)

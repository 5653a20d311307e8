/*
 * Fuzzes SearchSpecialAccountResponseModel, aborting when its written JSON reads back differently.
 */
#include "ekyc/apis/models/response/search_special_account_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::SearchSpecialAccountResponseModel)

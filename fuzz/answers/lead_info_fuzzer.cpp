/*
 * Fuzzes LeadInfoResponseModel for crashes, unexpected exceptions and changes between two
 * readings.
 */
#include "ekyc/apis/models/response/lead_info_response_model.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::LeadInfoResponseModel)

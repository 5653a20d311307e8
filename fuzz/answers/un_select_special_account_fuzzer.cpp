/*
 * Fuzzes StepTwoUnSelectSpecialAccountResponseModal through the shared read, write and reread
 * check.
 */
#include "ekyc/apis/models/response/step_two_un_select_special_account_response_modal.h"
#include "fuzz/answer_fuzzer.h"

EKYC_ANSWER_FUZZER(ekyc::StepTwoUnSelectSpecialAccountResponseModal)

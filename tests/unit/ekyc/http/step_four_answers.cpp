/*
 * Builds the JSON that tests serve as backend answers about a lead. lead41 gives a complete set of
 * defaults, lead42 starts from it and reshapes it, and envelopeWith wraps such data in a success
 * answer as bytes. Callers pass only the keys they care about, which are merged last and so win
 * over the defaults.
 */
#include "step_four_answers.h"

namespace ekyc::test {

QByteArray envelopeWith(const Json &data)
{
    Json answer = Json::object();
    answer["status"] = "SUCCESS";
    answer["code"] = "00";
    answer["message"] = "";
    answer["path"] = "/p";
    answer["requestId"] = "r";
    answer["data"] = data;
    return QByteArray::fromStdString(answer.dump());
}

Json lead41(Json overrides)
{
    Json d = {{"id", 42},
              {"isEtb", "false"},
              {"gender", "0"},
              {"residentialAddress", "Số 1 Hồng Hà"},
              {"residentialWard", "Phường Phúc Xá"},
              {"residentialWardCode", "00001"},
              {"residentialDistrict", "Quận Ba Đình"},
              {"residentialDistrictCode", "001"},
              {"residentialProvince", "Thành phố Hà Nội"},
              {"residentialProvinceCode", "01"},
              {"currentAddress", "Tầng 5, số 39 Hàm Nghi"},
              {"currentWard", "Phường Bến Nghé"},
              {"currentWardCode", "26740"},
              {"currentDistrict", "Quận 1"},
              {"currentDistrictCode", "760"},
              {"currentProvince", "Thành phố Hồ Chí Minh"},
              {"currentProvinceCode", "79"},
              {"isUSCitizen", true},
              {"isUseCurAddress", false},
              {"uses", "SALARY"}};
    // Replaces whole top-level values. Keys set to `absent` are not filtered out here; only lead42
    // does that.
    d.update(overrides);
    return d;
}

Json lead42(Json overrides)
{
    Json d = lead41();
    // Removed from the defaults only; an override can still bring the key back.
    d.erase("isUSCitizen");
    // The id changes type as well, from the number 42 to the string "42".
    d["id"] = "42";
    d["phone"] = "0912345678";
    d["email"] = "khach.hang@kelvora.vn";
    d["daoCode"] = "31208";
    d["introducer"] = "20417";
    d["isQuentaUserNamelExist"] = true;
    d["userNameRegisterOrin"] = "khachhang.01";
    d["isRegisterCard"] = true;
    d["isRegisterCardVirtual"] = false;
    d["isReceiveAtHome"] = true;
    d["cardRegister"] = "KLV_DEBIT_YOUNG";
    d["secretQuestion"] = "SQS";
    d["answerQuestion"] = "";
    d["receiveCardBranchCode"] = "KLV079";
    d["receiveCardBranchName"] = "Kelvora Sài Gòn";
    d["receiveCardBranchAddress"] = "Số 5 Nguyễn Huệ";
    d["receiveCardBranchProvince"] = "Thành phố Hồ Chí Minh";
    d["receiveCardBranchProvinceCode"] = "79";
    d["receiveCardBranchDistrict"] = "Quận 1";
    d["receiveCardBranchDistrictCode"] = "760";
    d.update(overrides);
    // Runs after the merge because the markers come in through the overrides. erase() returns the
    // following element, so the iterator advances by itself only when nothing was removed.
    for (auto it = d.begin(); it != d.end();) {
        if (it->is_discarded())
            it = d.erase(it);
        else
            ++it;
    }
    return d;
}

} // namespace ekyc::test

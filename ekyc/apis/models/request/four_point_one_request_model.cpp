/*
 * Ties each form member to its JSON key in one static table, which writeRecord walks to build the
 * body and toJson then dumps as compact text. Row order is therefore key order, and an untouched
 * form still yields all 18 keys, holding "" or false.
 */
#include "ekyc/apis/models/request/four_point_one_request_model.h"

#include <array>

namespace ekyc {

RecordFields<FourPointOneRequestModel> FourPointOneRequestModel::fields()
{
    using M = FourPointOneRequestModel;
    // Static because the returned span only points at these rows; a local array would leave it
    // dangling. The size must match the row count, since a spare entry would carry a null key.
    static const std::array<RecordField<M>, 18> table{{
        {"gender", &M::gender},
        {"isUSCitizen", &M::isUSCitizen},
        {"residentialProvince", &M::residentialProvince},
        {"residentialProvinceCode", &M::residentialProvinceCode},
        {"residentialDistrict", &M::residentialDistrict},
        {"residentialDistrictCode", &M::residentialDistrictCode},
        {"residentialWard", &M::residentialWard},
        {"residentialWardCode", &M::residentialWardCode},
        {"residentialAddress", &M::residentialAddress},
        {"isUseCurAddress", &M::isUseCurAddress},
        {"currentProvince", &M::currentProvince},
        {"currentDistrict", &M::currentDistrict},
        {"currentWard", &M::currentWard},
        {"currentProvinceCode", &M::currentProvinceCode},
        {"currentDistrictCode", &M::currentDistrictCode},
        {"currentWardCode", &M::currentWardCode},
        {"currentAddress", &M::currentAddress},
        {"uses", &M::uses},
    }};
    return table;
}

QString FourPointOneRequestModel::toJson() const
{
    return QString::fromStdString(toJsonObject().dump());
}

} // namespace ekyc

/*
 * Describes the staff record in one table of keys and member pointers that serves both readRecord
 * and writeRecord, so a new field goes into the struct and the table and nowhere else.
 */
#include "ekyc/apis/models/response/dao_response_model.h"

#include <array>

namespace ekyc {

RecordFields<DAOResponseModel::Data> DAOResponseModel::Data::fields()
{
    using D = Data;
    // The size is written by hand and has to grow with the rows: an eleventh row under 10 does not
    // compile.
    static const std::array<RecordField<D>, 10> table{{
        {"id", &D::id},
        {"name", &D::name},
        {"area", &D::area},
        {"deliveryPoint", &D::deliveryPoint},
        {"deptLevel", &D::deptLevel},
        {"deptParent", &D::deptParent},
        {"misId", &D::misId},
        {"HHCompany", &D::HHCompany},
        {"HHBName", &D::HHBName},
        {"LDCoCode", &D::LDCoCode},
    }};
    return table;
}

DAOResponseModel::Data DAOResponseModel::Data::fromJson(const Json &json)
{
    Data data;
    readRecord(json, "data", data, fields());
    return data;
}

DAOResponseModel DAOResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    DAOResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json DAOResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc

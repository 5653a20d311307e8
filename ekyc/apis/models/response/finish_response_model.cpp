#include "ekyc/apis/models/response/finish_response_model.h"

#include <array>

namespace ekyc {

RecordFields<FinishResponseModel::Data> FinishResponseModel::Data::fields()
{
    using D = Data;
    // Static, so the rows outlive the call that returns them. The code, message and status rows
    // point into Data and are separate from the envelope texts of the same names.
    static const std::array<RecordField<D>, 21> table{{
        {"code", &D::code},
        {"message", &D::message},
        {"status", &D::status},
        {"cif", &D::cif},
        {"accountNumber", &D::accountNumber},
        {"debitCardNumber", &D::debitCardNumber},
        {"vodUserName", &D::vodUserName},
        {"vodReason", &D::vodReason},
        {"fee", &D::fee},
        {"registerFATCAStatus", &D::registerFATCAStatus},
        {"updateCifStatus", &D::updateCifStatus},
        {"vodStatus", &D::vodStatus},
        {"van", &D::van},
        {"holdStatus", &D::holdStatus},
        {"timeOfHolding", &D::timeOfHolding},
        {"accountNumberTransactionId", &D::accountNumberTransactionId},
        {"sessionId", &D::sessionId},
        {"fullName", &D::fullName},
        {"cardName", &D::cardName},
        {"addressBranch", &D::addressBranch},
        {"addressReceiveCard", &D::addressReceiveCard},
    }};
    return table;
}

FinishResponseModel::Data FinishResponseModel::Data::fromJson(const Json &json)
{
    Data data;
    readRecord(json, "data", data, fields());
    return data;
}

FinishResponseModel FinishResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    FinishResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    // The host receives the envelope as the backend sent it; only what a screen shows is cut,
    // and no screen shows this message.
    model.message = reader.text("message");
    return model;
}

Json FinishResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

QString FinishResponseModel::toJsonString() const
{
    Json json = Json::object();
    writeEnvelope(json);
    // The inner dump makes a text and the outer one escapes its quotes: a fragment such as
    // {"cif":"1"} leaves as {\"cif\":\"1\"}.
    json["data"] = data.toJson().dump();
    return QString::fromStdString(json.dump());
}

} // namespace ekyc

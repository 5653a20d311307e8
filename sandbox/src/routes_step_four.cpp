// Step four: lead data, staff lookup, the two forms, the card list, and the final OTP.
#include "routes.h"

#include "special_numbers.h"
#include "step_order.h"
#include "text_utils.h"

#include <regex>
#include <utility>
#include <vector>

namespace sandbox {

namespace {

// Runs the closing step of the account opening: it sends lead data to prefill the forms, stores
// the two submitted forms, and sends and checks the final OTP. The shared state is the lead's JSON
// document, where form one is kept under info41 and form two under info42; the read handlers and
// finishData take their values from there, and the read handlers fall back to the persona before a
// form exists. Step ranks set the order: form one needs 3-3, form two 4-1 and the OTP request 4-2.
// Refusals are thrown as ApiError before the lead is saved.
constexpr const char *kFinalPurpose = "final";
// Compared with std::string::size, so it counts bytes, not letters: a text of 85 three-byte
// Vietnamese letters just fits, and one more byte is refused.
constexpr std::size_t kMaxTextField = 255;
// 259200 seconds; finishData adds it to the current time to get the last day for paying a number's
// fee.
constexpr std::int64_t kFeeDeadlineSeconds = 3 * 24 * 60 * 60;

// Tells readForm how to read a key: a Flag through body.flag, a Text through body.text with the
// length check.
enum class Kind
{
    Text,
    Flag
};

using FieldList = std::vector<std::pair<const char *, Kind>>;

// Works as a filter: readForm copies just these keys, so a new form field is dropped until it is
// listed here. The address keys follow the prefix and suffix pattern that formPlace reads back, so
// both must change together.
const FieldList kFormOne = {
    {"gender", Kind::Text},
    {"isUSCitizen", Kind::Flag},
    {"residentialProvince", Kind::Text},
    {"residentialProvinceCode", Kind::Text},
    {"residentialDistrict", Kind::Text},
    {"residentialDistrictCode", Kind::Text},
    {"residentialWard", Kind::Text},
    {"residentialWardCode", Kind::Text},
    {"residentialAddress", Kind::Text},
    {"isUseCurAddress", Kind::Flag},
    {"currentProvince", Kind::Text},
    {"currentDistrict", Kind::Text},
    {"currentWard", Kind::Text},
    {"currentProvinceCode", Kind::Text},
    {"currentDistrictCode", Kind::Text},
    {"currentWardCode", Kind::Text},
    {"currentAddress", Kind::Text},
    {"uses", Kind::Text},
};

// The answerQuestion entry is read so that it can be checked and hashed; submitFormTwo erases it
// before storing the form. The branch name, address, province and district sent by the client are
// overwritten from the branch list.
const FieldList kFormTwo = {
    {"answerQuestion", Kind::Text},
    {"cardRegister", Kind::Text},
    {"daoCode", Kind::Text},
    {"email", Kind::Text},
    {"emailRegisterOrin", Kind::Text},
    {"isReceiveAtHome", Kind::Flag},
    {"isRegisterCard", Kind::Flag},
    {"isRegisterCardVirtual", Kind::Flag},
    {"receiveAtHomeDetail", Kind::Text},
    {"receiveAtHomeDistrict", Kind::Text},
    {"receiveAtHomeDistrictCode", Kind::Text},
    {"receiveAtHomeProvince", Kind::Text},
    {"receiveAtHomeProvinceCode", Kind::Text},
    {"receiveAtHomeWards", Kind::Text},
    {"receiveAtHomeWardsCode", Kind::Text},
    {"receiveCardBranchCode", Kind::Text},
    {"secretQuestion", Kind::Text},
    {"userNameRegisterOrin", Kind::Text},
    {"receiveCardBranchAddress", Kind::Text},
    {"receiveCardBranchProvince", Kind::Text},
    {"receiveCardBranchProvinceCode", Kind::Text},
    {"receiveCardBranchDistrict", Kind::Text},
    {"receiveCardBranchDistrictCode", Kind::Text},
    {"receiveCardBranchName", Kind::Text},
};

// Builds a new object holding each listed key, so the submit handlers can index the form directly
// without creating null entries by accident. The first text that is too long ends the reading with
// INF-01, which names the key.
Json readForm(const JsonRequest &body, const FieldList &fields)
{
    Json form = Json::object();
    for (const auto &[key, kind] : fields) {
        if (kind == Kind::Flag) {
            form[key] = body.flag(key);
            continue;
        }
        std::string value = body.text(key);
        if (value.size() > kMaxTextField)
            throw ApiError(200, "INF-01",
                           std::string("Thông tin \"") + key + "\" vượt quá độ dài cho phép.");
        form[key] = std::move(value);
    }
    return form;
}

// Reads an optional text without throwing: an absent key, a null or a number all give an empty
// string. Code that must tell "absent" from "empty" needs its own check, as genderCode does with
// contains.
std::string str(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The field order matters: personaPlace and formPlace fill this struct by position, and since all
// members are strings the compiler would not notice two swapped values.
struct Place
{
    std::string street, ward, wardCode, district, districtCode, province, provinceCode;
};

// The codes come from the persona and the names from the reference lists. If the code triple is
// not found, the names stay empty while street and codes are still returned.
Place personaPlace(SandboxContext &ctx, const Persona &p)
{
    const auto names =
        ctx.reference.address(p.provinceCode, p.districtCode, p.wardCode).value_or(AddressNames{});
    return {p.street,       names.ward,     p.wardCode,    names.district,
            p.districtCode, names.province, p.provinceCode};
}

// Joins the prefix with fixed suffixes, so "current" reads currentAddress, currentWard,
// currentWardCode and so on. Absent keys become empty strings through str.
Place formPlace(const Json &form, const std::string &prefix)
{
    return {str(form, (prefix + "Address").c_str()),      str(form, (prefix + "Ward").c_str()),
            str(form, (prefix + "WardCode").c_str()),     str(form, (prefix + "District").c_str()),
            str(form, (prefix + "DistrictCode").c_str()), str(form, (prefix + "Province").c_str()),
            str(form, (prefix + "ProvinceCode").c_str())};
}

// Writes with the same suffixes formPlace reads, so a place goes out under the key names in which
// the form sends it back.
void putPlace(Json &out, const std::string &prefix, const Place &p)
{
    out[prefix + "Address"] = p.street;
    out[prefix + "Ward"] = p.ward;
    out[prefix + "WardCode"] = p.wardCode;
    out[prefix + "District"] = p.district;
    out[prefix + "DistrictCode"] = p.districtCode;
    out[prefix + "Province"] = p.province;
    out[prefix + "ProvinceCode"] = p.provinceCode;
}

// Turns the rank of the last step into the title shown to the customer. Ranks outside 0 to 7 give
// an empty title, so a step added to the ranking needs a case here, and a changed order shifts the
// titles.
std::string stepName(const std::string &lastStep)
{
    switch (stepRank(lastStep)) {
    case 0:
        return "Đăng ký thông tin";
    case 1:
        return "Xác thực OTP";
    case 2:
        return "Chọn số tài khoản";
    case 3:
        return "Chụp mặt trước giấy tờ";
    case 4:
        return "Chụp mặt sau giấy tờ";
    case 5:
        return "Xác thực khuôn mặt";
    case 6:
        return "Bổ sung thông tin";
    case 7:
        return "Đăng ký dịch vụ";
    default:
        return "";
    }
}

// A stored form one wins over the persona. Before that, "Nữ" gives "1" and any other value, even
// an empty one, gives "0"; these are the two codes submitFormOne accepts.
std::string genderCode(const Lead &lead, const Persona &p)
{
    const Json info = lead.doc.value("info41", Json::object());
    if (info.contains("gender"))
        return str(info, "gender");
    return p.sex == "Nữ" ? "1" : "0";
}

// Builds the prefill for form one. Until info41 is stored, the home address comes from the persona
// and the current address repeats it; afterwards both come from the stored form.
Json leadForFormOne(SandboxContext &ctx, const Lead &lead)
{
    const Persona p = ctx.personas.forPid(lead.pid);
    const Json info = lead.doc.value("info41", Json::object());
    const bool hasInfo = !info.empty();
    const Place residential = hasInfo ? formPlace(info, "residential") : personaPlace(ctx, p);
    const Place current = hasInfo ? formPlace(info, "current") : residential;
    const Json info42 = lead.doc.value("info42", Json::object());

    Json d = Json::object();
    d["id"] = lead.id;
    d["lastStepName"] = stepName(lead.lastStep);
    d["type"] = accountTypeOf(lead);
    d["channel"] = str(lead.doc, "channel");
    // Once form two is stored its daoCode is used even when empty, so a code the customer removed
    // does not come back from the persona.
    d["daoSale"] = info42.empty() ? p.daoCode : str(info42, "daoCode");
    d["t24FullName"] = p.isEtb ? p.fullName : "";
    d["status"] = lead.status;
    d["phone"] = lead.phone;
    d["pid"] = lead.pid;
    d["email"] = str(info42, "emailRegisterOrin");
    d["dob"] = p.dob;
    d["fullName"] = p.fullName;
    d["createdDate"] = isoTime(lead.createdAt);
    d["updatedDate"] = isoTime(lead.updatedAt);
    d["pidIssueDate"] = p.issueDate;
    d["pidIssueLoc"] = p.issueLoc;
    // Sent as text, whereas isUSCitizen and isUseCurAddress below are JSON booleans; clients see
    // the difference.
    d["isEtb"] = p.isEtb ? "true" : "false";
    d["gender"] = genderCode(lead, p);
    putPlace(d, "residential", residential);
    putPlace(d, "current", current);
    d["isUSCitizen"] = hasInfo && info.value("isUSCitizen", false);
    // True before the form is stored, in line with the current address being a copy of the home
    // address at that point.
    d["isUseCurAddress"] = hasInfo ? info.value("isUseCurAddress", true) : true;
    d["uses"] = str(info, "uses");
    return d;
}

// Gives three states: true, false, or null while the form has no such boolean, so a client can
// tell "not answered yet" from "no".
Json nullableFlag(const Json &form, const char *key)
{
    const auto it = form.find(key);
    return it != form.end() && it->is_boolean() ? *it : Json(nullptr);
}

// Reuses the result of leadForFormOne for the values both answers share, so addresses, gender and
// dates cannot differ between them. The rest comes from info42, which reads as an empty object
// until form two is stored.
Json leadForFormTwo(SandboxContext &ctx, const Lead &lead)
{
    const Persona p = ctx.personas.forPid(lead.pid);
    const Json one = leadForFormOne(ctx, lead);
    const Json info = lead.doc.value("info42", Json::object());
    const bool hasInfo = !info.empty();
    const int rank = stepRank(lead.lastStep);

    Json d = Json::object();
    // The id is text here, while leadForFormOne sends it as it is held in the lead.
    d["id"] = std::to_string(lead.id);
    d["lastStepName"] = one["lastStepName"];
    d["lastStepCode"] = lead.lastStep;
    d["isEtb"] = one["isEtb"];
    d["status"] = lead.status;
    // Compared with >= so that the status stays PASSED when the lead moves on to later steps.
    d["kycStatus"] = rank >= stepRank("3-3") ? "PASSED" : "PENDING";
    // The lead is const, and operator[] on a const JSON object must not be given a missing key,
    // hence the contains test first.
    d["kycStatusCreateDate"] =
        lead.doc.contains("livenessAt") ? isoTime(lead.doc["livenessAt"].get<std::int64_t>()) : "";
    d["kss1Status"] = rank >= stepRank("3-2") ? "PASSED" : "PENDING";
    d["kss2Status"] = rank >= stepRank("3-3") ? "PASSED" : "PENDING";
    d["pid"] = lead.pid;
    d["dob"] = p.dob;
    d["gender"] = one["gender"];
    d["fullName"] = p.fullName;
    d["createdDate"] = one["createdDate"];
    d["updatedDate"] = one["updatedDate"];
    d["caStatus"] = lead.status == lead_status::kCompleted ? "ACTIVE" : "PENDING";
    d["alCode"] = str(lead.doc, "alCode");
    for (const char *key : {"receiveAtHomeProvince", "receiveAtHomeProvinceCode",
                            "receiveAtHomeDistrict", "receiveAtHomeDistrictCode",
                            "receiveAtHomeWards", "receiveAtHomeWardsCode", "receiveAtHomeDetail"})
        d[key] = str(info, key);
    d["isQuentaEmailExist"] = hasInfo && !str(info, "emailRegisterOrin").empty() ? "true" : "false";
    d["uses"] = one["uses"];
    d["companyCif"] = "";
    d["pidIssueDate"] = p.issueDate;
    d["pidIssueLoc"] = p.issueLoc;
    d["type"] = accountTypeOf(lead);
    d["phone"] = lead.phone;
    d["email"] = str(info, "emailRegisterOrin");
    // Two prefixes with seven parts each copy fourteen keys, such as residentialWardCode. A part
    // added here must also be written by putPlace, because the lookup in the const object needs
    // the key to exist.
    for (const char *prefix : {"residential", "current"})
        for (const char *part : {"Address", "Ward", "WardCode", "District", "DistrictCode",
                                 "Province", "ProvinceCode"}) {
            const std::string key = std::string(prefix) + part;
            d[key] = one[key];
        }
    d["accountNumber"] = lead.accountNumber;
    for (const char *key :
         {"receiveCardBranchCode", "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
          "receiveCardBranchDistrict", "receiveCardBranchDistrictCode", "receiveCardBranchName",
          "receiveCardBranchAddress"})
        d[key] = str(info, key);
    d["isRegisterCard"] = nullableFlag(info, "isRegisterCard");
    d["isReceiveAtHome"] = hasInfo ? info.value("isReceiveAtHome", true) : true;
    d["cardRegister"] = str(info, "cardRegister");
    d["userNameRegisterOrin"] = str(info, "userNameRegisterOrin");
    d["emailRegisterOrin"] = str(info, "emailRegisterOrin");
    d["daoCode"] = hasInfo ? str(info, "daoCode") : p.daoCode;
    d["introducer"] = p.introducer;
    // Falls back to SQM, one of the two question codes submitFormTwo accepts, so the prefilled
    // value can be sent back unchanged.
    d["secretQuestion"] = hasInfo && !str(info, "secretQuestion").empty()
                              ? str(info, "secretQuestion")
                              : std::string("SQM");
    // The security answer is kept only as a hash, so it is never sent back.
    d["answerQuestion"] = "";
    // A JSON boolean, unlike isQuentaEmailExist above, which is sent as text.
    d["isQuentaUserNamelExist"] = hasInfo && !str(info, "userNameRegisterOrin").empty();
    d["isCanRegisterCardVirtual"] = true;
    d["nameInCard"] = cardName(p.fullName);
    d["isRegisterCardVirtual"] = nullableFlag(info, "isRegisterCardVirtual");
    // No recorded fee is shown as "0"; finishData likewise treats an empty fee and "0" as the same
    // case.
    d["onlineFeeAmount"] = str(lead.doc, "onlineFee").empty() ? "0" : str(lead.doc, "onlineFee");
    d["feeCurrency"] = "VND";
    d["isUseCurAddress"] = one["isUseCurAddress"];
    return d;
}

// Returns the same keys whether or not the staff member was found. Without a match, or with an id
// that is not an integer, the id is 0; texts that are missing become empty strings.
Json staffData(const std::optional<Json> &staff)
{
    Json d = Json::object();
    d["id"] = staff && (*staff)["id"].is_number_integer() ? (*staff)["id"] : Json(0);
    d["name"] = staff ? str(*staff, "name") : "";
    for (const char *key : {"area", "deliveryPoint", "deptLevel", "deptParent", "misId",
                            "HHCompany", "HHBName", "LDCoCode"})
        d[key] = staff ? str(*staff, key) : "";
    return d;
}

// Looks up the three codes and overwrites the names in the form, so the stored names come from the
// reference lists and not from the client. A triple that does not fit together throws INF-02 with
// the caller's wording. The keys are passed one by one because the delivery address uses "Wards"
// where the others use "Ward".
void fillAddress(SandboxContext &ctx, Json &form, const char *provinceKey,
                 const char *provinceCodeKey, const char *districtKey, const char *districtCodeKey,
                 const char *wardKey, const char *wardCodeKey, const std::string &refusal)
{
    const auto names = ctx.reference.address(str(form, provinceCodeKey), str(form, districtCodeKey),
                                             str(form, wardCodeKey));
    if (!names)
        throw ApiError(200, "INF-02", refusal);
    form[provinceKey] = names->province;
    form[districtKey] = names->district;
    form[wardKey] = names->ward;
}

Json submitFormOne(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("3-3"),
                                "Quý khách vui lòng hoàn thành xác thực khuôn mặt trước.");
    Json form = readForm(jsonBody(req), kFormOne);

    const std::string gender = str(form, "gender");
    if (gender != "0" && gender != "1")
        throw ApiError(200, "INF-03", "Vui lòng chọn giới tính.");
    static const std::vector<std::string> kUses = {"OTHER", "SALARY", "NATIONAL_PAYMENT",
                                                   "INTERNATIONAL_PAYMENT", "CASH_FLOW"};
    if (std::find(kUses.begin(), kUses.end(), str(form, "uses")) == kUses.end())
        throw ApiError(200, "INF-04", "Mục đích sử dụng tài khoản không hợp lệ.");
    fillAddress(ctx, form, "residentialProvince", "residentialProvinceCode", "residentialDistrict",
                "residentialDistrictCode", "residentialWard", "residentialWardCode",
                "Địa chỉ thường trú không hợp lệ, vui lòng chọn lại.");
    if (form["isUseCurAddress"].get<bool>()) {
        for (const char *part : {"Address", "Ward", "WardCode", "District", "DistrictCode",
                                 "Province", "ProvinceCode"})
            form[std::string("current") + part] = form[std::string("residential") + part];
    } else {
        fillAddress(ctx, form, "currentProvince", "currentProvinceCode", "currentDistrict",
                    "currentDistrictCode", "currentWard", "currentWardCode",
                    "Địa chỉ hiện tại không hợp lệ, vui lòng chọn lại.");
    }
    lead.doc["info41"] = std::move(form);
    lead.lastStep = advanceStep(lead.lastStep, "4-1");
    ctx.save(lead);
    return bareEnvelope(kSuccess, "INF-00", "Cập nhật thông tin thành công.", req.path);
}

Json submitFormTwo(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("4-1"),
                                "Quý khách vui lòng bổ sung thông tin cá nhân trước.");
    Json form = readForm(jsonBody(req), kFormTwo);

    static const std::regex kUserName("^[a-zA-Z0-9@_.-]{6,50}$");
    static const std::regex kEmail("^[A-Za-z0-9_.+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$");
    if (!std::regex_match(str(form, "userNameRegisterOrin"), kUserName))
        throw ApiError(200, "INF-05", "Tên đăng nhập phải từ 6 đến 50 ký tự chữ, số hoặc @ _ . -");
    if (!std::regex_match(str(form, "emailRegisterOrin"), kEmail))
        throw ApiError(200, "INF-06", "Địa chỉ email không hợp lệ.");

    const auto branch = ctx.reference.branch(str(form, "receiveCardBranchCode"));
    if (!branch)
        throw ApiError(200, "INF-07", "Chi nhánh giao dịch không hợp lệ, vui lòng chọn lại.");
    form["receiveCardBranchName"] = (*branch)["branchName"];
    form["receiveCardBranchAddress"] = (*branch)["branchAddress"];
    form["receiveCardBranchProvince"] = (*branch)["provinceName"];
    form["receiveCardBranchProvinceCode"] = (*branch)["provinceCode"];
    form["receiveCardBranchDistrict"] = (*branch)["districtName"];
    form["receiveCardBranchDistrictCode"] = (*branch)["districtCode"];

    if (form["isRegisterCard"].get<bool>()) {
        if (!ctx.reference.card(str(form, "cardRegister")))
            throw ApiError(200, "INF-08", "Loại thẻ không hợp lệ, vui lòng chọn lại.");
        const std::string question = str(form, "secretQuestion");
        if (question != "SQM" && question != "SQS")
            throw ApiError(200, "INF-09", "Câu hỏi bảo mật không hợp lệ.");
        if (str(form, "answerQuestion").empty())
            throw ApiError(200, "INF-10", "Vui lòng nhập câu trả lời bảo mật.");
        if (form["isReceiveAtHome"].get<bool>()) {
            fillAddress(ctx, form, "receiveAtHomeProvince", "receiveAtHomeProvinceCode",
                        "receiveAtHomeDistrict", "receiveAtHomeDistrictCode", "receiveAtHomeWards",
                        "receiveAtHomeWardsCode",
                        "Địa chỉ nhận thẻ không hợp lệ, vui lòng chọn lại.");
            if (str(form, "receiveAtHomeDetail").empty())
                throw ApiError(200, "INF-11", "Vui lòng nhập địa chỉ nhận thẻ.");
        }
    } else {
        form["cardRegister"] = "";
        form["isRegisterCardVirtual"] = false;
        form["isReceiveAtHome"] = false;
        form["answerQuestion"] = "";
    }
    // The security answer protects the card: keep a keyed hash, never the text.
    const std::string answer = str(form, "answerQuestion");
    lead.doc["answerHash"] = answer.empty() ? "" : ctx.signer.mac("answer|" + answer);
    form.erase("answerQuestion");
    lead.doc["info42"] = std::move(form);
    lead.lastStep = advanceStep(lead.lastStep, "4-2");
    ctx.save(lead);
    return bareEnvelope(kSuccess, "INF-00", "Đăng ký dịch vụ thành công.", req.path);
}

Json requestFinalOtp(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    SandboxContext::requireStep(lead, stepRank("4-2"),
                                "Quý khách vui lòng hoàn thành đăng ký dịch vụ trước.");
    Json data = stepOneData();
    data["sessionToConfirmed"] = ctx.otp.send(lead, kFinalPurpose, lead.phone, ctx.now());
    data["phoneInput"] = lead.phone;
    data["phoneDB"] = lead.phone;
    data["phoneT24"] = lead.phone;
    data["lastStep"] = lead.lastStep;
    data["type"] = accountTypeOf(lead);
    return stepOneAnswer(kSuccess, "LEAD-01",
                         "Mã OTP đã được gửi về số điện thoại " + lead.phone + ".", data);
}

// Puts together the result of the opening. It may also set the account number and type on the lead
// passed in, so the caller has to save the lead afterwards.
Json finishData(SandboxContext &ctx, Lead &lead, const std::string &session)
{
    const Persona p = ctx.personas.forPid(lead.pid);
    const Json info = lead.doc.value("info42", Json::object());
    // Applies to a lead that got this far without a number. It draws again until the store reports
    // the number as not taken; a number chosen earlier is left alone.
    if (lead.accountNumber.empty()) {
        lead.accountType = "NORMAL";
        do
            lead.accountNumber = SpecialNumberCatalog::ordinaryNumber();
        while (ctx.store.numberTaken(lead.accountNumber, lead.id));
    }
    const bool withCard = info.value("isRegisterCard", false);
    const auto card = ctx.reference.card(str(info, "cardRegister"));
    // A free number has no fee line; a paid one is held until the fee reaches its collection
    // account.
    std::string fee = str(lead.doc, "onlineFee");
    // Empty and "0" both mean that nothing is owed. With "500000" the answer carries the fee, a
    // collection number, HOLD and a deadline; with "0" those four fields are empty.
    const bool feeDue = !fee.empty() && fee != "0";
    if (!feeDue)
        fee = "";
    const std::int64_t now = ctx.now();
    std::string delivery;
    // Home delivery joins street, ward, district and province with commas. A card without home
    // delivery goes to the branch address, and without a card the text stays empty.
    if (withCard && info.value("isReceiveAtHome", false))
        delivery = str(info, "receiveAtHomeDetail") + ", " + str(info, "receiveAtHomeWards") +
                   ", " + str(info, "receiveAtHomeDistrict") + ", " +
                   str(info, "receiveAtHomeProvince");
    else if (withCard)
        delivery = str(info, "receiveCardBranchAddress");

    Json d = Json::object();
    d["code"] = "00";
    d["message"] = "Mở tài khoản thành công";
    d["status"] = "SUCCESS";
    d["cif"] = randomDigits(8);
    d["accountNumber"] = lead.accountNumber;
    // Twelve fixed characters and four random digits give a masked number of 16 characters.
    d["debitCardNumber"] = withCard ? "970488******" + randomDigits(4) : "";
    d["vodUserName"] = str(info, "userNameRegisterOrin");
    d["vodReason"] = "";
    d["fee"] = fee;
    d["registerFATCAStatus"] = "SUCCESS";
    d["updateCifStatus"] = "SUCCESS";
    d["vodStatus"] = "SUCCESS";
    d["van"] = feeDue ? "9704" + randomDigits(10) : "";
    d["holdStatus"] = feeDue ? "HOLD" : "";
    d["timeOfHolding"] = feeDue ? dayMonthYear(now + kFeeDeadlineSeconds) : "";
    // For a date text in the form dd/mm/yyyy, characters 8 and 9 are the last two digits of the
    // year. A text shorter than eight characters would make substr throw, so the date format
    // cannot be shortened freely.
    d["accountNumberTransactionId"] = "FT" + dayMonthYear(now).substr(8, 2) + randomDigits(10);
    d["sessionId"] = session;
    d["fullName"] = p.fullName;
    // Needs both conditions, because the lookup above also runs without a card and gives nothing
    // for an unknown type.
    d["cardName"] = withCard && card ? str(*card, "title") : "";
    d["addressBranch"] = str(info, "receiveCardBranchAddress");
    d["addressReceiveCard"] = delivery;
    return d;
}

Json confirmFinalOtp(SandboxContext &ctx, const httplib::Request &req)
{
    Lead lead = ctx.authenticateToChange(req);
    const JsonRequest body = jsonBody(req);
    const std::string session = body.text("sessionToConfirmed");
    const std::string code = body.text("otp");
    checkOtpFormat(code);
    const OtpVerdict verdict = ctx.otp.check(session, lead.id, kFinalPurpose, code, ctx.now());
    if (verdict != OtpVerdict::Accepted)
        refuseOtp(verdict);

    Json data = finishData(ctx, lead, session);
    lead.status = lead_status::kCompleted;
    lead.doc["finish"] = data;
    ctx.save(lead);
    ctx.log("lead " + std::to_string(lead.id) + " completed, account " + lead.accountNumber);
    return envelope(kSuccess, "LEAD-00", "Quý khách đã mở tài khoản thành công.", req.path,
                    std::move(data));
}

// Registers a GET handler that runs fn inside serve. The callable is captured by value because the
// server keeps the handler after this function returns; the context is held by reference and must
// outlive the server.
template <typename Fn>
void getRoute(httplib::Server &server, SandboxContext &ctx, const std::string &path, Shape shape,
              Fn fn)
{
    server.Get(route(path), [&ctx, shape, fn](const httplib::Request &req, httplib::Response &res) {
        serve(ctx, shape, req, res, [&] { return fn(ctx, req); });
    });
}

// The POST counterpart of getRoute, with the same capture rules.
template <typename Fn>
void postRoute(httplib::Server &server, SandboxContext &ctx, const std::string &path, Shape shape,
               Fn fn)
{
    server.Post(route(path),
                [&ctx, shape, fn](const httplib::Request &req, httplib::Response &res) {
                    serve(ctx, shape, req, res, [&] { return fn(ctx, req); });
                });
}

} // namespace

// Puts the endpoints under one base path, with GET for reading and POST for the forms and the OTP.
// The small lambdas adapt each handler to the call that getRoute and postRoute make.
void addStepFourRoutes(httplib::Server &server, SandboxContext &ctx)
{
    const std::string base = "user-api/lead-auth/private/api/";
    getRoute(server, ctx, base + "get-lead", Shape::Envelope,
             [](SandboxContext &c, const httplib::Request &req) {
                 const Lead lead = c.authenticate(req);
                 return envelope(kSuccess, "LEAD-00", "Thành công", req.path,
                                 leadForFormOne(c, lead));
             });
    getRoute(server, ctx, base + "leadInfo", Shape::Envelope,
             [](SandboxContext &c, const httplib::Request &req) {
                 const Lead lead = c.authenticate(req);
                 return envelope(kSuccess, "LEAD-00", "Thành công", req.path,
                                 leadForFormTwo(c, lead));
             });
    getRoute(server, ctx, base + "daoInfo", Shape::Envelope,
             [](SandboxContext &c, const httplib::Request &req) {
                 // The returned lead is not needed; the call is there so that a request that fails
                 // authentication does not reach the staff lookup.
                 c.authenticate(req);
                 const auto staff = c.reference.staff(req.get_param_value("daoNumber"));
                 // An unknown number still answers with the success status. Clients recognise it
                 // by the code DAO-01, with the blank record from staffData as data.
                 return envelope(kSuccess, staff ? "DAO-00" : "DAO-01",
                                 staff ? "Thành công" : "Không tìm thấy mã nhân viên giới thiệu.",
                                 req.path, staffData(staff));
             });
    getRoute(server, ctx, base + "cardInfo", Shape::Envelope,
             [](SandboxContext &c, const httplib::Request &req) {
                 c.authenticate(req);
                 return envelope(kSuccess, "CARD-00", "Thành công", req.path,
                                 Json{{"cards", c.reference.cards()["cards"]}});
             });
    postRoute(server, ctx, base + "additional/information", Shape::Envelope,
              [](SandboxContext &c, const httplib::Request &req) { return submitFormOne(c, req); });
    postRoute(server, ctx, base + "stepFourSubmit", Shape::Envelope,
              [](SandboxContext &c, const httplib::Request &req) { return submitFormTwo(c, req); });
    // Uses the StepOne shape because requestFinalOtp builds its answer with stepOneAnswer, unlike
    // the other routes here, which use the plain envelope.
    postRoute(
        server, ctx, base + "registerOTP", Shape::StepOne,
        [](SandboxContext &c, const httplib::Request &req) { return requestFinalOtp(c, req); });
    postRoute(
        server, ctx, base + "confirmOTP", Shape::Envelope,
        [](SandboxContext &c, const httplib::Request &req) { return confirmFinalOtp(c, req); });
}

} // namespace sandbox

/*
 * Renders complete HTML pages as strings: a lead's contract, a help page and an error page. The
 * contract merges three sources: the persona for identity data, the lead for phone and account,
 * and the forms stored in the lead's doc for the rest. Small helpers read and format the values as
 * plain text, section escapes them into table rows, and page wraps the finished body. Escaping
 * therefore happens once, at the point where text becomes markup.
 */
#include "pages.h"

#include "text_utils.h"

#include <utility>
#include <vector>

namespace sandbox {

namespace {

constexpr const char *kStyle =
    "<style>body{font-family:'Noto Sans',sans-serif;margin:16px;color:#1d1d1f;font-size:14px}"
    "h1{font-size:18px;text-align:center;color:#0b3d91}h2{font-size:15px;color:#0b3d91;"
    "border-bottom:1px solid #d0d0d0;padding-bottom:4px;margin-top:20px}"
    "table{width:100%;border-collapse:collapse}td{padding:4px 2px;vertical-align:top}"
    "td.k{width:42%;color:#6d767e}p{line-height:1.5}li{margin:6px 0}</style>";

// The title is escaped here but the body goes in as markup, so callers must escape any outside
// text in it first.
std::string page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           htmlEscape(title) + "</title>" + kStyle + "</head><body>" + body + "</body></html>";
}

// A missing key and a value that is not a string both give "", so a gender stored as the number 1
// counts as not given.
std::string str(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// Expects plain text: labels or values escaped beforehand would show their entities on the page.
// An empty value appears as a dash, so callers pass "" for anything unknown.
std::string section(const std::string &title, const Rows &rows)
{
    std::string out = "<h2>" + htmlEscape(title) + "</h2><table>";
    for (const auto &[label, value] : rows)
        out += "<tr><td class=\"k\">" + htmlEscape(label) + "</td><td>" +
               htmlEscape(value.empty() ? "—" : value) + "</td></tr>";
    return out + "</table>";
}

std::string joinAddress(const Json &form, const std::string &prefix)
{
    // The delivery form spells two keys differently: receiveAtHomeDetail and receiveAtHomeWards,
    // against residentialAddress and residentialWard for the other prefixes' pattern.
    const bool delivery = prefix == "receiveAtHome";
    std::string out;
    for (const char *part :
         {delivery ? "Detail" : "Address", delivery ? "Wards" : "Ward", "District", "Province"}) {
        const std::string v = str(form, (prefix + part).c_str());
        // Empty parts leave no stray comma: A, an empty ward, C and D join as "A, C, D".
        if (v.empty())
            continue;
        if (!out.empty())
            out += ", ";
        out += v;
    }
    return out;
}

std::string usesLabel(const std::string &code)
{
    if (code == "SALARY")
        return "Nhận lương";
    if (code == "NATIONAL_PAYMENT")
        return "Thanh toán, chuyển tiền, kinh doanh trong nước";
    if (code == "INTERNATIONAL_PAYMENT")
        return "Thanh toán, chuyển tiền, kinh doanh quốc tế";
    if (code == "CASH_FLOW")
        return "Quản lý dòng tiền";
    if (code == "OTHER")
        return "Các mục đích khác phục vụ đời sống";
    // An unknown or missing code ends as a dash in the contract table.
    return "";
}

} // namespace

std::string contractPage(const Lead &lead, const Persona &persona, std::int64_t now)
{
    // The empty object stands in for a form the lead does not have yet, so the lookups below can
    // fall back. The fallback of value() covers an absent key only; a flag of the wrong type
    // throws.
    const Json one = lead.doc.value("info41", Json::object());
    const Json two = lead.doc.value("info42", Json::object());
    const bool card = two.value("isRegisterCard", false);
    std::string fee = str(lead.doc, "onlineFee");

    std::string body = "<h1>GIẤY ĐĂNG KÝ KIÊM HỢP ĐỒNG MỞ VÀ SỬ DỤNG TÀI KHOẢN THANH TOÁN</h1>";
    body += "<p style=\"text-align:center\">Ngân hàng Kelvora — Ngày " +
            htmlEscape(dayMonthYear(now)) + "</p>";
    // The form's gender wins, "1" for Nữ and "0" for Nam; anything else falls back to the
    // persona's sex.
    body += section("Thông tin khách hàng",
                    {{"Họ và tên", persona.fullName},
                     {"Ngày sinh", persona.dob},
                     {"Giới tính", str(one, "gender") == "1"   ? "Nữ"
                                   : str(one, "gender") == "0" ? "Nam"
                                                               : persona.sex},
                     {"Số CMND/CCCD", lead.pid},
                     {"Ngày cấp", persona.issueDate},
                     {"Nơi cấp", persona.issueLoc},
                     {"Số điện thoại", lead.phone},
                     {"Email", str(two, "emailRegisterOrin")},
                     {"Địa chỉ thường trú", joinAddress(one, "residential")},
                     {"Địa chỉ hiện tại", joinAddress(one, "current")},
                     {"Là công dân Hoa Kỳ", one.value("isUSCitizen", false) ? "Có" : "Không"}});
    // Only SPECIAL and PHONE have labels of their own, so NORMAL and a type not yet chosen both
    // read as an ordinary number. A missing fee is printed as 0 instead of a dash.
    body += section("Tài khoản thanh toán",
                    {{"Số tài khoản", lead.accountNumber},
                     {"Loại số tài khoản", lead.accountType == "SPECIAL" ? "Số đẹp"
                                           : lead.accountType == "PHONE" ? "Số điện thoại"
                                                                         : "Số thông thường"},
                     {"Phí chọn số (VND)", fee.empty() ? "0" : fee},
                     {"Mục đích sử dụng", usesLabel(str(one, "uses"))}});
    // Without a card, the card rows ignore whatever the form still holds: the type reads as not
    // registered, the virtual card as no, and the delivery place as a dash. With one,
    // isReceiveAtHome chooses between the joined home address and the branch address. Branch name
    // and referral code are printed in both cases.
    body += section(
        "Dịch vụ đăng ký",
        {{"Tên đăng nhập Kelvora Orin", str(two, "userNameRegisterOrin")},
         {"Thẻ ghi nợ", card ? str(two, "cardRegister") : "Không đăng ký"},
         {"Thẻ phi vật lý", card && two.value("isRegisterCardVirtual", false) ? "Có" : "Không"},
         {"Nhận thẻ tại", !card ? ""
                          : two.value("isReceiveAtHome", false)
                              ? joinAddress(two, "receiveAtHome")
                              : str(two, "receiveCardBranchAddress")},
         {"Chi nhánh giao dịch", str(two, "receiveCardBranchName")},
         {"Mã nhân viên giới thiệu", str(two, "daoCode")}});
    // Fixed markup, added straight to the body because section would escape its tags.
    body += "<h2>Điều khoản và điều kiện</h2><p>Khách hàng xác nhận các thông tin trên là đúng "
            "sự thật và đồng ý mở, sử dụng tài khoản thanh toán theo các Điều khoản và điều kiện "
            "mở và sử dụng tài khoản thanh toán của Ngân hàng Kelvora.</p><p>Khách hàng đồng ý "
            "để Ngân hàng sử dụng thông tin cá nhân cho mục đích định danh và cung cấp dịch vụ "
            "theo quy định của pháp luật.</p><p>Hợp đồng có hiệu lực kể từ thời điểm Khách hàng "
            "xác nhận bằng mã OTP.</p>";
    return page("Thông tin hợp đồng", body);
}

std::string tutorialPage()
{
    // Constant text with no outside values, so nothing in it needs escaping.
    const std::string body =
        "<h1>Hướng dẫn mở tài khoản trực tuyến</h1>"
        "<h2>1. Chụp giấy tờ tùy thân</h2><ul>"
        "<li>Sử dụng CMND hoặc CCCD bản gốc, còn hiệu lực.</li>"
        "<li>Đặt giấy tờ trên mặt phẳng, đủ ánh sáng, không bị lóa.</li>"
        "<li>Đưa giấy tờ vào trọn khung hình, không che góc.</li></ul>"
        "<h2>2. Xác thực khuôn mặt</h2><ul>"
        "<li>Giữ khuôn mặt trong khung hình, không đeo kính râm, khẩu trang hay mũ.</li>"
        "<li>Làm theo hướng dẫn quay đầu trên màn hình.</li>"
        "<li>Chỉ một người trong khung hình.</li></ul>"
        "<h2>3. Cần hỗ trợ?</h2><p>Quý khách vui lòng liên hệ tổng đài Kelvora hoặc "
        "đến chi nhánh gần nhất.</p>";
    return page("Hướng dẫn", body);
}

std::string errorPage(const std::string &title, const std::string &message)
{
    // The title must arrive as plain text: it is escaped here for the heading, and page escapes
    // its own copy for the title element.
    return page(title, "<h1>" + htmlEscape(title) + "</h1><p style=\"text-align:center\">" +
                           htmlEscape(message) + "</p>");
}

} // namespace sandbox

/*
 * Supplies an identity for any number asked for. Loading reads the listed personas from a JSON
 * fixture, checks their addresses against the reference data and keeps the ward list and the name
 * lists. A lookup returns the listed persona if there is one; otherwise it hashes the number and
 * uses pieces of the hash to choose name, dates and address. Nothing generated is stored, because
 * the same number and the same fixtures give the same person again.
 */
#include "persona_book.h"

#include <cstdint>
#include <stdexcept>

namespace sandbox {

namespace {

// A null counts as absent, but a value of another type throws, so a mistyped fixture stops the
// load instead of leaving a blank.
std::string textOr(const Json &object, const char *key, const std::string &fallback = "")
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw std::runtime_error(std::string("personas: \"") + key + "\" must be a string");
    return it->get<std::string>();
}

bool flagOr(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return false;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("personas: \"") + key + "\" must be a boolean");
    return it->get<bool>();
}

std::uint64_t fnv1a(const std::string &text)
{
    // Both constants shape every generated identity; changing either gives the unlisted numbers
    // new names and dates.
    std::uint64_t h = 1469598103934665603ull;
    // Reading bytes as unsigned keeps values from 0x80 up from being sign-extended into the high
    // bits. The product wraps modulo 2^64, which is well defined for this type.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string pick(const Json &list, std::uint64_t h)
{
    // An empty list must be refused before the remainder is taken. Only the first element's type
    // is tested here; a later one that is not a string yields "".
    if (!list.is_array() || list.empty() || !list[0].is_string())
        throw std::runtime_error("personas: generated name lists must be string arrays");
    const auto &item = list[h % list.size()];
    return item.is_string() ? item.get<std::string>() : std::string();
}

std::string twoDigits(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

} // namespace

PersonaBook PersonaBook::load(const std::filesystem::path &file, const ReferenceData &reference)
{
    const Json root = readJsonFile(file);
    PersonaBook book;
    book.wards_ = reference.allWards();
    // forPid takes a remainder by the number of wards, so the list must not be empty.
    if (book.wards_.empty())
        throw std::runtime_error("personas: the province fixture has no wards");
    const auto list = root.find("personas");
    if (list == root.end() || !list->is_array())
        throw std::runtime_error("personas: \"personas\" must be an array");
    for (const Json &p : *list) {
        if (!p.is_object())
            throw std::runtime_error("personas: each persona must be an object");
        Persona persona;
        persona.pid = textOr(p, "pid");
        persona.fullName = textOr(p, "fullName");
        persona.dob = textOr(p, "dob");
        persona.doe = textOr(p, "doe");
        persona.sex = textOr(p, "sex", "Nam");
        persona.home = textOr(p, "home");
        const Json address = p.value("address", Json::object());
        persona.street = textOr(address, "street");
        persona.provinceCode = textOr(address, "provinceCode");
        persona.districtCode = textOr(address, "districtCode");
        persona.wardCode = textOr(address, "wardCode");
        // The three codes must name a ward inside that very district and province; one bad address
        // fails the whole load.
        if (!reference.address(persona.provinceCode, persona.districtCode, persona.wardCode))
            throw std::runtime_error("personas: address of " + persona.pid +
                                     " is not in the province fixture");
        persona.issueDate = textOr(p, "issueDate");
        persona.issueLoc = textOr(p, "issueLoc");
        persona.frontType = textOr(p, "frontType", "chip_front");
        persona.backType = textOr(p, "backType", "chip_back");
        persona.corePhone = textOr(p, "corePhone");
        persona.isEtb = flagOr(p, "isEtb");
        persona.confirmCode = textOr(p, "confirmCode");
        persona.confirmMessage = textOr(p, "confirmMessage");
        persona.livenessFails = flagOr(p, "livenessFails");
        persona.preconfirmed = flagOr(p, "preconfirmed");
        persona.daoCode = textOr(p, "daoCode");
        persona.introducer = textOr(p, "introducer");
        // A lead that is not an object is passed over without an error, and seedLead stays empty.
        if (p.contains("lead") && p["lead"].is_object())
            persona.seedLead = p["lead"];
        if (persona.pid.empty() || persona.fullName.empty())
            throw std::runtime_error("personas: every persona needs a pid and a fullName");
        book.listed_.push_back(std::move(persona));
    }
    book.generated_ = root.value("generated", Json::object());
    return book;
}

Persona PersonaBook::forPid(const std::string &pid) const
{
    // The first match wins, so a pid listed twice hides its later entry.
    for (const Persona &p : listed_)
        if (p.pid == pid)
            return p;

    // Everyone else gets a stable made-up identity derived from the number.
    const std::uint64_t h = fnv1a(pid);
    // Fields not set below keep their defaults: a generated person has no core phone, is no
    // existing customer and does not fail liveness.
    Persona p;
    p.pid = pid;
    p.sex = (h & 1) ? "Nữ" : "Nam";
    // value() returns a copy; binding it to a const reference keeps it alive until the function
    // ends.
    const Json &middle = generated_.value("middleNames", Json::object());
    const Json &given = generated_.value("givenNames", Json::object());
    // Different shifts keep the three choices from moving in step. With no "generated" section
    // each built-in list has one item, so everyone is called Nguyễn Văn An, whatever the sex.
    p.fullName = pick(generated_.value("familyNames", Json::array({"Nguyễn"})), h >> 3) + " " +
                 pick(middle.value(p.sex, Json::array({"Văn"})), h >> 11) + " " +
                 pick(given.value(p.sex, Json::array({"An"})), h >> 17);
    // Gives 1970 to 2003. The day below stops at 28, so it exists in every month.
    const int year = 1970 + static_cast<int>((h >> 23) % 34);
    const int month = 1 + static_cast<int>((h >> 29) % 12);
    const int day = 1 + static_cast<int>((h >> 33) % 28);
    p.dob = twoDigits(day) + "/" + twoDigits(month) + "/" + std::to_string(year);
    const int issueYear = 2021 + static_cast<int>((h >> 37) % 4);
    p.issueDate = twoDigits(1 + static_cast<int>((h >> 41) % 28)) + "/" +
                  twoDigits(1 + static_cast<int>((h >> 45) % 12)) + "/" + std::to_string(issueYear);
    // Expiry takes day and month from the birth date: born 05/03/1990 with issue year 2022 gives
    // 05/03/2037.
    p.doe = twoDigits(day) + "/" + twoDigits(month) + "/" + std::to_string(issueYear + 15);
    p.issueLoc = generated_.value("issueLoc", std::string("Cục Cảnh sát quản lý hành chính về "
                                                          "trật tự xã hội"));
    // The shift leaves 15 bits, enough to reach 32768 wards. The index depends on the list's size
    // and order, so editing the province fixture can move generated people.
    const Json &ward = wards_[(h >> 49) % wards_.size()];
    p.provinceCode = ward["provinceCode"].get<std::string>();
    p.districtCode = ward["districtCode"].get<std::string>();
    p.wardCode = ward["wardCode"].get<std::string>();
    p.street = pick(generated_.value("streets", Json::array({"Số 1 Lê Lợi"})), h >> 53);
    // Nine characters select the old card, whose expiry is cleared again; any other length gets
    // the chip card.
    if (pid.size() == 9) {
        p.frontType = "old_front";
        p.backType = "old_back";
        p.doe = "";
        p.issueLoc = "Công an Thành phố Hà Nội";
    } else {
        p.frontType = "chip_front";
        p.backType = "chip_back";
    }
    return p;
}

} // namespace sandbox

/*
 * Loads the province, card and staff fixtures and answers lookups on them. Loading checks the
 * structure of each document once and throws on the first defect; the lookups then read keys
 * directly, without testing them again. They scan the arrays in file order and return copies, or
 * no value when nothing matches. A key that a lookup starts to use must therefore also be added to
 * the checks.
 */
#include "reference_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sandbox {

Json readJsonFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns parse exceptions off: bad input comes back as a discarded value, so
    // the next test covers syntax errors, an empty file and a root of another type alike.
    Json parsed = Json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error(file.string() + " is not a JSON object");
    return parsed;
}

namespace {

void requireStrings(const Json &object, std::initializer_list<const char *> keys,
                    const std::string &where)
{
    if (!object.is_object())
        throw std::runtime_error(where + ": entry is not an object");
    // contains() has to come first, because [] on a const object requires the key to exist.
    for (const char *key : keys)
        if (!object.contains(key) || !object[key].is_string())
            throw std::runtime_error(where + ": \"" + key + "\" must be a string");
}

// Returns a reference into the given object, not a copy, so that object must outlive its use. An
// empty array is accepted.
const Json &requireArray(const Json &object, const char *key, const std::string &where)
{
    if (!object.contains(key) || !object[key].is_array())
        throw std::runtime_error(where + ": \"" + key + "\" must be an array");
    return object[key];
}

void checkProvinces(const Json &root, const std::string &where)
{
    // Each entry's strings are tested before its nested arrays, which also proves that it is an
    // object. Wards and branches are siblings under a district, and both arrays must be present
    // even when empty.
    for (const Json &p : requireArray(root, "provinceInfos", where)) {
        requireStrings(p, {"provinceName", "provinceCode", "provinceType"}, where);
        for (const Json &d : requireArray(p, "districtsInfos", where)) {
            requireStrings(d, {"districtName", "districtCode", "districtType"}, where);
            for (const Json &w : requireArray(d, "wardsInfos", where))
                requireStrings(w, {"wardName", "wardCode", "wardType", "wardId"}, where);
            for (const Json &b : requireArray(d, "branchInfos", where))
                requireStrings(b, {"branchName", "branchCode", "branchType", "branchAddress"},
                               where);
        }
    }
}

void checkCards(const Json &root, const std::string &where)
{
    for (const Json &c : requireArray(root, "cards", where)) {
        requireStrings(c, {"cardType", "title", "urlImg"}, where);
        // Descriptions nest two deep: blocks with a title, each holding an array of plain text
        // lines. The lines have no keys, so their type is tested directly.
        for (const Json &block : requireArray(c, "descriptionNew", where)) {
            requireStrings(block, {"title"}, where);
            for (const Json &line : requireArray(block, "content", where))
                if (!line.is_string())
                    throw std::runtime_error(where + ": card feature lines must be strings");
        }
    }
}

// Fills either the wards or the branches and leaves the other as an empty array, so a reader finds
// both keys in either mode.
Json districtWire(const Json &d, bool withBranches)
{
    Json out = Json::object();
    out["districtName"] = d["districtName"];
    out["districtCode"] = d["districtCode"];
    out["districtType"] = d["districtType"];
    out["wardsInfos"] = withBranches ? Json::array() : d["wardsInfos"];
    out["branchInfos"] = withBranches ? d["branchInfos"] : Json::array();
    return out;
}

} // namespace

ReferenceData ReferenceData::load(const std::filesystem::path &dir)
{
    ReferenceData data;
    // Each document is checked right after it is read, and an exception leaves the caller with no
    // half-filled object.
    data.provinces_ = readJsonFile(dir / "provinces.json");
    checkProvinces(data.provinces_, (dir / "provinces.json").string());
    data.cards_ = readJsonFile(dir / "cards.json");
    checkCards(data.cards_, (dir / "cards.json").string());
    data.staff_ = readJsonFile(dir / "staff.json");
    for (const Json &s : requireArray(data.staff_, "staff", "staff.json"))
        requireStrings(s, {"code", "name"}, (dir / "staff.json").string());
    // The folder is not tested here; a picture that is missing shows up later, as no value from
    // cardImage.
    data.imageDir_ = dir / "card_images";
    return data;
}

// The flag switches between an address list and a branch list. Take a province with district A
// holding two branches and district B none: with the flag, only A is listed and the province's own
// branchInfos holds both branches; without it, A and B both appear with their wards and
// branchInfos is empty.
Json ReferenceData::provinces(bool withBranches) const
{
    Json list = Json::array();
    for (const Json &p : provinces_["provinceInfos"]) {
        Json out = Json::object();
        out["provinceName"] = p["provinceName"];
        out["provinceCode"] = p["provinceCode"];
        out["provinceType"] = p["provinceType"];
        Json districts = Json::array();
        Json branches = Json::array();
        for (const Json &d : p["districtsInfos"]) {
            if (withBranches && d["branchInfos"].empty())
                continue;
            districts.push_back(districtWire(d, withBranches));
            for (const Json &b : d["branchInfos"])
                branches.push_back(b);
        }
        // Every district was skipped, so the province has no branch to offer and is left out as
        // well.
        if (withBranches && branches.empty())
            continue;
        out["districtsInfos"] = std::move(districts);
        out["branchInfos"] = withBranches ? std::move(branches) : Json::array();
        list.push_back(std::move(out));
    }
    return list;
}

// Codes are compared as text, so "01" and "1" differ. A ward that exists under another district
// does not match, which is how a mixed-up combination of codes is detected.
std::optional<AddressNames> ReferenceData::address(const std::string &province,
                                                   const std::string &district,
                                                   const std::string &ward) const
{
    for (const Json &p : provinces_["provinceInfos"]) {
        if (p["provinceCode"] != province)
            continue;
        for (const Json &d : p["districtsInfos"]) {
            if (d["districtCode"] != district)
                continue;
            for (const Json &w : d["wardsInfos"])
                if (w["wardCode"] == ward)
                    return AddressNames{p["provinceName"].get<std::string>(),
                                        d["districtName"].get<std::string>(),
                                        w["wardName"].get<std::string>()};
        }
    }
    return std::nullopt;
}

// Branch codes are searched across all provinces, so a code used twice finds the first in file
// order.
std::optional<Json> ReferenceData::branch(const std::string &code) const
{
    for (const Json &p : provinces_["provinceInfos"])
        for (const Json &d : p["districtsInfos"])
            for (const Json &b : d["branchInfos"])
                if (b["branchCode"] == code) {
                    // Works on a copy, so adding the names and codes of the surrounding province
                    // and district leaves the loaded data as it was.
                    Json out = b;
                    out["provinceName"] = p["provinceName"];
                    out["provinceCode"] = p["provinceCode"];
                    out["districtName"] = d["districtName"];
                    out["districtCode"] = d["districtCode"];
                    return out;
                }
    return std::nullopt;
}

// Flattens the tree into code triples in file order. Each carries its province and district, since
// a ward code alone would not tell where it belongs.
std::vector<Json> ReferenceData::allWards() const
{
    std::vector<Json> wards;
    for (const Json &p : provinces_["provinceInfos"])
        for (const Json &d : p["districtsInfos"])
            for (const Json &w : d["wardsInfos"])
                wards.push_back(Json{{"provinceCode", p["provinceCode"]},
                                     {"districtCode", d["districtCode"]},
                                     {"wardCode", w["wardCode"]}});
    return wards;
}

// Returns the whole entry, descriptions included; the type must match exactly, letter case too.
std::optional<Json> ReferenceData::card(const std::string &cardType) const
{
    for (const Json &c : cards_["cards"])
        if (c["cardType"] == cardType)
            return c;
    return std::nullopt;
}

// An unknown code is an ordinary result, no value, and not an error.
std::optional<Json> ReferenceData::staff(const std::string &code) const
{
    for (const Json &s : staff_["staff"])
        if (s["code"] == code)
            return s;
    return std::nullopt;
}

std::optional<std::filesystem::path> ReferenceData::cardImage(const std::string &fileName) const
{
    // Only names that the card list offers are served, so the query can never reach
    // another file.
    for (const Json &c : cards_["cards"])
        if (c["urlImg"] == fileName) {
            // Joining an absolute name would discard imageDir_, and "a/b.png" would have
            // imageDir_/a as its parent. The parent test below refuses both, so a listed picture
            // must be a plain file name directly in the folder.
            const auto path = imageDir_ / fileName;
            if (std::filesystem::is_regular_file(path) && path.parent_path() == imageDir_)
                return path;
        }
    return std::nullopt;
}

} // namespace sandbox

#pragma once

#include "envelope.h"
#include "reference_data.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

/// What the sandbox "knows" about one identity number: card data and the outcomes it reaches.
struct Persona
{
    std::string pid;
    std::string fullName;
    std::string dob;
    std::string doe;
    std::string sex; // "Nam" or "Nữ"
    std::string home;
    std::string street;
    std::string provinceCode;
    std::string districtCode;
    std::string wardCode;
    std::string issueDate;
    std::string issueLoc;
    std::string frontType;
    std::string backType;
    std::string corePhone;   // phone held by core banking; "" when unknown there
    bool isEtb = false;      // already a customer of the bank
    std::string confirmCode; // "LEAD-04"/"LEAD-05" answered by the OTP confirmation
    std::string confirmMessage;
    bool livenessFails = false;
    bool preconfirmed = false; // registration answers with a token, no OTP
    std::string daoCode;
    std::string introducer;
    std::optional<Json> seedLead; // a lead that exists before the first request
};

/// The test personas of the fixture, and plausible generated ones for every other number.
class PersonaBook
{
public:
    static PersonaBook load(const std::filesystem::path &file, const ReferenceData &reference);

    Persona forPid(const std::string &pid) const;
    const std::vector<Persona> &listed() const { return listed_; }

private:
    std::vector<Persona> listed_;
    Json generated_;
    std::vector<Json> wards_;
};

} // namespace sandbox

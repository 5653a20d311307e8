/*
 * Holds the expected answer keys and their value kinds as ordered tables, with small helpers that
 * build larger tables from them. The pairs sit in a vector and not a map, so a test can also check
 * their order. The tables are inline, so several sources can include the header and share one
 * copy.
 */
#pragma once

#include "sandbox_fixture.h"

namespace sandbox_test {

// The answer keys of the backend contract, in wire order, as the module reads them.
using Keys = std::vector<std::pair<std::string, K>>;

inline const Keys kStepOneAnswer = {
    {"status", K::Str}, {"code", K::Str}, {"message", K::Str}, {"data", K::Obj}};
inline const Keys kStepOneData = {{"jwt", K::Str},        {"sessionToConfirmed", K::Str},
                                  {"phoneInput", K::Str}, {"phoneDB", K::Str},
                                  {"phoneT24", K::Str},   {"lastStep", K::Str},
                                  {"type", K::Str},       {"showData", K::Bool}};

// The kind of data is left to the caller, since it differs between answers.
inline Keys envelopeWith(K data)
{
    return {{"status", K::Str}, {"code", K::Str},      {"message", K::Str},
            {"path", K::Str},   {"requestId", K::Str}, {"data", data}};
}
inline const Keys kBareEnvelope = {{"status", K::Str},
                                   {"code", K::Str},
                                   {"message", K::Str},
                                   {"path", K::Str},
                                   {"requestId", K::Str}};

// Puts id ahead of the eight step one keys, giving nine in all.
inline Keys confirmData()
{
    Keys keys = {{"id", K::Int}};
    keys.insert(keys.end(), kStepOneData.begin(), kStepOneData.end());
    return keys;
}

inline Keys strings(std::initializer_list<const char *> names)
{
    Keys keys;
    for (const char *n : names)
        keys.emplace_back(n, K::Str);
    return keys;
}

} // namespace sandbox_test

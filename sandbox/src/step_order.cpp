#include "step_order.h"

#include <array>
#include <utility>

namespace sandbox {

int stepRank(std::string_view lastStep)
{
    static constexpr std::array<std::pair<std::string_view, int>, 10> kRanks{{
        {"", 0},
        {"1-1", 1},
        {"2-1", 2}, // phone number as account number
        {"2-2", 2}, // special number booked
        {"2-3", 2}, // ordinary number assigned
        {"3-1", 3},
        {"3-2", 4},
        {"3-3", 5},
        {"4-1", 6},
        {"4-2", 7},
    }};
    for (const auto &[code, rank] : kRanks)
        if (code == lastStep)
            return rank;
    return -1;
}

std::string advanceStep(const std::string &current, const std::string &done)
{
    const int now = stepRank(current);
    const int next = stepRank(done);
    // Within the same rank the newer choice wins (e.g. a special number replaced by the phone).
    return next >= now ? done : current;
}

} // namespace sandbox

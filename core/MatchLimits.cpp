/*
 * Steps a lobby choice to its neighbour by position in an array of members, because the limit
 * values are unevenly spaced and adding to them would miss members.
 */
#include "core/MatchLimits.h"

#include <array>
#include <cstddef>

namespace game
{
namespace
{

// Only the sign of direction counts, and 0 keeps the position. A value absent from the array is
// treated as the first entry.
template <class E, std::size_t N> E Step(const std::array<E, N>& order, E value, int direction)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (order[i] == value)
            at = i;
    const int n = static_cast<int>(N);
    const int step = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
    // Adding n keeps the index from going negative: from Random, one step back gives (-1 % 7 + 7)
    // % 7 = 6, Map06; from Map06, one step on gives 7 % 7 = 0.
    return order[static_cast<std::size_t>(((static_cast<int>(at) + step) % n + n) % n)];
}

// Array order is the stepping order, and a member left out here could not be reached.
constexpr std::array<Map, 7> MAPS = {Map::Random, Map::Map01, Map::Map02, Map::Map03,
                                     Map::Map04,  Map::Map05, Map::Map06};
constexpr std::array<KillNumber, 6> KILLS = {KillNumber::Value1, KillNumber::Value2, KillNumber::Value3,
                                             KillNumber::Value4, KillNumber::Value5, KillNumber::Value6};
constexpr std::array<TicketNumber, 6> TICKETS = {TicketNumber::Value1, TicketNumber::Value2, TicketNumber::Value3,
                                                 TicketNumber::Value4, TicketNumber::Value5, TicketNumber::Value6};
constexpr std::array<TimeNumber, 6> TIMES = {TimeNumber::Value1, TimeNumber::Value2, TimeNumber::Value3,
                                             TimeNumber::Value4, TimeNumber::Value5, TimeNumber::Value6};

} // namespace

Map StepMap(Map map, int direction)
{
    return Step(MAPS, map, direction);
}
KillNumber StepKillNumber(KillNumber value, int direction)
{
    return Step(KILLS, value, direction);
}
TicketNumber StepTicketNumber(TicketNumber value, int direction)
{
    return Step(TICKETS, value, direction);
}
TimeNumber StepTimeNumber(TimeNumber value, int direction)
{
    return Step(TIMES, value, direction);
}

} // namespace game

#pragma once
// The lobby's choices for a room: the map and the three limits. The limit values are the limits
// themselves (kills, tickets, minutes); the lobby steps through the members in this order.

namespace game
{

enum class Map
{
    Random = 0,
    Map01 = 1,
    Map02 = 2,
    Map03 = 3,
    Map04 = 4,
    Map05 = 5,
    Map06 = 6
};

enum class KillNumber
{
    Value1 = 10,
    Value2 = 15,
    Value3 = 20,
    Value4 = 25,
    Value5 = 30,
    Value6 = 40
};

enum class TicketNumber
{
    Value1 = 25,
    Value2 = 30,
    Value3 = 40,
    Value4 = 50,
    Value5 = 100,
    Value6 = 150
};

enum class TimeNumber
{
    Value1 = 10,
    Value2 = 15,
    Value3 = 20,
    Value4 = 25,
    Value5 = 30,
    Value6 = 45
};

// Next or previous member in declaration order, wrapping around (Map06 <-> Random).
Map StepMap(Map map, int direction);
KillNumber StepKillNumber(KillNumber value, int direction);
TicketNumber StepTicketNumber(TicketNumber value, int direction);
TimeNumber StepTimeNumber(TimeNumber value, int direction);

} // namespace game

#pragma once
// A consumable: a power (hammer, armour, hourglass, breath, choirs, damage boost) or a special
// ammunition (Hell Fire, chained shot, Firebrand, dragon shot, mines, oil).
#include "core/EntityDefinition.h"

#include <string_view>

namespace game
{

class ConsumableDefinition : public EntityDefinition
{
public:
    enum class ConsumableType
    {
        Power = 0,
        BulletWeapon = 1
    };

    ConsumableDefinition() = default;
    // Only the id and both lock flags (true) are set.
    explicit ConsumableDefinition(int entityID);

    // Item-table type column: exactly "BulletWeapon" gives BulletWeapon, anything else Power.
    static ConsumableType TypeFromItemTable(std::string_view text);

    int Duration() const { return duration; }
    void SetDuration(int value) { duration = value; }
    int CoolDownDuration() const { return coolDownDuration; }
    void SetCoolDownDuration(int value) { coolDownDuration = value; }
    ConsumableType Type() const { return type; }
    void SetType(ConsumableType value) { type = value; }

    int duration = 0; // seconds a timed power lasts
    int coolDownDuration = 0;
    ConsumableType type = ConsumableType::Power;
};

} // namespace game

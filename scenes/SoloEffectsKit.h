#pragma once
// The solo scenes' item and ship effects: the consumables' icons, the "Bonus/ItemFx" effect with
// one named child per power, the items' sounds, and the hit, wreck and fire effects of a hull.
namespace engine
{
class GameInstance;
}

namespace game
{
class BonusAndStackController;

// Template paths of the hull effects.
constexpr const char* SOLO_HIT_EFFECT = "Solo/CannonHit";
constexpr const char* SOLO_WRECK_EFFECT = "Solo/CannonDeath";
constexpr const char* SOLO_FIRE_EFFECT = "Solo/ShipFire";
// A cannon's flash and smoke at the muzzle, and the HUD mark of a broadside charged for a long shot.
constexpr const char* SOLO_MUZZLE_FLASH = "Solo/MuzzleFlash";
constexpr const char* SOLO_CHARGE_MARKER = "Solo/ChargeMarker";
// The fire buttons' icon of plain cannon balls (a special ammunition shows its own).
constexpr const char* SOLO_CANNON_ICON = "Solo/CannonIcon";

// Icons under "Bonus/images/" (and the tutorial's "Bonus/Images/"), the item effect and the hull
// effects; registered once per instance.
void RegisterSoloEffects(engine::GameInstance& instance);
// One generated sound per consumable.
void SetSoloItemClips(BonusAndStackController& stack);

} // namespace game

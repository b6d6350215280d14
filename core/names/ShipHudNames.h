#pragma once
// Names of the HUD widgets the core's ship components find for themselves (the fire buttons, the
// repair loader). Every HUD that carries them (the solo run's, the online match's) uses these.
namespace game::named::ship_hud
{

constexpr const char* LEFT_FIRE = "LeftFire";
constexpr const char* RIGHT_FIRE = "RightFire";
constexpr const char* REPAIR_LOADER = "RepairLoader";

} // namespace game::named::ship_hud

#include "engine/core/Log.h"
#include "online_ship/OnlineShip.h"

// The heavy mortar and the dropped shots (mines, oil slicks): each is a network object, so every
// client sees it.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";

} // namespace

void OnlineShip::CannonBallisticShot(const std::string&, engine::Transform&, engine::Vec2, float, float, float)
{
    engine::Log::Warning(TAG, "the mortar is not in online matches yet");
}

void OnlineShip::CannonStaticShot(const std::string&, engine::Transform&, float, float, float, const std::string&)
{
    engine::Log::Warning(TAG, "mines and oil are not in online matches yet");
}

} // namespace game

#pragma once
// Placeholder a scene may carry; this build has no store platform.
#include "engine/core/Component.h"

namespace game
{

class SteamManager final : public engine::Component
{
public:
    static bool Initialized() { return false; }
};

} // namespace game

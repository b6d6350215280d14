#pragma once
// Sorting layers of the shore, and the collision layer the balls look for it on.
#include "engine/core/Layers.h"

namespace game
{

constexpr int LAND_SORTING = 4;      // the coasts' top layer: ruins lie flat on it
constexpr int BUILDINGS_SORTING = 6; // standing buildings and fort segments
constexpr int PEOPLE_SORTING = 7;
// Balls and shells look for buildings, segments and people on the shore's own layer.
constexpr int SHORE_COLLISION_LAYER = engine::layer::NPC;

} // namespace game

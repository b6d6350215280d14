#pragma once
// Debug aid: logs the screen's size and supported resolutions at start, and can cast three test
// rays ahead of its object.
#include "engine/core/Component.h"
#include "engine/services/Display.h"

#include <vector>

namespace game
{

class RayCastObjectDetection final : public engine::Component
{
public:
    void OnStart() override;

    // The modes with distinct width and height, the first of each kept, in order.
    static std::vector<engine::DisplayMode> UniqueResolutions(const std::vector<engine::DisplayMode>& modes);
    // Straight ahead on the bots' layer without a length limit, and a quarter to either side on every
    // layer; each result is logged.
    void RayTest();
};

} // namespace game

#pragma once
// The render pass of a game instance: gathers what every active renderable draws, culls it by
// the main camera's mask and sorts it for a backend. Runners call it once per drawn frame, after
// the frame's Step.
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

#include <vector>

namespace engine
{

class GameInstance;
class RenderBackend;

class RenderSystem
{
public:
    explicit RenderSystem(GameInstance& instance) : instance_(&instance) {}

    // World commands whose object layer the main camera does not see are dropped; screen
    // commands are overlays and always kept. Sorted by space (world first), sorting layer, order,
    // then submission.
    void Gather(DrawList& out) const;
    // The main camera's view of a viewport; a default view when the scene has no camera.
    RenderView MakeView(Vec2 viewport) const;
    // Gathers and hands the frame to the backend.
    void RenderFrame(RenderBackend& backend, Vec2 viewport);

    // Stable sort into drawing order.
    static void Sort(std::vector<DrawCommand>& commands);

private:
    GameInstance* instance_;
};

} // namespace engine

#pragma once
// Debug aid: a frame-time label at the top left, and the player's frame-rate choice applied.
#include "engine/core/Component.h"
#include "engine/ui/ImmediateGuiClient.h"

#include <string>

namespace game
{

class FPSDisplay final : public engine::Component, public engine::ImmediateGuiClient
{
public:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnImmediateGui(engine::ImGuiPass& pass) override;

    // "16.7 ms (60 fps)"; before any frame was measured the rate reads 0.
    static std::string FormatLabel(float smoothedSeconds);

    float deltaTime = 0.0f; // smoothed frame time, real seconds
};

} // namespace game

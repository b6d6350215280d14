#pragma once
// How world units map to pixels for one drawn frame: the main camera's view of a viewport.
#include "engine/core/Math.h"

namespace engine
{

struct RenderView
{
    Vec2 viewport{1280.0f, 720.0f}; // pixels
    Vec2 cameraPosition;
    float cameraRotation = 0.0f;    // degrees counter-clockwise
    float orthographicSize = 10.0f; // half the visible height, world units
    Color background = Color::Rgba8(22, 74, 120);
    bool postProcessing = false;
    Color postProcessTint = Color::Rgba8(200, 220, 255, 60);

    float PixelsPerUnit() const
    {
        return orthographicSize > 0.0f && viewport.y > 0.0f ? viewport.y / (2.0f * orthographicSize) : 1.0f;
    }
    // Screen pixels from the top left, y down.
    Vec2 WorldToScreen(Vec2 world) const
    {
        const float ppu = PixelsPerUnit();
        const Vec2 local = Vec2::Rotate(world - cameraPosition, -cameraRotation);
        return {viewport.x * 0.5f + local.x * ppu, viewport.y * 0.5f - local.y * ppu};
    }
    Vec2 ScreenToWorld(Vec2 screen) const
    {
        const float ppu = PixelsPerUnit();
        const Vec2 local{(screen.x - viewport.x * 0.5f) / ppu, (viewport.y * 0.5f - screen.y) / ppu};
        return cameraPosition + Vec2::Rotate(local, cameraRotation);
    }
};

} // namespace engine

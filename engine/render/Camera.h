#pragma once
// An orthographic camera looking down on the sea. Its object's position is the centre of the view.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine
{

class Camera : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

    // Half the visible height, in world units.
    float orthographicSize = 10.0f;
    LayerMask cullingMask = ALL_LAYERS;
    Color backgroundColor = Color::Rgba8(22, 74, 120);
    // Screen-wide colour treatment, switched on and off with the minimap.
    bool postProcessing = false;
    Color postProcessTint = Color::Rgba8(200, 220, 255, 60);
    // Order among several cameras: higher draws later.
    int depth = 0;

    // Conversions for a viewport of the given pixel size.
    Vec2 WorldToScreen(Vec2 world, Vec2 viewport) const;
    Vec2 ScreenToWorld(Vec2 screen, Vec2 viewport) const;
    // A pointer position as the mouse and touches report it (pixels from the bottom left of the
    // display) to world, for the display's current size.
    Vec2 PointerToWorld(Vec2 pointer) const;
    float PixelsPerUnit(Vec2 viewport) const;

    // The enabled camera with the lowest depth, or null.
    static Camera* Main(GameInstance& instance);
};

} // namespace engine

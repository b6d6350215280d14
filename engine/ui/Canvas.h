#pragma once
// The root of a widget tree drawn over the game, in screen space. Its box is the screen divided
// by the scale factor, with canvas units y up from the bottom left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Graphic;

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize
};

class Canvas final : public Component
{
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit, from the scale mode.
    float ScaleFactor() const;
    // The canvas box size in canvas units.
    Vec2 CanvasSize() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // A canvas nested under another draws and hits as part of its parent's tree.
    bool IsRoot() const;

    // Runs the layout groups top down and numbers the graphics in drawing order. The frame hook
    // calls it after the late updates; call it directly to read positions at once.
    void UpdateLayout();
    // Graphics of this tree in drawing order (hierarchy order, parents before children).
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Every enabled root canvas of the scene, bottom first.
    static std::vector<Canvas*> RootCanvases(Scene& scene);

    Vec2 screenSize{1280.0f, 720.0f}; // window pixels; the event system updates it
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                  // ConstantPixelSize
    Vec2 referenceResolution{1280.0f, 720.0f}; // ScaleWithScreenSize
    float matchWidthOrHeight = 0.5f;           // 0 follows the width, 1 the height
    int sortingOrder = 0;                      // higher canvases draw later and hit first

private:
    uint64_t hook_ = 0;
};

} // namespace engine

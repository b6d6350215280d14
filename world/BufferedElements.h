#pragma once
// A decor element the map's culling shows and hides by its own radius, snapping or fading.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace game
{

class BufferedElements final : public engine::Component
{
public:
    static constexpr const char* SHAPE = "Shape";
    static constexpr const char* SPRITE = "Sprite";
    static constexpr const char* OPAQUE = "Opaque";
    static constexpr const char* TRANSPARENT = "Transparent";

    void OnCreate() override;
    // "Opaque" or "Transparent" over `duration` scaled seconds; any other state changes nothing.
    engine::Routine ChangeAlpha(float duration, std::string state);

    bool hasAlpha = false;
    bool transitionDone = false;
    float distanceMax = 0.0f;
    engine::Color objectColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string Type; // "Shape" (drawn as a shape) or "Sprite"

private:
    void Apply();
};

} // namespace game

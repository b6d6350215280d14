#pragma once
// One interaction or processor of a binding, parsed from text like
// "press(pressPoint=0.5,behavior=2)" or "stickDeadzone(min=0.125,max=0.925)". Lists are
// separated by ";". Names compare without case.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

struct InputModifier
{
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;

    bool Is(std::string_view other) const;
    float Parameter(std::string_view key, float fallback) const;

    // Empty text gives an empty list. Nullopt (and the reason in error) on bad syntax or numbers.
    static std::optional<std::vector<InputModifier>> ParseList(std::string_view text, std::string* error = nullptr);
    // Checks the names against the interactions or processors the runtime knows.
    static bool ValidInteractions(std::string_view text, std::string* error);
    static bool ValidProcessors(std::string_view text, std::string* error);

    // Processors on a float (dead zones, invert, scale, clamp; vector processors leave it as is).
    static float ProcessFloat(const std::vector<InputModifier>& processors, float value);
    static Vec2 ProcessVector(const std::vector<InputModifier>& processors, Vec2 value);
};

} // namespace engine

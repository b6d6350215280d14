#pragma once
// Switches a whole branch of widgets at once: its alpha, whether they take input, and whether
// they stop pointer hits.
#include "engine/core/Component.h"

namespace engine
{

class GameObject;

class CanvasGroup final : public Component
{
public:
    // Product of the alphas of the enabled groups above the object (self included).
    static float AlphaFor(const GameObject& object);
    static bool InteractableFor(const GameObject& object);
    static bool BlocksRaycastsFor(const GameObject& object);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace engine

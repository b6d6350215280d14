#pragma once
// Base of components that draw: the frame's render pass asks each active one for its commands.
#include "engine/core/Component.h"

namespace engine
{

class DrawList;

class Renderable : public Component
{
public:
    // Adds this frame's draw commands. Called once per drawn frame, after the updates.
    virtual void Draw(DrawList& list) = 0;

    int sortingLayer = 0;
    int sortingOrder = 0;
};

} // namespace engine

#pragma once
// Stacks children from the top down (menus, mail rows, lists in scroll views).
#include "engine/ui/AxisLayoutGroup.h"

namespace engine
{

class VerticalLayoutGroup final : public AxisLayoutGroup
{
public:
    VerticalLayoutGroup() : AxisLayoutGroup(true) {}
};

} // namespace engine

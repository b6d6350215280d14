#pragma once
// Lines children up from left to right (tab bars, button rows).
#include "engine/ui/AxisLayoutGroup.h"

namespace engine
{

class HorizontalLayoutGroup final : public AxisLayoutGroup
{
public:
    HorizontalLayoutGroup() : AxisLayoutGroup(false) {}
};

} // namespace engine

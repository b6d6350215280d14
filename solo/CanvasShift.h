#pragma once
// Layout settings of the solo HUD kept on the canvas: which boxes and texts move or scale
// between screen layouts. It holds values only; the layout code reads them.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class RectTransform;
class Text;
} // namespace engine

namespace game
{

class CanvasShift final : public engine::Component
{
public:
    std::vector<engine::Handle<engine::RectTransform>> FireButtons;
    std::vector<engine::Handle<engine::RectTransform>> LeftTextPanels;
    std::vector<engine::Handle<engine::RectTransform>> Buttons;
    std::vector<engine::Handle<engine::Text>> Texts;
    engine::Handle<engine::Text> timeText;
    float textXDiff = 50.0f;
    float ButtonScale = 0.66f;
    int textsScale = 2;
};

} // namespace game

#pragma once
// The speech bubbles of a ship's canvas ("PlayerLocalCanvas"): "SpeechBubbleForWayPoint/
// BubbleForLookout" and ".../BubbleForCaptain", each a drawn box with a text child. Shown, the box
// is on and the text set; hidden, the box is off and the text empty.
#include <string>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class SpeechBubble
{
public:
    static constexpr const char* CANVAS = "PlayerLocalCanvas";
    static constexpr const char* LOOKOUT = "SpeechBubbleForWayPoint/BubbleForLookout";
    static constexpr const char* CAPTAIN = "SpeechBubbleForWayPoint/BubbleForCaptain";

    static void Show(engine::GameObject* canvas, const char* bubble, const std::string& text);
    static void Hide(engine::GameObject* canvas, const char* bubble);
    static bool IsShown(const engine::GameObject* canvas, const char* bubble);
    static std::string Text(const engine::GameObject* canvas, const char* bubble);
    // The canvas with its two bubbles, as a child of the ship (drawn in the world over it).
    static engine::GameObject& Build(engine::GameObject& parent, const std::string& name = CANVAS);
};

} // namespace game

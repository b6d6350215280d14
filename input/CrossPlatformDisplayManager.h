#pragma once
// Shows the pad hints or the keyboard hints of the screen (objects tagged "DisplayXinput" and
// "DisplayKeyboardInput"), and removes both on phones and tablets. Acts on the running scene.
namespace game
{

class CrossPlatformDisplayManager
{
public:
    static constexpr const char* PAD_HINT_TAG = "DisplayXinput";
    static constexpr const char* KEYBOARD_HINT_TAG = "DisplayKeyboardInput";

    // PC and Web only: pad hints opaque, keyboard hints and their text transparent.
    static void DisplayGamepadButtons();
    // PC and Web only: the reverse.
    static void HideGamepadButtons();
    // Mobile only: every hint of both kinds is deactivated.
    static void DisplayButtonInformationController();
};

} // namespace game

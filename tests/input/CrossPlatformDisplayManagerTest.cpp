/*
 * Checks how the static hint calls treat tagged pad and keyboard hints on each device type. The
 * fixture builds one hint of either kind, the tests pick a device in the game's configuration,
 * call the statics and read back colours and active flags. On PC and Web the display and hide
 * calls swap the alpha of the two groups. On Mobile those two leave the colours alone, and
 * DisplayButtonInformationController deactivates the objects instead.
 */
#include "input/CrossPlatformDisplayManager.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/input/ScopedFixture.h"

#include <gtest/gtest.h>

namespace
{

using game::CrossPlatformDisplayManager;
using Device = game::GameConfigurationManager::AppDeviceType;

class HintsFixture : public testing_support::ScopedFixture
{
protected:
    void SetUp() override
    {
        ScopedFixture::SetUp();
        engine::GameObject& pad = GetScene().CreateObject("PadHint");
        pad.SetTag(CrossPlatformDisplayManager::PAD_HINT_TAG);
        padImage = &pad.AddComponent<engine::Image>();
        engine::GameObject& key = GetScene().CreateObject("KeyHint");
        key.SetTag(CrossPlatformDisplayManager::KEYBOARD_HINT_TAG);
        keyImage = &key.AddComponent<engine::Image>();
        // The text sits on an untagged child, so it is reached through its tagged parent.
        keyText = &GetScene().CreateObject("Text", &key).AddComponent<engine::Text>();
        keyText->color = engine::Color{0.2f, 0.3f, 0.4f, 0.5f};
        // A tagged object without image or text is passed over.
        GetScene().CreateObject("Bare").SetTag(CrossPlatformDisplayManager::KEYBOARD_HINT_TAG);
        // Alpha 0.5 is neither shown (1) nor hidden (0), so a hint that no call touched can be
        // told apart.
        padImage->color = keyImage->color = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    }
    void Use(Device device) { game::GameConfigurationManager::Of(Game()).appDevice = device; }

    engine::Image* padImage = nullptr;
    engine::Image* keyImage = nullptr;
    engine::Text* keyText = nullptr;
};

TEST_F(HintsFixture, DesktopSwitchesBetweenPadAndKeyboardHints)
{
    // The Web pass starts from what the PC pass left, pad alpha 0 and keyboard alpha 1, so the
    // display call has to change both groups again.
    for (Device device : {Device::PC, Device::Web})
    {
        SCOPED_TRACE(static_cast<int>(device));
        Use(device);
        CrossPlatformDisplayManager::DisplayButtonInformationController(); // phones only
        EXPECT_TRUE(padImage->GetObject().ActiveSelf());

        CrossPlatformDisplayManager::DisplayGamepadButtons();
        EXPECT_EQ(padImage->color.a, 1.0f);
        EXPECT_EQ(keyImage->color.a, 0.0f);
        EXPECT_EQ(keyText->color.a, 0.0f);

        CrossPlatformDisplayManager::HideGamepadButtons();
        EXPECT_EQ(padImage->color.a, 0.0f);
        EXPECT_EQ(keyImage->color.a, 1.0f);
        EXPECT_EQ(keyText->color.a, 1.0f);
        EXPECT_EQ(keyImage->color.r, 1.0f);      // the whole hint colour, white
        EXPECT_FLOAT_EQ(keyText->color.b, 0.4f); // the text keeps its own colour
    }
}

TEST_F(HintsFixture, PhonesRemoveEveryHint)
{
    Use(Device::Mobile);
    CrossPlatformDisplayManager::DisplayGamepadButtons();
    CrossPlatformDisplayManager::HideGamepadButtons();
    // Still the 0.5 from SetUp: on a phone neither call writes a colour.
    EXPECT_EQ(padImage->color.a, 0.5f);
    EXPECT_EQ(keyImage->color.a, 0.5f);
    CrossPlatformDisplayManager::DisplayButtonInformationController();
    EXPECT_FALSE(padImage->GetObject().ActiveSelf());
    EXPECT_FALSE(keyImage->GetObject().ActiveSelf());
}

} // namespace

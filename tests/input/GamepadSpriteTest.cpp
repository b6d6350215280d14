/*
 * Checks which picture a pad hint shows for a device type and a connected pad family. Each hint
 * starts with an authored sprite and gets its two pad sprites before the next step, in which the
 * component may replace the picture. On Web a connected pad decides it, on PC the authored one
 * stays, and on Mobile the component removes itself from the object.
 */
#include "input/GamepadSprite.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "tests/input/ScopedFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using Device = game::GameConfigurationManager::AppDeviceType;

class PadPictureFixture : public testing_support::ScopedFixture
{
protected:
    // Points image at the newest hint, so the checks after a second call no longer see the first
    // one. The two pad sprites are set after the component is added and must be in place before
    // the next Step.
    game::GamepadSprite& AddHint()
    {
        engine::GameObject& hint = GetScene().CreateObject("PadHint");
        image = &hint.AddComponent<engine::Image>();
        image->sprite = authored;
        auto& sprite = hint.AddComponent<game::GamepadSprite>();
        sprite.xboxSprite = xbox;
        sprite.psSprite = ps;
        return sprite;
    }
    void Use(Device device) { game::GameConfigurationManager::Of(Game()).appDevice = device; }

    // Three empty sprites are enough, because the tests compare the pointers and not the contents.
    engine::SpritePtr authored = std::make_shared<engine::Sprite>();
    engine::SpritePtr xbox = std::make_shared<engine::Sprite>();
    engine::SpritePtr ps = std::make_shared<engine::Sprite>();
    engine::Image* image = nullptr;
};

TEST_F(PadPictureFixture, WebShowsThePictureOfThePadFamily)
{
    struct Case
    {
        const char* what;
        engine::GamepadFamily family;
        bool connected;
        engine::SpritePtr want;
    };
    const Case cases[] = {{"a DualShock pad", engine::GamepadFamily::PlayStation, true, ps},
                          {"another pad", engine::GamepadFamily::Switch, true, xbox},
                          {"no pad", engine::GamepadFamily::Generic, false, authored}};
    Use(Device::Web);
    int id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Pads from an earlier case must go first, or they could still decide the picture, above
        // all in the case without a pad.
        for (const auto& pad : Devices().Gamepads())
            Devices().InjectPadDisconnected(pad->Id());
        if (c.connected)
            Devices().InjectPadConnected(id++, "pad", c.family);
        // Lets the pad changes take effect before the hint exists, so its first step already sees
        // the right pad.
        Step();
        game::GamepadSprite& sprite = AddHint();
        Step();
        EXPECT_EQ(image->sprite, c.want);
        EXPECT_FLOAT_EQ(sprite.Period, 5.0f);
    }
}

TEST_F(PadPictureFixture, PhonesDropItAndDesktopsLeaveThePicture)
{
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::PlayStation);
    Use(Device::PC);
    AddHint();
    Step(2);
    EXPECT_EQ(image->sprite, authored);
    EXPECT_NE(image->GetObject().GetComponent<game::GamepadSprite>(), nullptr);

    Use(Device::Mobile);
    AddHint();
    Step(2);
    EXPECT_EQ(image->GetObject().GetComponent<game::GamepadSprite>(), nullptr);
}

} // namespace

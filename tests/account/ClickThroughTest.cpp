// A quick click belongs to the screen the player saw when pressing: it never presses a button of
// the scene (or panel) that came up in the same frame.
#include "account/AccountScenes.h"
#include "account/LoginScreenNames.h"
#include "account/SplashScreenNames.h"
#include "account/VideoSkipButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Display.h"
#include "engine/ui/RectTransform.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
namespace login = game::login_screen;
namespace splash = game::splash_screen;

const std::string GUEST = std::string(login::CONTROLLER) + "/" + login::MAIN_SCREEN + "/" + login::GUEST_BUTTON;
const std::string LANDSCAPE = std::string(splash::CANVAS) + "/" + splash::LANDSCAPE_BUTTON;

class ClickThroughTest : public testing_support::AccountFixture
{
protected:
    engine::Vec2 CenterOf(const std::string& path)
    {
        engine::GameObject* o = GetScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->ScreenCenter() : engine::Vec2{};
    }
    // Press and release inside one frame, as a quick click often arrives.
    void QuickClickAt(engine::Vec2 screen)
    {
        auto& devices = Game().Service<engine::InputDevices>();
        const float height = static_cast<float>(Game().Service<engine::Display>().Height());
        devices.InjectMouseMove({screen.x, height - screen.y}); // devices count y from the bottom
        devices.InjectMouseButton(engine::MouseButton::Left, true);
        devices.InjectMouseButton(engine::MouseButton::Left, false);
    }
};

TEST_F(ClickThroughTest, AClickOnTheSplashsButtonDoesNotPressTheLoginsGuestButtonUnderIt)
{
    ASSERT_TRUE(UseBackend());
    Load(game::SPLASH_SCENE);
    StepSeconds(1.6f); // the skip text shows
    PressEnter();      // the video ends: the orientation choice
    Step();
    QuickClickAt(CenterOf(LANDSCAPE));
    Step();
    ASSERT_NE(GetScene().Find(std::string(splash::CANVAS) + "/" + splash::ADVICE_PANEL), nullptr)
        << "the splash's own button takes the click";
    ASSERT_EQ(Game().Service<engine::Display>().Orientation(), engine::ScreenOrientation::Landscape);

    // Where the login's guest button lies in that orientation.
    Load(game::LOGIN_SCENE);
    ASSERT_TRUE(WaitForMainScreen());
    const engine::Vec2 guest = CenterOf(GUEST);
    Load(game::SPLASH_SCENE);

    // The splash moves on while the player keeps clicking where the guest button will be: the
    // click of the frame the login (and its main screen) comes up was aimed at what was shown before.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            return game::VideoSkipButton::loadApplicationStatus(Game()) ==
                   game::VideoSkipButton::LoadApplicationStatus::Standby;
        }));
    GetScene().Find(splash::CONTROLLER)->GetComponent<game::VideoSkipButton>()->SkipAdvice();
    Step();
    ASSERT_EQ(ActiveScene(), game::LOGIN_SCENE);
    bool shown = false;
    for (int frame = 0; frame < 1200 && !shown; ++frame)
    {
        QuickClickAt(guest);
        Step();
        engine::GameObject* button = GetScene().Find(GUEST);
        shown = button && button->ActiveInHierarchy();
    }
    ASSERT_TRUE(shown) << "the login went on (a click pressed its guest button) before the button was seen";
    Step(5);
    EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE) << "a click went through to the guest button";

    // Once it has been on screen, the guest button takes a click.
    QuickClickAt(guest);
    EXPECT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 600));
}

} // namespace

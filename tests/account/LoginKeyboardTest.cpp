// Typing on the login screen with a pad alone: the on-screen keyboard opens on a field, types the
// focused key, shifts, switches to the symbols, erases, and closes back onto the field.
#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "input/KeyboardScript.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using engine::GamepadButton;
using testing_support::AccountFixture;
namespace names = game::login_screen;
constexpr int PAD = 3;

// Drives the login scene through injected pad presses and reads the result back from the mail
// field. Selection is sometimes set directly, so the tests cover what the keys do rather than how
// the stick moves between them.
class LoginKeyboardTest : public AccountFixture
{
protected:
    // The fake answers are queued before the scene loads, so its table downloads find them
    // waiting. The pad is connected after the main screen is up and gets one step of its own
    // before the login screen opens.
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
        const std::string base = "http://127.0.0.1:8180/VarnholtDefinition?Action=";
        for (const char* table : {"GameSettingExperienceDefinition", "GameSettingPhysicsGameplayDefinition",
                                  "DisplayShipDefinition", "DisplayItemDefinition"})
            http->Queue(base + table, FakeHttpAnswer::Ok(""));
        Load(game::LOGIN_SCENE);
        ASSERT_TRUE(WaitForMainScreen());
        Game().Service<engine::InputDevices>().InjectPadConnected(PAD, "pad", engine::GamepadFamily::Xbox);
        Step();
        Login()->GoLoginScreen();
        Step();
    }
    // Holds the button for three steps, then leaves it up for two, so two calls in a row with the
    // same button count as two separate presses.
    void Press(GamepadButton button)
    {
        auto& devices = Game().Service<engine::InputDevices>();
        devices.InjectPadButton(PAD, button, true);
        Step(3);
        devices.InjectPadButton(PAD, button, false);
        Step(2);
    }
    void Focus(const std::string& path)
    {
        engine::EventSystem::Current(Game())->SetSelectedGameObject(GetScene().Find(path));
        Step();
    }
    engine::InputField& Mail()
    {
        return *GetScene()
                    .Find(std::string(names::CONTROLLER) + "/" + names::CONNECT_SCREEN + "/" + names::MAIL_FIELD)
                    ->GetComponent<engine::InputField>();
    }
    // Null while no keyboard is open, which is how the test proves both the opening and the
    // closing. Check it before going through the pointer.
    game::KeyboardScript* Board()
    {
        engine::GameObject* open = Login()->keyboard.Get();
        return open ? open->GetComponent<game::KeyboardScript>() : nullptr;
    }
    std::string Focused() { return engine::EventSystem::Current(Game())->CurrentSelectedGameObject()->Name(); }
};

TEST_F(LoginKeyboardTest, PadTypesAnAddressThroughTheOnScreenKeyboard)
{
    Focus(std::string(names::CONTROLLER) + "/" + names::CONNECT_SCREEN + "/" + names::MAIL_FIELD);
    Press(GamepadButton::ButtonSouth);
    ASSERT_NE(Board(), nullptr) << "the south button on a field opens the keyboard";
    EXPECT_TRUE(Login()->isVirtualKeyboardOn);
    EXPECT_EQ(Focused(), "EN_Key_q") << "an address starts in lower case";

    Press(GamepadButton::ButtonSouth);
    EXPECT_EQ(Mail().GetText(), "q");
    Press(GamepadButton::LeftTrigger); // shift: one capital
    // The focus stays on the q key, so the same press gives Q while the shift is pending and q
    // once it is used up: "q" grows to "qQ", then "qQq".
    Press(GamepadButton::ButtonSouth);
    Press(GamepadButton::ButtonSouth);
    EXPECT_EQ(Mail().GetText(), "qQq");
    Press(GamepadButton::LeftShoulder); // the symbols
    ASSERT_TRUE(Board()->SymbLayout->ActiveSelf());
    // Selecting the key directly avoids walking the pad across the symbols layout. The Step lets
    // the new selection settle before the press.
    engine::EventSystem::Current(Game())->SetSelectedGameObject(Board()->SymbLayout->FindChild("Key_10"));
    Step();
    Press(GamepadButton::ButtonSouth);
    EXPECT_EQ(Mail().GetText(), "qQq@");
    Press(GamepadButton::ButtonWest);
    EXPECT_EQ(Mail().GetText(), "qQq");
    // Closing must keep what was typed, so the text is compared once more after the board is gone.
    Press(GamepadButton::ButtonEast);
    Step(2);
    EXPECT_EQ(Board(), nullptr);
    EXPECT_FALSE(Login()->isVirtualKeyboardOn);
    EXPECT_EQ(Mail().GetText(), "qQq");
}

} // namespace

// The real path from SDL to the listener: SDL's dummy video driver gives a window runner with no
// screen, and a virtual joystick stands in for a PlayStation pad.
#include "engine/core/Component.h"
#include "engine/core/WindowRunner.h"
#include "engine/input/InputDevices.h"
#include "input/InputManagerListener.h"
#include "tests/input/DispatchFixture.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Calls = std::vector<std::string>;

// The virtual pad reports these two ids, and the test expects its family to be recognised as
// PlayStation.
constexpr Uint16 SONY_VENDOR = 0x054c;
constexpr Uint16 DUALSHOCK4_PRODUCT = 0x09cc;

// Runs one step of a script in each frame of the window runner.
class Script final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        // The component can exist before its function is assigned, and calling an empty
        // std::function would throw.
        if (step)
            step(frame);
        ++frame;
    }
    std::function<void(int)> step;
    int frame = 0;
};

struct RumbleRecord
{
    std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL calls this with the pointer given as userdata in the descriptor, so the speeds land in the
// fixture's record. Returning 0 tells SDL that the rumble succeeded.
int RecordRumble(void* userdata, Uint16 low, Uint16 high)
{
    static_cast<RumbleRecord*>(userdata)->calls.emplace_back(low, high);
    return 0;
}

// Puts a key event into SDL's own queue, so it takes the same route as a real key. The key code is
// derived from the scancode to keep the two consistent, and SDL copies the event, so a local
// variable is enough.
void PushKey(Uint32 type, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

class SdlInputFixture : public input_testing::DispatchFixture
{
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        DispatchFixture::SetUp();
        // The dummy driver's window never has focus, and SDL drops pad presses without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A failed assertion leaves SetUp early but TearDown still runs, which is why the handle
        // and the index start at values that mean "not there".
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit per button, from 0 up to the last one. The touchpad is button 20 in the mapping
        // below, so its bit has to be set as well.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1; // the touchpad button too
        desc.vendor_id = SONY_VENDOR;
        desc.product_id = DUALSHOCK4_PRODUCT;
        desc.name = "Virtual DualShock";
        // SDL keeps this address for as long as the pad is attached. The record is a fixture
        // member, and TearDown detaches the pad before the member is destroyed.
        desc.userdata = &rumble;
        desc.Rumble = &RecordRumble;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        // SDL's own mapping of a virtual pad leaves out the touchpad button.
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
        // A mapping is tied to a pad by the GUID in front. Its button and axis numbers follow
        // SDL's controller enums, so the test can pass an SDL_CONTROLLER_BUTTON value directly as
        // the virtual joystick's button index.
        const std::string mapping =
            std::string(guid) +
            ",Virtual DualShock,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
            "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,touchpad:b20,"
            "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
        ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        // Virtual buttons are set through an open joystick, so the fixture keeps a handle of its
        // own until TearDown.
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        // Undone in reverse order: the handle is closed, then the device is detached, then the
        // subsystem is shut down, while SDL is still available to do it.
        if (joystick)
            SDL_JoystickClose(joystick);
        if (deviceIndex >= 0)
            SDL_JoystickDetachVirtual(deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        DispatchFixture::TearDown();
    }

    RumbleRecord rumble;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlInputFixture, KeysAndPadButtonsReachTheListenerAndRumbleIsClamped)
{
    input_testing::RecordingListener& listener = AddListener("Ship");
    listener.driveDispatch = false;
    auto& script = GetScene().CreateObject("Script").AddComponent<Script>();
    engine::InputDevices& devices = Devices();
    Calls seen;
    std::string family;
    // Each step waits for the previous one to be seen, however the runner spaces its frames.
    int stage = 0;
    auto has = [&seen](const char* call) { return std::find(seen.begin(), seen.end(), call) != seen.end(); };
    // The locals are captured by reference, which holds because Run below returns before they go
    // out of scope.
    script.step = [&](int)
    {
        const Calls now = listener.TakeCalls();
        // Calls are gathered over all frames, so a stage still finds one that arrived in an
        // earlier frame, and the final comparison sees the full order.
        seen.insert(seen.end(), now.begin(), now.end());
        const engine::Gamepad* pad = devices.CurrentGamepad();
        // Returning keeps the stage, and the same condition is tried again next frame; a break
        // moves on to the next stage. Each input is therefore sent once, after the effect of the
        // one before it has been seen.
        switch (stage)
        {
        case 0:
            if (!pad)
                return;
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_E);
            break;
        case 1:
            if (!has("FireTwoButtonDown"))
                return;
            PushKey(SDL_KEYUP, SDL_SCANCODE_E);
            break;
        case 2:
            if (!has("FireTwoButtonUp"))
                return;
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
            break;
        case 3:
            // This call is expected while button A is still down. The release is sent afterwards,
            // and it must not add a call of its own.
            if (!has("RepairButtonUp"))
                return;
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_PRESSED);
            break;
        case 4:
            // The press of the touchpad is checked on the pad's state, since the expected list has
            // no call for it; SelectPadButtonUp follows the release.
            if (!pad->IsHeld(engine::GamepadButton::TouchpadButton))
                return;
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_RELEASED);
            break;
        case 5:
            if (!has("SelectPadButtonUp"))
                return;
            family = std::string(engine::GamepadFamilyName(pad->Family()));
            // Callers pass 1.5 times the player's multiplier: the motors get at most full speed.
            devices.SetMotorSpeeds(1.5f, 0.5f);
            break;
        default:
            Game().Quit();
            return;
        }
        ++stage;
    };
    engine::WindowRunnerDef def;
    def.width = 64;
    def.height = 64;
    def.frames = 600; // a bound only: the script quits when done
    ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
    // Stages 0 to 5 each add one, so 6 means that all ran. A lower number tells where the script
    // was stuck when the frames ran out.
    EXPECT_EQ(stage, 6) << "the script did not finish";

    // The whole list is compared, so an extra, repeated or misplaced call fails as well as a
    // missing one.
    EXPECT_EQ(seen, (Calls{"FireTwoButtonDown", "FireTwoButtonUp", "RepairButtonUp", "SelectPadButtonUp"}));
    EXPECT_EQ(family, engine::GamepadFamilyName(engine::GamepadFamily::PlayStation));
    ASSERT_FALSE(rumble.calls.empty());
    // The request of 1.5 is cut to 1.0, which is 0xFFFF at SDL's 16 bits. Half speed is 0.5 x
    // 65535 = 32767.5, so a difference of 1 allows for either rounding.
    EXPECT_EQ(rumble.calls.back().first, 0xFFFF);
    EXPECT_NEAR(rumble.calls.back().second, 0x7FFF, 1);
    ASSERT_NE(devices.CurrentGamepad(), nullptr);
    EXPECT_FLOAT_EQ(devices.CurrentGamepad()->Motors().lowFrequency, 1.0f);
}

} // namespace

/*
 * Turns SDL events into input for the devices of one game instance. DispatchSdlEvent takes one
 * event at a time and, on the first, has Start set SDL's hints, the controller subsystem and the
 * keyboard layout. Keys, buttons and axes go through fixed mappings, and positions are turned to
 * count upwards; what has no mapping is dropped. SdlBridge holds what must last between events:
 * the open controllers and the small ids that stand for fingers.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/core/GameInstance.h"
#include "engine/input/InputDevices.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail
{
namespace
{

// Rumble lasts until the game sets other speeds; SDL wants a duration, so a long one.
constexpr Uint32 RUMBLE_MS = 60'000;
// SDL axes run from -32768 to 32767, so the negative end divides to slightly below -1 and needs
// the clamp in DispatchSdlEvent.
constexpr float AXIS_FULL = 32767.0f;

// SDL state of one game instance: open controllers and the ids given to fingers.
struct SdlBridge
{
    bool started = false;
    // Instance ids rather than pointers: looking up the id of a pad that is gone gives null, where
    // a kept pointer would dangle.
    std::vector<SDL_JoystickID> pads;
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    int nextFinger = 1; // 0 belongs to the touch the mouse simulates

    // SDL may have been shut down before the instance goes away; its controllers must not be
    // touched then.
    ~SdlBridge()
    {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            return;
        for (SDL_JoystickID id : pads)
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id))
                SDL_GameControllerClose(pad);
    }

    // Gives the small id for an SDL finger. Only a finger going down may make one; a move or lift
    // of an unknown finger gets -1, which the caller ignores.
    int FingerId(SDL_FingerID finger, bool make)
    {
        for (const auto& [f, id] : fingers)
            if (f == finger)
                return id;
        if (!make)
            return -1;
        fingers.emplace_back(finger, nextFinger++);
        return fingers.back().second;
    }
    void DropFinger(SDL_FingerID finger)
    {
        std::erase_if(fingers, [finger](const auto& p) { return p.first == finger; });
        // Numbering restarts only when no finger is left, so a new id cannot match one still held:
        // with 1 and 2 down and 1 lifted, the next finger becomes 3.
        if (fingers.empty())
            nextFinger = 1;
    }
};

// Maps by the key's place on the keyboard, not by what it prints, so a binding to a Key stays in
// place when the layout changes. Keys with no counterpart give Key::None.
Key KeyFromScancode(SDL_Scancode sc)
{
    // This and the three ranges below need both enums to run in the same order without gaps:
    // SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and so gives Key::A + 2.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc)
    {
    // SDL places 0 after 9, outside the range of 1 to 9 handled above.
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return Key::IntlBackslash;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_LGUI:
        return Key::LeftMeta;
    case SDL_SCANCODE_RGUI:
        return Key::RightMeta;
    case SDL_SCANCODE_APPLICATION:
        return Key::ContextMenu;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_PRINTSCREEN:
        return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK:
        return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE:
        return Key::Pause;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return Key::NumLock;
    // As in the top row, the keypad's 0 comes after its 9 in SDL.
    case SDL_SCANCODE_KP_0:
        return Key::Numpad0;
    case SDL_SCANCODE_KP_ENTER:
        return Key::NumpadEnter;
    case SDL_SCANCODE_KP_PLUS:
        return Key::NumpadPlus;
    case SDL_SCANCODE_KP_MINUS:
        return Key::NumpadMinus;
    case SDL_SCANCODE_KP_MULTIPLY:
        return Key::NumpadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
        return Key::NumpadDivide;
    case SDL_SCANCODE_KP_PERIOD:
        return Key::NumpadPeriod;
    default:
        return Key::None;
    }
}

// Encodes one character code as UTF-8, with the byte count chosen by the size of the code.
std::string Utf8(SDL_Keycode code)
{
    const auto c = static_cast<uint32_t>(code);
    std::string out;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        // The lead byte carries the upper bits and the next one the lower six: 0xE9 (é) becomes
        // 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // Three bytes split the code into 4, 6 and 6 bits: 0x20AC (€) becomes 0xE2 0x82 0xAC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The characters the system layout prints, so "#(E)" bindings follow the player's keyboard.
KeyboardLayout SystemLayout()
{
    KeyboardLayout layout("system");
    // Tries every scancode and keeps those that have a Key and print something.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    {
        const Key key = KeyFromScancode(static_cast<SDL_Scancode>(sc));
        if (key == Key::None)
            continue;
        // What the key prints under the current layout: on a French keyboard the place of Key::Q
        // gives "a". Codes below 32, such as Tab (9) and Enter (13), are control characters and
        // are left out below, as is Delete.
        const SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        // Keycodes with the scancode bit set are non-printing (arrows, F keys...).
        if (code >= 32 && code != SDLK_DELETE && !(code & SDLK_SCANCODE_MASK))
            layout.SetCharacter(key, Utf8(code));
    }
    return layout;
}

GamepadFamily FamilyOf(SDL_GameController* pad)
{
    switch (SDL_GameControllerGetType(pad))
    {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return GamepadFamily::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return GamepadFamily::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return GamepadFamily::Switch;
    // Pads SDL cannot identify, and types not listed above, end up here.
    default:
        return GamepadFamily::Generic;
    }
}

// Writes out only when it returns true, so the caller must not read it after false. Buttons
// without a counterpart, such as the guide button, give false.
bool ButtonOf(Uint8 sdlButton, GamepadButton& out)
{
    switch (sdlButton)
    {
    // SDL names buttons after the Xbox pad. With the label hint off in Start, A is the bottom
    // button on each family: Cross on a PlayStation pad, B on a Nintendo one.
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::ButtonSouth;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::ButtonEast;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::ButtonWest;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::ButtonNorth;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Select;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStickPress;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStickPress;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        out = GamepadButton::TouchpadButton;
        return true;
    default:
        return false;
    }
}

// In the units of SDL's mouse positions, not in pixels, which can differ on high-density displays.
// It is 0 if the id names no window.
float WindowHeight(Uint32 windowId)
{
    int w = 0;
    int h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &w, &h);
    return static_cast<float>(h);
}

// SDL counts y down from the top; the game counts it up from the bottom.
Vec2 ToScreen(Uint32 windowId, int x, int y)
{
    // In a window 720 high, an SDL y of 100 becomes 620.
    return {static_cast<float>(x), WindowHeight(windowId) - static_cast<float>(y)};
}

// Runs once per instance, from the first event it is given. The layout set here is replaced
// whenever SDL reports a new keymap.
void Start(SdlBridge& bridge, InputDevices& devices)
{
    bridge.started = true;
    // Buttons by position (south is south on every family), and no mouse made from touches:
    // the devices simulate touches themselves, and one press must not count twice.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL counts each start of a subsystem, so one that is already running is left as it is.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // pads already plugged in arrive as added events
    devices.SetLayout(SystemLayout());
}

// deviceIndex is a place in SDL's current device list and shifts as pads come and go. It serves
// only to open the pad; from then on the instance id names it.
void OpenPad(SdlBridge& bridge, InputDevices& devices, int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // An id already in the list has been announced, so a repeated added event does not connect the
    // pad to the devices twice.
    if (std::find(bridge.pads.begin(), bridge.pads.end(), id) != bridge.pads.end())
        return;
    bridge.pads.push_back(id);
    const char* name = SDL_GameControllerName(pad);
    // Found again at each call: the pad may be gone before the devices hear of it.
    auto motors = [id](float low, float high)
    {
        // Speeds must lie in 0 to 1 to fit SDL's 16 bits: 0.5 becomes 32767. With both at 0 the
        // duration is 0 as well, which stops the motors.
        if (SDL_GameController* p = SDL_GameControllerFromInstanceID(id))
            SDL_GameControllerRumble(p, static_cast<Uint16>(low * 0xFFFF), static_cast<Uint16>(high * 0xFFFF),
                                     low > 0.0f || high > 0.0f ? RUMBLE_MS : 0);
    };
    // SDL may have no name for a pad, and a null must not be passed on as text.
    devices.InjectPadConnected(id, name ? name : "gamepad", FamilyOf(pad), motors);
}

} // namespace

// sdlEvent must point to an SDL_Event, as the cast below cannot check it; null is ignored.
void DispatchSdlEvent(GameInstance& instance, const void* sdlEvent)
{
    if (!sdlEvent)
        return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    InputDevices& devices = instance.Service<InputDevices>();
    SdlBridge& bridge = instance.Service<SdlBridge>();
    // Done before the event is handled, so that even the first key press meets devices with a
    // layout.
    if (!bridge.started)
        Start(bridge, devices);

    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key makes the system send further key-downs; only the first counts as a press.
        if (e.key.repeat)
            break;
        if (const Key key = KeyFromScancode(e.key.keysym.scancode); key != Key::None)
            e.type == SDL_KEYDOWN ? devices.InjectKeyDown(key) : devices.InjectKeyUp(key);
        break;
    case SDL_KEYMAPCHANGED:
        // The keys keep their places, but the characters they print have changed.
        devices.SetLayout(SystemLayout());
        break;
    case SDL_TEXTINPUT:
        // Typed text comes apart from key presses, as one character may take several keys or an
        // input method.
        devices.InjectText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        // SDL marks mouse events made from a touch with this id. The hint in Start turns them off,
        // but some may have been queued before it ran.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            devices.InjectMouseMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        // Count stands for "no known button" and is tested after the switch.
        MouseButton b = MouseButton::Count;
        switch (e.button.button)
        {
        case SDL_BUTTON_LEFT:
            b = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            b = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            b = MouseButton::Middle;
            break;
        case SDL_BUTTON_X1:
            b = MouseButton::Back;
            break;
        case SDL_BUTTON_X2:
            b = MouseButton::Forward;
            break;
        default:
            break;
        }
        if (b == MouseButton::Count)
            break;
        // The pointer is moved first, so the press happens at the event's own position even if no
        // motion event led there.
        devices.InjectMouseMove(ToScreen(e.button.windowID, e.button.x, e.button.y));
        devices.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        // The precise values keep the fractions of a step that smooth wheels and touchpads report.
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
            devices.InjectScroll({e.wheel.preciseX, e.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        int w = 0;
        int h = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID))
            SDL_GetWindowSize(window, &w, &h);
        // SDL gives fingers as fractions of the window with y down: in a window of 1280 by 720,
        // (0.25, 0.25) becomes (320, 540).
        const Vec2 at{e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
        const int id = bridge.FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0)
            break;
        if (e.type == SDL_FINGERDOWN)
            devices.InjectTouch(id, TouchPhase::Began, at);
        else if (e.type == SDL_FINGERMOTION)
            devices.InjectTouch(id, TouchPhase::Moved, at);
        else
        {
            devices.InjectTouch(id, TouchPhase::Ended, at);
            // Forgotten only after the end was sent, which still needed the id.
            bridge.DropFinger(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here "which" is a device index, while in the other controller events it is an instance
        // id.
        OpenPad(bridge, devices, e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        const SDL_JoystickID id = e.cdevice.which;
        // Null if the pad was never opened or is already closed.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id))
            SDL_GameControllerClose(pad);
        std::erase(bridge.pads, id);
        devices.InjectPadDisconnected(id);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        GamepadButton b;
        if (ButtonOf(e.cbutton.button, b))
            devices.InjectPadButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        // Sticks come out in -1 to 1. SDL reports triggers from 0 upwards, so they come out in 0
        // to 1.
        const float v = std::clamp(static_cast<float>(e.caxis.value) / AXIS_FULL, -1.0f, 1.0f);
        switch (e.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::LeftStickX, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL counts a stick's y down and the game counts it up: fully up is -32768, clamped
            // to -1 and turned to 1.
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::LeftStickY, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::RightStickX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::RightStickY, -v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::LeftTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            devices.InjectPadAxis(e.caxis.which, GamepadAxis::RightTrigger, v);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        // Other window events need nothing here; a resize, for one, is covered because the size is
        // read afresh for each position.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            devices.InjectFocusLost();
        break;
    default:
        break;
    }
}

} // namespace engine::detail

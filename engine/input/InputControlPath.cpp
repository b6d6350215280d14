/*
 * Turns a control path such as "<Gamepad>/leftStick" into a checked object that can be read from
 * the devices or shown to the player. Parse does the checking: it picks the device, lowers the
 * control name and refuses names it does not know. Read then relies on that and compares the
 * lowered name with the device's controls at each call. Whatever the device, the result has the
 * same shape: a value, a magnitude for comparing how far controls are moved, and a vector. Keys
 * given by character are looked up in the current keyboard layout when read or displayed, not when
 * parsed.
 */
#include "engine/input/InputControlPath.h"

#include "engine/core/TextHelpers.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputModifier.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine
{
namespace
{

// Sticks read through this radial dead zone, so resting drift never steers.
constexpr float STICK_DEADZONE_MIN = 0.125f;
constexpr float STICK_DEADZONE_MAX = 0.925f;

using text::Lower;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return Lower(a) == Lower(b);
}

// A button also fills the x of the vector, so code that reads vectors sees 1 or 0 there.
InputControlReading Button(bool down)
{
    InputControlReading r;
    r.magnitude = r.value = down ? 1.0f : 0.0f;
    r.vector = {r.value, 0.0f};
    return r;
}

// The value keeps its sign while the magnitude drops it: -0.8 gives value -0.8 and magnitude 0.8,
// so a push to the left counts as much as one to the right.
InputControlReading Axis(float v)
{
    InputControlReading r;
    r.value = v;
    r.magnitude = std::fabs(v);
    r.vector = {v, 0.0f};
    return r;
}

// Value and magnitude are both the length, so (0.6, 0.8) reads as 1. The isVector flag tells such
// a reading from a button or axis that merely fills x.
InputControlReading Vector(Vec2 v)
{
    InputControlReading r;
    r.vector = v;
    r.value = r.magnitude = v.Length();
    r.isVector = true;
    return r;
}

Vec2 StickWithDeadzone(Vec2 raw)
{
    const InputModifier deadzone{"stickDeadzone", {{"min", STICK_DEADZONE_MIN}, {"max", STICK_DEADZONE_MAX}}};
    return InputModifier::ProcessVector({deadzone}, raw);
}

// "leftStick/left" -> "Left Stick Left"; a bare "dpad" reads "D-Pad".
std::string TitleWords(std::string_view control)
{
    std::string out;
    bool startWord = true;
    for (std::size_t i = 0; i < control.size(); ++i)
    {
        char c = control[i];
        if (c == '*')
            continue;
        if (c == '/')
        {
            startWord = true;
            continue;
        }
        // A capital starts a word, and so does a digit that follows a non-digit. "touch3/press"
        // becomes "Touch 3 Press", while the second digit of "touch12" stays with the first.
        if (std::isupper(static_cast<unsigned char>(c)) || (std::isdigit(static_cast<unsigned char>(c)) && i > 0 &&
                                                            !std::isdigit(static_cast<unsigned char>(control[i - 1]))))
            startWord = true;
        if (startWord && !out.empty())
            out += ' ';
        out += startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startWord = false;
    }
    std::size_t at;
    // The replacement does not contain "Dpad", so the search moves on and the loop ends.
    while ((at = out.find("Dpad")) != std::string::npos)
        out.replace(at, 4, "D-Pad");
    return out;
}

// Control names each device knows beyond the table-driven ones.
bool KnownMouseControl(std::string_view c)
{
    // The names are in lower case because Parse lowers the control before asking; a capital here
    // would never match.
    for (std::string_view k : {"position", "delta", "scroll", "leftbutton", "rightbutton", "middlebutton", "backbutton",
                               "forwardbutton", "press"})
        if (c == k)
            return true;
    return false;
}

bool KnownPadControl(std::string_view c)
{
    // Buttons are accepted through the shared name table. Triggers and the single d-pad directions
    // are not in the list below, so they parse only if that table knows them.
    if (GamepadButtonFromName(c))
        return true;
    for (std::string_view k : {"leftstick", "rightstick", "dpad", "leftstick/left", "leftstick/right", "leftstick/up",
                               "leftstick/down", "leftstick/x", "leftstick/y", "rightstick/left", "rightstick/right",
                               "rightstick/up", "rightstick/down", "rightstick/x", "rightstick/y", "dpad/x", "dpad/y"})
        if (c == k)
            return true;
    return false;
}

// Touch controls: "touch*/press", "touch*/position", "touch3/press", "primaryTouch/position",
// "position", "press". Sets which touch (-1 any, -2 primary, else its index).
bool ParseTouchControl(std::string_view c, int& which, std::string& leaf)
{
    // The primary touch is the default, which covers "primaryTouch/..." as well as a bare
    // "position" or "press".
    which = -2;
    std::string_view rest = c;
    if (rest.starts_with("touch*/"))
    {
        which = -1;
        rest.remove_prefix(7);
    }
    else if (rest.starts_with("primarytouch/"))
        rest.remove_prefix(13);
    else if (rest.starts_with("touch"))
    {
        const std::size_t slash = rest.find('/');
        // Position 5 is right after "touch", so a slash there means the index is missing, as in
        // "touch/press".
        if (slash == std::string_view::npos || slash == 5)
            return false;
        const std::string_view digits = rest.substr(5, slash - 5);
        // At most two digits get through, which keeps the conversion below from throwing or
        // overflowing. "touch3/press" gives which = 3 and leaves "press" as the leaf.
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }) ||
            digits.size() > 2)
            return false;
        which = std::stoi(std::string(digits));
        rest.remove_prefix(slash + 1);
    }
    leaf = std::string(rest);
    // The whole remainder must be one of these names, so a further level such as "touch3/press/x"
    // is refused.
    return leaf == "press" || leaf == "position" || leaf == "startposition";
}

} // namespace

std::optional<InputControlPath> InputControlPath::Parse(std::string_view path, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<InputControlPath>
    {
        if (error)
            *error = "bad control path \"" + std::string(path) + "\": " + why;
        return std::nullopt;
    };
    if (path.size() < 4 || path.front() != '<')
        return fail("expected <Device>/control");
    const std::size_t close = path.find(">/");
    // Something must follow the slash: "<Keyboard>/" is refused here.
    if (close == std::string_view::npos || close + 2 >= path.size())
        return fail("expected <Device>/control");
    const std::string_view layout = path.substr(1, close - 1);
    const std::string_view control = path.substr(close + 2);

    InputControlPath p;
    // The text as written is kept beside the lowered control because DisplayName needs its
    // capitals to find the word breaks.
    p.text_ = std::string(path);
    p.control_ = Lower(control);
    if (EqualsNoCase(layout, "Keyboard"))
    {
        p.device_ = Device::Keyboard;
        // "#(a)" names a key by the character it prints. Its length is 4, so one character is
        // taken from position 2, giving "a". The original spelling is used, not the lowered one,
        // and "#()" is too short to qualify.
        if (control.starts_with("#(") && control.ends_with(")") && control.size() > 3)
            p.character_ = std::string(control.substr(2, control.size() - 3));
        else if (EqualsNoCase(control, "anyKey"))
            p.anyKey_ = true;
        else if (auto key = KeyFromName(control))
            p.key_ = *key;
        else
            return fail("unknown key");
        return p;
    }
    if (EqualsNoCase(layout, "Mouse"))
    {
        p.device_ = Device::Mouse;
        return KnownMouseControl(p.control_) ? std::optional(p) : fail("unknown mouse control");
    }
    // The plain gamepad layout leaves family_ unset and so matches every pad; the other three
    // restrict the path to one family.
    if (EqualsNoCase(layout, "Gamepad") || EqualsNoCase(layout, "DualShockGamepad") ||
        EqualsNoCase(layout, "XInputController") || EqualsNoCase(layout, "SwitchProControllerHID"))
    {
        p.device_ = Device::Gamepad;
        if (EqualsNoCase(layout, "DualShockGamepad"))
            p.family_ = GamepadFamily::PlayStation;
        else if (EqualsNoCase(layout, "XInputController"))
            p.family_ = GamepadFamily::Xbox;
        else if (EqualsNoCase(layout, "SwitchProControllerHID"))
            p.family_ = GamepadFamily::Switch;
        return KnownPadControl(p.control_) ? std::optional(p) : fail("unknown gamepad control");
    }
    if (EqualsNoCase(layout, "Touchscreen") || EqualsNoCase(layout, "Pointer"))
    {
        p.device_ = EqualsNoCase(layout, "Touchscreen") ? Device::Touchscreen : Device::Pointer;
        int which = 0;
        std::string leaf;
        // Only the verdict matters here. The touch number and leaf are dropped, and Read parses
        // them again from control_.
        return ParseTouchControl(p.control_, which, leaf) ? std::optional(p) : fail("unknown touch control");
    }
    return fail("unknown device");
}

std::optional<Key> InputControlPath::ResolveKey(const InputDevices& devices) const
{
    if (device_ != Device::Keyboard || anyKey_)
        return std::nullopt;
    // The lookup runs at each call, so a path written by character follows a change of keyboard
    // layout without being parsed again.
    if (!character_.empty())
        return devices.Layout().KeyForCharacter(character_);
    return key_;
}

InputControlReading InputControlPath::Read(const InputDevices& devices) const
{
    switch (device_)
    {
    case Device::Keyboard:
    {
        if (devices.HasTextFocus()) // typing into a field is not playing
            return {};
        if (anyKey_)
            return Button(devices.GetKeyboard().AnyKeyHeld());
        const std::optional<Key> key = ResolveKey(devices);
        // A character that has no key on the current layout reads as a released button.
        return Button(key && devices.GetKeyboard().IsHeld(*key));
    }
    case Device::Mouse:
    {
        const Mouse& m = devices.GetMouse();
        if (control_ == "position")
            return Vector(m.Position());
        if (control_ == "delta")
            return Vector(m.Delta());
        if (control_ == "scroll")
            return Vector(m.Scroll());
        if (control_ == "leftbutton" || control_ == "press")
            return Button(m.IsHeld(MouseButton::Left));
        if (control_ == "rightbutton")
            return Button(m.IsHeld(MouseButton::Right));
        if (control_ == "middlebutton")
            return Button(m.IsHeld(MouseButton::Middle));
        if (control_ == "backbutton")
            return Button(m.IsHeld(MouseButton::Back));
        if (control_ == "forwardbutton")
            return Button(m.IsHeld(MouseButton::Forward));
        return {};
    }
    case Device::Gamepad:
    {
        // Every matching pad feeds the control; the most actuated one wins.
        InputControlReading best;
        for (const auto& pad : devices.Gamepads())
        {
            if (family_ && pad->Family() != *family_)
                continue;
            InputControlReading r;
            const std::string_view c = control_;
            const bool left = c.starts_with("leftstick");
            // Triggers are tested before the button names so that they give their analog position.
            // Were the button test first, a trigger name in that table would read as just 0 or 1.
            if (c == "lefttrigger")
                r = Axis(pad->Axis(GamepadAxis::LeftTrigger));
            else if (c == "righttrigger")
                r = Axis(pad->Axis(GamepadAxis::RightTrigger));
            else if (auto button = GamepadButtonFromName(c))
                r = Button(pad->IsHeld(*button));
            else if (c.starts_with("leftstick") || c.starts_with("rightstick") || c.starts_with("dpad"))
            {
                // The dead zone is applied to the whole stick before a direction is taken from it,
                // so "leftStick/x" and "leftStick" agree on when the stick is at rest. The d-pad
                // is used as it is.
                const Vec2 v = c.starts_with("dpad") ? pad->Dpad()
                                                     : StickWithDeadzone(left ? pad->LeftStick() : pad->RightStick());
                const std::size_t slash = c.find('/');
                const std::string_view part =
                    slash == std::string_view::npos ? std::string_view{} : c.substr(slash + 1);
                if (part.empty())
                    r = Vector(v);
                else if (part == "left")
                    r = Axis(std::max(0.0f, -v.x));
                else if (part == "right")
                    r = Axis(std::max(0.0f, v.x));
                else if (part == "up")
                    r = Axis(std::max(0.0f, v.y));
                else if (part == "down")
                    r = Axis(std::max(0.0f, -v.y));
                else if (part == "x")
                    r = Axis(v.x);
                else if (part == "y")
                    r = Axis(v.y);
            }
            // Magnitudes are compared, so a pad at -0.8 beats one at 0.3. On a tie the earlier pad
            // in the list is kept.
            if (r.magnitude > best.magnitude)
                best = r;
        }
        return best;
    }
    case Device::Touchscreen:
    case Device::Pointer:
    {
        int which = -2;
        std::string leaf;
        ParseTouchControl(control_, which, leaf);
        const Touchscreen& ts = devices.GetTouchscreen();
        const Touch* touch = nullptr;
        if (which == -2)
            touch = ts.Primary();
        else if (which >= 0)
            touch = static_cast<std::size_t>(which) < ts.Touches().size() ? &ts.Touches()[which] : nullptr;
        else
            for (const Touch& t : ts.Touches())
                if (t.IsActive())
                {
                    touch = &t;
                    break;
                }
        // A touch may be found and yet not be active. "press" depends on it being active, while a
        // touchscreen position is still read from a touch that is not.
        const bool active = touch && touch->IsActive();
        if (device_ == Device::Pointer && !active)
        {
            // A pointer is the mouse when no finger is down.
            const Mouse& m = devices.GetMouse();
            return leaf == "press" ? Button(m.IsHeld(MouseButton::Left)) : Vector(m.Position());
        }
        if (leaf == "press")
            return Button(active);
        // With no touch the reading is still built as a vector, so a position control keeps its
        // kind.
        if (!touch)
            return Vector({});
        return Vector(leaf == "startposition" ? touch->startPosition : touch->position);
    }
    }
    return {};
}

std::string InputControlPath::DisplayName(const InputDevices& devices) const
{
    if (device_ == Device::Keyboard)
    {
        if (anyKey_)
            return "Any Key";
        const std::optional<Key> key = ResolveKey(devices);
        // Prefers what the key prints on the current layout, so the label matches the player's
        // keyboard. If no key carries the requested character, the character itself is shown:
        // "#(a)" then still gives "A".
        std::string printed = key ? devices.Layout().CharacterOf(*key) : character_;
        const bool printing = !printed.empty() && printed != " ";
        // Keys that print nothing, and the space bar whose character would be invisible, show
        // their key name instead.
        if (key && !printing)
            return std::string(KeyDisplayName(*key));
        for (char& c : printed)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return printed;
    }
    const std::size_t close = text_.find(">/");
    // Parse has ensured that ">/" is present, so the position needs no check. In
    // "<Gamepad>/leftStick" it is 8, and the text from 10 on becomes "Left Stick".
    return TitleWords(text_.substr(close + 2));
}

} // namespace engine

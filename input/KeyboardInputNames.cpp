/*
 * Writes the names of the bound keys into the on-screen hints. Each timed update takes the
 * gameplay actions from the instance's input dispatch and walks the hint objects. A hint's object
 * name, less its suffix, selects the action whose display string becomes the label. No label is
 * cached, so every pass asks the bindings again.
 */
#include "input/KeyboardInputNames.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputActionMap.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"

#include <string>
#include <string_view>

namespace game
{
namespace
{

constexpr std::string_view SUFFIX = "KeyboardInput";
constexpr const char* KEYBOARD_GROUP = "Keyboard";

std::string WithoutSuffix(std::string name)
{
    // Erases every occurrence, resuming where the last one stood: "StackLKeyboardInput" becomes
    // "StackL".
    for (std::size_t at = name.find(SUFFIX); at != std::string::npos; at = name.find(SUFFIX, at))
        name.erase(at, SUFFIX.size());
    return name;
}

std::string TrimQuotes(std::string text)
{
    // Quotes inside the text stay; a text of nothing but quotes ends up empty.
    while (!text.empty() && text.front() == '"')
        text.erase(text.begin());
    while (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

// Display of one row of the action, counted over all its rows (composite parts included).
std::string RowDisplay(engine::InputAction& action, std::size_t row)
{
    // Turns a position within the action into an index into the whole map; a row past the end
    // gives an empty label.
    const std::vector<std::size_t> rows = action.BindingIndices();
    return row < rows.size() ? TrimQuotes(action.Map().GetBindingDisplayString(rows[row])) : std::string{};
}

} // namespace

void KeyboardInputNames::TimedUpdate(float /*globalDeltaTime*/)
{
    GetInputCommands();
}

void KeyboardInputNames::GetInputCommands()
{
    const std::shared_ptr<VarnholtControls>& controls = InputManagerListener::Of(Instance()).varnholtCtrl;
    if (!controls)
        return;
    const VarnholtControls::GameplayActions g = controls->Gameplay();
    for (const engine::Handle<engine::GameObject>& handle : keyboardInput)
    {
        engine::GameObject* hint = handle.Get();
        engine::Text* text = nullptr;
        // The search starts at the children, so a Text on the hint object itself is not
        // considered; the first child that yields one wins.
        if (hint)
            for (engine::GameObject* child : hint->Children())
                if ((text = child->GetComponentInChildren<engine::Text>(true)))
                    break;
        if (!text)
            continue;
        const std::string name = WithoutSuffix(hint->Name());
        auto key = [](engine::InputAction& action) { return action.GetBindingDisplayString(KEYBOARD_GROUP); };
        // Names must match whole, and an unknown one leaves its label unchanged. StackL and StackR
        // share one action, so they read rows 1 and 2, counted from zero; the group lookup would
        // give both the same text.
        if (name == "Stack")
            text->text = key(g.Inventory());
        else if (name == "Chat")
            text->text = key(g.Talk());
        else if (name == "Cancel")
            text->text = key(g.Cancel());
        else if (name == "Map" || name == "GB")
            text->text = key(g.Map());
        else if (name == "Pause")
            text->text = key(g.Options());
        else if (name == "Stop")
            text->text = key(g.Stop());
        else if (name == "Repair")
            text->text = key(g.Reload());
        else if (name == "Score")
            text->text = key(g.Score());
        else if (name == "LeftFire")
            text->text = key(g.LeftFire());
        else if (name == "RightFire")
            text->text = key(g.RightFire());
        else if (name == "StackL")
            text->text = RowDisplay(g.MoveKeyboardHorizontal(), 1);
        else if (name == "StackR")
            text->text = RowDisplay(g.MoveKeyboardHorizontal(), 2);
    }
}

} // namespace game

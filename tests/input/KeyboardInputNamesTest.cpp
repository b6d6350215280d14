/*
 * Checks that on-screen key hints show the key currently bound to their command. A hint is a named
 * object with a child text, entered in the component's keyboardInput list; after one frame the
 * text must hold the key that belongs to the object's name. The second test then overrides a
 * binding through the input listener and expects the same text to change on the next frame.
 */
#include "input/KeyboardInputNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "tests/input/ScopedFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class KeyNamesFixture : public testing_support::ScopedFixture
{
protected:
    engine::Text& Hint(game::KeyboardInputNames& names, const std::string& name)
    {
        engine::GameObject& hint = GetScene().CreateObject(name);
        engine::Text& text = GetScene().CreateObject("Text", &hint).AddComponent<engine::Text>();
        // The placeholder shows whether the component wrote to the text: a name it does not know,
        // such as OtherKeyboardInput, must leave the "?" in place.
        text.text = "?";
        names.keyboardInput.emplace_back(&hint);
        return text;
    }
};

TEST_F(KeyNamesFixture, EachHintShowsTheKeyOfItsCommand)
{
    auto& names = GetScene().CreateObject("Hints").AddComponent<game::KeyboardInputNames>();
    struct Case
    {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"StackKeyboardInput", "F"},    {"ChatKeyboardInput", "T"},       {"CancelKeyboardInput", "Escape"},
        {"MapKeyboardInput", "V"},      {"PauseKeyboardInput", "Escape"}, {"StopKeyboardInput", "X"},
        {"RepairKeyboardInput", "R"},   {"GBKeyboardInput", "V"},         {"ScoreKeyboardInput", "Tab"},
        {"LeftFireKeyboardInput", "Q"}, {"RightFireKeyboardInput", "E"},  {"StackLKeyboardInput", "Q"},
        {"StackRKeyboardInput", "D"},   {"OtherKeyboardInput", "?"}};
    std::vector<engine::Text*> texts;
    // The hints are all in the list before the single Step, so one update has to fill in the whole
    // table.
    for (const Case& c : cases)
        texts.push_back(&Hint(names, c.name));
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(texts[i]->text, cases[i].shown);
    }
}

TEST_F(KeyNamesFixture, HintsFollowARebind)
{
    auto& names = GetScene().CreateObject("Hints").AddComponent<game::KeyboardInputNames>();
    engine::Text& fire = Hint(names, "RightFireKeyboardInput");
    Step();
    ASSERT_EQ(fire.text, "E");
    auto& dispatch = game::InputManagerListener::Of(Game());
    dispatch.AddControlOverrides("5e49f28e-23f3-4dba-94a6-1da112a1c69b", "<Keyboard>/p");
    // Adding the override and loading it are two calls; the hint is read after both and one more
    // frame, when "E" has become "P".
    dispatch.LoadControlOverrides();
    Step();
    EXPECT_EQ(fire.text, "P");
}

} // namespace

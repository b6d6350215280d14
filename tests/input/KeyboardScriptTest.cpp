/*
 * Drives the on-screen keyboard with a simulated gamepad and checks what reaches the text field,
 * the mirror field and the letter counter. The fixture builds a canvas with a target field, a
 * button outside the keyboard, and a panel holding four letter layouts and one of symbols. Most
 * checks follow one path: show a layout, put the focus on a key, hold the south button for a
 * chosen time, release it and read the field. The remaining ones call the keyboard or its drag
 * handler directly. Because input is handled in frames, injected presses have no effect until a
 * Step runs.
 */
#include "input/KeyboardScript.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/KeyboardDragHandler.h"
#include "tests/input/ScopedFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using engine::GamepadButton;
using game::KeyboardScript;

constexpr int PAD = 1;

// Describes one key for the builder: the object's name, the text it types, and the accented
// letters offered in its popup. An empty accents list means that no popup is built.
struct KeyDef
{
    std::string name;
    std::string types; // empty: a key without text
    std::vector<std::string> accents;
};

class KeyboardFixture : public testing_support::ScopedFixture
{
protected:
    void SetUp() override
    {
        ScopedFixture::SetUp();
        game::GameConfigurationManager::Of(Game()).appDevice = game::GameConfigurationManager::AppDeviceType::PC;
        engine::Scene& scene = GetScene();
        scene.BeginBatch();
        scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.SetTag("Canvas");
        canvas.AddComponent<engine::Canvas>();
        tracker = &canvas.AddComponent<game::CheckControllerType>();

        field = &Field(canvas, "NameField");
        field->characterLimit = 20;
        GameObject& other = Rect(canvas, "PlayButton");
        screenButton = &other.AddComponent<engine::Button>();

        GameObject& panel = Rect(canvas, "VirtualKeyboard");
        // The panel starts at (400, 200) with a size of 600 by 300, so the drag test's move to
        // (200, 100) is a real change of place.
        panel.GetComponent<engine::RectTransform>()->SetFixed({0.0f, 0.0f}, {400.0f, 200.0f}, {600.0f, 300.0f});
        // Must be assigned before the layouts are built: Key() adds each accent popup to this
        // component's specialLetters list.
        keyboard = &panel.AddComponent<KeyboardScript>();
        panel.AddComponent<game::KeyboardDragHandler>();
        keyboard->TextField = field;
        keyboard->textCopy = &Field(panel, "Mirror");
        GameObject& count = Rect(panel, "Count");
        keyboard->textNumber = &count.AddComponent<engine::Text>();
        // Accents are two-byte UTF-8 letters, which lets the tests tell a count of letters from a
        // count of bytes. They belong to the second key of a layout; the first has none.
        keyboard->EngLayoutMin = &Layout(panel, "English_Min", "EN", {"a", "e"}, {"\xC3\xA9", "\xC3\xA8"});
        // The upper-case layout reuses the key names of the lower-case one, and only the texts
        // differ. That is what lets the focus be looked up under the same name after a change of
        // case.
        keyboard->EngLayoutMaj = &Layout(panel, "English_Maj", "EN", {"A", "E"}, {"\xC3\x89"});
        keyboard->FrLayoutMin = &Layout(panel, "French_Min", "FR", {"a", "e"}, {"\xC3\xA9", "\xC3\xAA"});
        keyboard->FrLayoutMaj = &Layout(panel, "French_Maj", "FR", {"A", "E"}, {"\xC3\x89"});
        GameObject& symbols = Rect(panel, "Symbols");
        Key(symbols, {"Key_1", "1", {}});
        Key(symbols, {"Key_At", "@", {}});
        keyboard->SymbLayout = &symbols;
        // Leaves no layout open, so each test begins by choosing the one it needs.
        keyboard->CloseAllLayouts();
        scene.EndBatch();
        // The pad is connected once the scene is complete, and the Step lets that connection be
        // processed before a test presses a button.
        Devices().InjectPadConnected(PAD, "pad", engine::GamepadFamily::Xbox);
        Step();
    }

    GameObject& Rect(GameObject& parent, const std::string& name)
    {
        GameObject& o = GetScene().CreateObject(name, &parent);
        o.AddComponent<engine::RectTransform>();
        return o;
    }
    engine::InputField& Field(GameObject& parent, const std::string& name)
    {
        GameObject& o = Rect(parent, name);
        auto& f = o.AddComponent<engine::InputField>();
        f.textComponent = &Rect(o, "Text").AddComponent<engine::Text>();
        return f;
    }
    // Builds a key and, for a key with accents, a popup of further keys below it. The inner calls
    // pass an empty accents list, so the recursion ends after one level. For EN_Key_e with one
    // accent the result is EN_Key_e/Accents/EN_Key_e_0.
    GameObject& Key(GameObject& layout, const KeyDef& def)
    {
        GameObject& key = Rect(layout, def.name);
        key.AddComponent<engine::Image>();
        key.AddComponent<engine::Button>();
        if (!def.types.empty())
            Rect(key, "Text").AddComponent<engine::Text>().text = def.types;
        if (!def.accents.empty())
        {
            GameObject& popup = Rect(key, "Accents");
            for (std::size_t i = 0; i < def.accents.size(); ++i)
                Key(popup, {def.name + "_" + std::to_string(i), def.accents[i], {}});
            // Popups start hidden; a long hold is what shows them.
            popup.SetActive(false);
            keyboard->specialLetters.emplace_back(&popup);
        }
        return key;
    }
    // Keys "<lang>_Key_a", "<lang>_Key_e" (with accents), then "Key_Shift" and the language key.
    GameObject& Layout(GameObject& panel, const std::string& name, const std::string& lang,
                       const std::vector<std::string>& letters, const std::vector<std::string>& accents)
    {
        GameObject& layout = Rect(panel, name);
        Key(layout, {lang + "_Key_a", letters[0], {}});
        Key(layout, {lang + "_Key_e", letters[1], accents});
        // An empty text gives a key without a Text child, which is how the shift and language keys
        // are told from keys that type.
        Key(layout, {"Key_Shift", "", {}});
        Key(layout, {lang == "EN" ? "Key_ToFR" : "Key_ToENG", "", {}});
        return layout;
    }

    // Gives null when nothing is selected, so callers that read the name rely on a focus having
    // been set before.
    GameObject* Focused() { return engine::EventSystem::Current(Game())->CurrentSelectedGameObject(); }
    void FocusKey(GameObject* layout, const std::string& name)
    {
        engine::EventSystem::Current(Game())->SetSelectedGameObject(layout->FindChild(name));
    }
    // Holds the pad's south button for about that long (whole frames), then lets go.
    void HoldSouth(float seconds)
    {
        Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, true);
        StepSeconds(seconds);
        // The release gets a frame of its own. Injected in the same frame as the press, the pair
        // would count as no tap at all, as WhatTypesNothing shows.
        Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, false);
        Step();
    }
    void SetLanguage(std::string language)
    {
        game::GameConfigurationManager::Of(Game()).data_Langage = std::move(language);
    }
    // Reads the fixture's own NameField, even while the keyboard is writing to another field.
    const std::string& Typed() { return field->GetText(); }

    game::CheckControllerType* tracker = nullptr;
    engine::InputField* field = nullptr;
    engine::Button* screenButton = nullptr;
    KeyboardScript* keyboard = nullptr;
};

TEST_F(KeyboardFixture, TapTypesTheFocusedKeyAtTheCaret)
{
    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    // Showing a layout also moves the focus to its first key, so no FocusKey call is needed before
    // the tap.
    ASSERT_EQ(Focused()->Name(), "EN_Key_a");
    // Half a second still counts as a tap; the accent test holds for 1.2 seconds to get the other
    // behaviour.
    HoldSouth(0.5f);
    EXPECT_EQ(Typed(), "a");
    EXPECT_EQ(keyboard->lastCaretPosition, 1);
    EXPECT_EQ(field->CaretPosition(), 1);
    // The mirror inside the panel has to follow both the text and the caret of the real field.
    EXPECT_EQ(keyboard->textCopy->GetText(), "a");
    EXPECT_EQ(keyboard->textCopy->CaretPosition(), 1);
    HoldSouth(0.2f);
    HoldSouth(0.2f);
    // The counter shows letters typed over the field's limit: one from the first tap and two more
    // here, out of 20.
    EXPECT_EQ(keyboard->textNumber->text, "3/20");
}

TEST_F(KeyboardFixture, LongHoldOpensTheAccentsAndTypesTheChosenOne)
{
    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    FocusKey(keyboard->EngLayoutMin.Get(), "EN_Key_e");
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, true);
    StepSeconds(1.2f);
    // The popup opens while the button is still down, and the focus moves to its first accent.
    // Nothing is typed yet, because the choice is made by the release.
    ASSERT_TRUE(keyboard->specialLettersDisplayed);
    EXPECT_TRUE(keyboard->EngLayoutMin->FindChild("EN_Key_e/Accents")->ActiveSelf());
    EXPECT_EQ(Focused()->Name(), "EN_Key_e_0");
    EXPECT_EQ(Typed(), "");
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, false);
    Step();
    EXPECT_EQ(Typed(), "\xC3\xA9");
    // The accent takes two bytes but moves the caret by one and counts as 1/20: positions and
    // limits are in letters.
    EXPECT_EQ(keyboard->lastCaretPosition, 1);
    EXPECT_EQ(keyboard->textNumber->text, "1/20");
    // Typing an accent must close the popups of the whole keyboard, not just hide the one that was
    // used.
    for (const auto& popup : keyboard->specialLetters)
        EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_EQ(Focused()->Name(), "EN_Key_e"); // back on the base key

    keyboard->BackSpace(); // the whole letter, not one of its bytes
    EXPECT_EQ(Typed(), "");
}

TEST_F(KeyboardFixture, FieldsWithoutAccentsTypeTheHeldLetterAtOnce)
{
    // An e-mail field takes no accents, so the same key and the same 1.2 second hold have to
    // behave differently from the test above.
    field->SetContentType(engine::InputContentType::EmailAddress);
    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    FocusKey(keyboard->EngLayoutMin.Get(), "EN_Key_e");
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, true);
    StepSeconds(1.2f);
    // The letter is there before the button is released. The check after the release makes sure it
    // is not typed a second time.
    EXPECT_EQ(Typed(), "e");
    EXPECT_FALSE(keyboard->specialLettersDisplayed);
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, false);
    Step();
    EXPECT_EQ(Typed(), "e");
}

TEST_F(KeyboardFixture, WhatTypesNothing)
{
    // One keyboard is used for the whole sequence. Since each step must leave the field empty, a
    // letter typed by an earlier step would also fail the later checks.
    keyboard->ShowLayout(keyboard->SymbLayout.Get());
    HoldSouth(1.2f); // a long press on a key that is no letter
    EXPECT_EQ(Typed(), "");

    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, true); // a tap within one frame
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, false);
    Step(2);
    EXPECT_EQ(Typed(), "");

    TapKey(engine::Key::R); // the real keyboard's R is the same action
    EXPECT_EQ(Typed(), "");

    // The layout is still open here; what stops the typing is that the selected object is a button
    // outside the panel.
    engine::EventSystem::Current(Game())->SetSelectedGameObject(&screenButton->GetObject());
    HoldSouth(0.3f); // the focus left the keyboard
    EXPECT_EQ(Typed(), "");

    FocusKey(keyboard->EngLayoutMin.Get(), "Key_Shift"); // a key without text
    HoldSouth(0.3f);
    EXPECT_EQ(Typed(), "");
}

TEST_F(KeyboardFixture, UpperCaseLastsOneLetter)
{
    keyboard->ShowLayout(keyboard->EngLayoutMaj.Get());
    HoldSouth(0.3f);
    EXPECT_EQ(Typed(), "A");
    EXPECT_FALSE(keyboard->EngLayoutMaj->ActiveSelf());
    EXPECT_TRUE(keyboard->EngLayoutMin->ActiveSelf());
    // The switch to lower case keeps the player's place: the focus goes to the key of the same
    // name in the new layout. Comparing objects instead of names matters, as both layouts have an
    // EN_Key_a.
    EXPECT_EQ(Focused(), keyboard->EngLayoutMin->FindChild("EN_Key_a"));
    EXPECT_EQ(keyboard->currentLayout.Get(), keyboard->EngLayoutMin.Get());

    keyboard->ShiftLayout(); // and back up, on the same key
    EXPECT_TRUE(keyboard->EngLayoutMaj->ActiveSelf());
    EXPECT_EQ(Focused(), keyboard->EngLayoutMaj->FindChild("EN_Key_a"));
}

TEST_F(KeyboardFixture, CaretMovesInsertAndBackspaceRemovesTheLast)
{
    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    HoldSouth(0.2f);
    FocusKey(keyboard->EngLayoutMin.Get(), "EN_Key_e");
    HoldSouth(0.2f);
    HoldSouth(0.2f);
    ASSERT_EQ(Typed(), "aee");
    // Two moves back from the end of "aee" take the caret from 3 to 1, between the first and
    // second letter.
    keyboard->ShiftCaretPosition("Previous");
    keyboard->ShiftCaretPosition("Previous");
    EXPECT_EQ(field->CaretPosition(), 1);
    FocusKey(keyboard->EngLayoutMin.Get(), "EN_Key_a");
    HoldSouth(0.2f);
    // The new "a" goes in at position 1, giving "aaee", and the caret steps past it to 2.
    EXPECT_EQ(Typed(), "aaee");
    EXPECT_EQ(keyboard->lastCaretPosition, 2);
    // Erasing takes the last letter of the text, not the one before the caret. With the caret at
    // 2, "aaee" becomes "aae", and the caret jumps to the new end, 3.
    keyboard->BackSpace();
    EXPECT_EQ(Typed(), "aae");
    EXPECT_EQ(keyboard->lastCaretPosition, 3);
    EXPECT_EQ(keyboard->textCopy->CaretPosition(), 3);

    // Six moves are more than the three letters allow in either direction, so these loops check
    // that the caret stops at 3 and at 0.
    for (int i = 0; i < 6; ++i)
        keyboard->ShiftCaretPosition("Next");
    EXPECT_EQ(keyboard->lastCaretPosition, 3);
    for (int i = 0; i < 6; ++i)
        keyboard->ShiftCaretPosition("Previous");
    EXPECT_EQ(keyboard->lastCaretPosition, 0);
    field->SetText("");
    keyboard->BackSpace(); // nothing to erase
    EXPECT_EQ(Typed(), "");
}

TEST_F(KeyboardFixture, CaretComesBackInsideAnEditedTextAndTheLimitHolds)
{
    keyboard->ShowLayout(keyboard->EngLayoutMin.Get());
    HoldSouth(0.2f);
    HoldSouth(0.2f);
    ASSERT_EQ(keyboard->lastCaretPosition, 2);
    // The remembered caret is still 2 while the text is now empty. The next letter must be placed
    // within the text, at 0, which leaves the caret at 1.
    field->SetText(""); // the screen cleared the field
    HoldSouth(0.2f);
    EXPECT_EQ(Typed(), "a");
    EXPECT_EQ(keyboard->lastCaretPosition, 1);

    // One letter is already present, so two of the four taps fit under the limit of 3. The other
    // two must change neither the text nor the caret.
    field->characterLimit = 3;
    for (int i = 0; i < 4; ++i)
        HoldSouth(0.2f);
    EXPECT_EQ(Typed(), "aaa");
    EXPECT_EQ(keyboard->textNumber->text, "3/3");
    EXPECT_EQ(keyboard->lastCaretPosition, 3);
}

TEST_F(KeyboardFixture, LayoutFollowsTheLanguageAndTheField)
{
    struct Case
    {
        const char* language;
        engine::InputContentType type;
        const char* shown; // empty: none
    };
    // A standard field opens in upper case and an e-mail field in lower case. French is recognised
    // as "French" and as "fr", while a language without a layout opens none.
    const Case cases[] = {{"English", engine::InputContentType::Standard, "English_Maj"},
                          {"English", engine::InputContentType::EmailAddress, "English_Min"},
                          {"French", engine::InputContentType::Standard, "French_Maj"},
                          {"fr", engine::InputContentType::EmailAddress, "French_Min"},
                          {"Spanish", engine::InputContentType::Standard, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        SetLanguage(c.language);
        field->SetContentType(c.type);
        field->SetText("ab");
        keyboard->ActivateLayout();
        std::string shown;
        // Letter layouts are recognised by their Key_Shift child, which the symbols, the mirror
        // and the counter lack. Names are joined together, so two layouts open at once would give
        // a string that matches no case.
        for (GameObject* layout : keyboard->GetObject().Children())
            if (layout->ActiveSelf() && layout->FindChild("Key_Shift"))
                shown += layout->Name();
        EXPECT_EQ(shown, c.shown);
        // The caret goes to the end of "ab" in every case, even for the language that shows no
        // layout.
        EXPECT_EQ(keyboard->lastCaretPosition, 2);
        keyboard->CloseAllLayouts();
    }
}

TEST_F(KeyboardFixture, SymbolsAndBackToTheLetters)
{
    keyboard->ShowLayout(keyboard->FrLayoutMin.Get());
    keyboard->ShowLayout(keyboard->SymbLayout.Get());
    EXPECT_EQ(Focused()->Name(), "Key_1");
    // Symbols do not replace the current layout. It still points to the French letters, and that
    // is how ToLetters finds its way back.
    EXPECT_EQ(keyboard->currentLayout.Get(), keyboard->FrLayoutMin.Get());
    keyboard->ToLetters();
    EXPECT_TRUE(keyboard->FrLayoutMin->ActiveSelf());
    EXPECT_FALSE(keyboard->SymbLayout->ActiveSelf());
    EXPECT_EQ(Focused()->Name(), "FR_Key_a");
}

TEST_F(KeyboardFixture, OpensOnTheScreensFieldAndClosesBackToIt)
{
    SetLanguage("English");
    GameObject& chat = Rect(*GetScene().FindWithTag("Canvas"), "ChatField");
    auto& chatField = chat.AddComponent<engine::InputField>();
    chatField.SetText("hi");
    chatField.characterLimit = 40;
    // The object passed in decides the target: its input field takes the place of NameField, and
    // its text "hi" is copied to the mirror at once.
    keyboard->DisplayOnScreenKeyboard("Activate", &chat);
    EXPECT_EQ(keyboard->TextField.Get(), &chatField);
    EXPECT_TRUE(keyboard->EngLayoutMaj->ActiveSelf());
    EXPECT_EQ(keyboard->textCopy->GetText(), "hi");
    HoldSouth(0.2f);
    // The caret opened at the end of "hi" and the layout in upper case, hence "hiA". NameField
    // staying empty proves that the old target is no longer written to.
    EXPECT_EQ(chatField.GetText(), "hiA");
    EXPECT_EQ(Typed(), "");

    // No object is passed for closing, so the focus has to return to the field remembered from the
    // opening. The tracker must name the same object, or its record would disagree with the real
    // selection.
    keyboard->DisplayOnScreenKeyboard("Deactivate", nullptr);
    Step();
    EXPECT_EQ(Focused(), &chat);
    EXPECT_EQ(tracker->lastSelectedObject.Get(), &chat);
    EXPECT_EQ(GetScene().Find("VirtualKeyboard"), nullptr);
}

TEST_F(KeyboardFixture, DraggedPanelFollowsThePointerAndStaysOnScreen)
{
    auto* rect = keyboard->GetComponent<engine::RectTransform>();
    auto* drag = keyboard->GetComponent<game::KeyboardDragHandler>();
    // The event is handed straight to the handler, so no pointer device or hit on the panel is
    // involved.
    engine::UiEventData data;
    data.type = engine::UiEventType::Drag;
    data.position = {200.0f, 100.0f};
    drag->OnUiEvent(data);
    const engine::Vec2 centre = rect->ScreenCenter();
    EXPECT_NEAR(centre.x, 200.0f, 0.01f);
    EXPECT_NEAR(centre.y, 100.0f, 0.01f);
    // Far outside on both axes. The centre is held at x 0 and y 720, so the limit applies to the
    // panel's centre and its border may pass the edge.
    data.position = {-500.0f, 5000.0f};
    drag->OnUiEvent(data);
    const engine::Vec2 kept = rect->ScreenCenter();
    EXPECT_NEAR(kept.x, 0.0f, 0.01f);
    EXPECT_NEAR(kept.y, 720.0f, 0.01f);
}

} // namespace

/*
 * Turns the focused on-screen key into text in an input field, driven by one button whose hold
 * time chooses between a letter and its accents. A press starts a timer that OnUpdate advances;
 * the release, or the timer reaching HOLD_FOR_ACCENTS, leads to AddLetter, which types at the
 * remembered caret and refreshes the mirror field and the counter. The event system's focus
 * decides what is typed, so latestLetter remembers the key to return to, and currentLayout the
 * letters to return to from the symbols. TextField has to be set first, as DisplayOnScreenKeyboard
 * does, since no text is typed without it.
 */
#include "input/KeyboardScript.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/services/Localisation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr const char* FR_KEY = "FR_Key";
constexpr const char* EN_KEY = "EN_Key";
constexpr std::string_view KEYBOARD_CONTROL = "<Keyboard>";

// A handle that yields no object counts as hidden, so a layout the scene lacks falls through to
// the next test in ShiftLayout.
bool Shown(const engine::Handle<engine::GameObject>& layout)
{
    const engine::GameObject* o = layout.Get();
    return o && o->ActiveSelf();
}

void SetShown(const engine::Handle<engine::GameObject>& layout, bool shown)
{
    if (engine::GameObject* o = layout.Get())
        o->SetActive(shown);
}

// What a key types: the first text on it or under it (an accent popup sits after the label).
const engine::Text* KeyLabel(const engine::GameObject& key)
{
    return key.GetComponentInChildren<engine::Text>();
}

// Caret positions and counts share this unit: "été" is 3 here, though it takes 5 bytes in UTF-8.
int CodePoints(const engine::InputField& field)
{
    return field.CodePointCount();
}

} // namespace

void KeyboardScript::OnUpdate(float /*dt*/)
{
    // Real time: a paused game (time scale 0) must not freeze typing.
    const float dt = GetTime().unscaledDeltaTime;
    if (inputLetter)
    {
        holdTimer += dt;
        // Without the second test the popup would be reopened each frame, throwing the focus back
        // to its first accent. With frames of 0.25 s the call comes on the fourth frame after the
        // press.
        if (holdTimer >= HOLD_FOR_ACCENTS && !specialLettersDisplayed)
            SpecialLetters("Display");
    }
    const auto& controls = InputManagerListener::Of(Instance()).varnholtCtrl;
    // The timer above runs before this exit, so a hold begun by another caller of HoldLetter still
    // reaches its accents without controls.
    if (!controls)
        return;
    const engine::InputAction& reload = controls->Gameplay().Reload();
    // Only the pad types: the same action on the physical R key belongs to the real keyboard.
    if (reload.WasPressedThisFrame() && !reload.ActiveControl().empty() &&
        !reload.ActiveControl().starts_with(KEYBOARD_CONTROL))
    {
        padHold_ = true;
        HoldLetter("Hold");
    }
    // padHold_ ties the release to a press that passed the test above: letting go of the physical
    // R key must not end a hold it did not start.
    if (reload.WasReleasedThisFrame() && padHold_)
    {
        padHold_ = false;
        HoldLetter("Release");
    }
}

void KeyboardScript::DisplayOnScreenKeyboard(const std::string& state, engine::GameObject* inputField)
{
    if (state == "Activate")
    {
        // An object that is null or has no InputField leaves the earlier TextField in place.
        if (engine::InputField* field = inputField ? inputField->GetComponent<engine::InputField>() : nullptr)
            TextField = field;
        Mirror();
        ActivateLayout();
    }
    else if (state == "Deactivate")
        DestroyKeyboard();
}

void KeyboardScript::DestroyKeyboard()
{
    // Closing comes first, so the focus is handed on while the keyboard still exists.
    OnClose();
    if (!GetObject().IsDestroyed())
        GetScene().Destroy(GetObject());
}

void KeyboardScript::ActivateLayout()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // value_or evaluates its argument either way, so the localisation service is asked even when
    // the configuration holds a language.
    const std::string language = config.data_Langage.value_or(Instance().Service<engine::Localisation>().Language());
    const engine::InputField* field = TextField.Get();
    // An email field starts in lower case; others start in upper case, which AddLetter drops after
    // one letter. An unknown language switches no layout, but the caret is still set below.
    const bool email = field && field->ContentType() == engine::InputContentType::EmailAddress;
    // The settings may hold the language's name or its code.
    if (language == "English" || language == "en")
        ShowLayout(email ? EngLayoutMin.Get() : EngLayoutMaj.Get());
    else if (language == "French" || language == "fr")
        ShowLayout(email ? FrLayoutMin.Get() : FrLayoutMaj.Get());
    if (engine::InputField* f = TextField.Get())
    {
        // Typing resumes at the end of the existing text. textCount is set before
        // GetCharacterCount, which prints it rather than measuring the field.
        lastCaretPosition = CodePoints(*f);
        f->SetCaretPosition(lastCaretPosition);
        textCount = lastCaretPosition;
        GetCharacterCount(f);
    }
}

void KeyboardScript::ShowLayout(engine::GameObject* layout)
{
    CloseAllLayouts();
    if (!layout)
        return;
    layout->SetActive(true);
    engine::GameObject* first = layout->Child(0);
    Focus(first);
    // Symbols are not recorded as the current layout, so ToLetters can bring back the letters in
    // the case they had.
    if (layout != SymbLayout.Get())
    {
        currentLayout = layout;
        latestLetter = first;
    }
}

void KeyboardScript::ToLetters()
{
    CloseAllLayouts();
    engine::GameObject* layout = currentLayout.Get();
    if (!layout)
        return;
    layout->SetActive(true);
    Focus(layout->Child(0));
    latestLetter = layout->Child(0);
}

void KeyboardScript::ShiftLayout()
{
    // The focus is read before a layout is hidden, since the key's name finds its counterpart in
    // the other case. With the symbols showing, no test matches and nothing changes.
    engine::GameObject* key = Focused();
    if (Shown(EngLayoutMaj))
        ShiftToMin(EngLayoutMin.Get(), EngLayoutMaj.Get(), key);
    else if (Shown(FrLayoutMaj))
        ShiftToMin(FrLayoutMin.Get(), FrLayoutMaj.Get(), key);
    else if (Shown(EngLayoutMin))
        ShiftToMaj(EngLayoutMin.Get(), EngLayoutMaj.Get(), key);
    else if (Shown(FrLayoutMin))
        ShiftToMaj(FrLayoutMin.Get(), FrLayoutMaj.Get(), key);
}

namespace
{
// Shows `to` in place of `from`, focused on the key of the same name (else its first key).
engine::GameObject* SwitchCase(engine::GameObject* from, engine::GameObject* to, const engine::GameObject* key)
{
    if (!from || !to)
        return nullptr;
    from->SetActive(false);
    to->SetActive(true);
    if (key)
        for (engine::GameObject* candidate : to->Children())
            if (candidate->Name() == key->Name())
                return candidate;
    return to->Child(0);
}
} // namespace

// latestLetter moves along with the focus; otherwise AddLetter would give the focus back to a key
// of the hidden upper-case layout.
void KeyboardScript::ShiftToMin(engine::GameObject* minLayout, engine::GameObject* majLayout,
                                engine::GameObject* objectToSelect)
{
    engine::GameObject* key = SwitchCase(majLayout, minLayout, objectToSelect);
    if (!minLayout)
        return;
    Focus(key);
    latestLetter = key;
    currentLayout = minLayout;
}

void KeyboardScript::ShiftToMaj(engine::GameObject* minLayout, engine::GameObject* majLayout,
                                engine::GameObject* objectToSelect)
{
    engine::GameObject* key = SwitchCase(minLayout, majLayout, objectToSelect);
    if (!majLayout)
        return;
    Focus(key);
    latestLetter = key;
    currentLayout = majLayout;
}

void KeyboardScript::CloseAllLayouts()
{
    for (const auto* layout : {&FrLayoutMin, &FrLayoutMaj, &EngLayoutMin, &EngLayoutMaj, &SymbLayout})
        SetShown(*layout, false);
}

void KeyboardScript::OnClose()
{
    CloseAllLayouts();
    engine::GameObject* fieldObject = TextField ? &TextField->GetObject() : nullptr;
    // The tracker gets the same object as the focus, so it does not keep pointing at a key of the
    // closed keyboard.
    if (CheckControllerType* tracker = CheckControllerType::OnCanvas(GetScene()))
        tracker->lastSelectedObject = fieldObject;
    Focus(fieldObject);
}

// The release decides by hold time: 0.3 s types the focused key, 1.2 s with a popup open types the
// focused accent, and 0.01 s or less types nothing.
void KeyboardScript::HoldLetter(const std::string& state)
{
    if (state == "Hold")
    {
        inputLetter = true;
        return;
    }
    if (state != "Release")
        return;
    inputLetter = false;
    if (holdTimer > SHORTEST_TAP && holdTimer < HOLD_FOR_ACCENTS)
        AddLetter(false);
    else if (holdTimer >= HOLD_FOR_ACCENTS && specialLettersDisplayed)
    {
        // The accent is typed while its popup still has the focus. AddLetter then returns the
        // focus to the letter, and the popup is hidden after that.
        AddLetter(true);
        SpecialLetters("Hide");
    }
    holdTimer = 0.0f;
}

void KeyboardScript::SpecialLetters(const std::string& state)
{
    latestLetter = Focused();
    engine::GameObject* key = latestLetter.Get();
    if (state == "Display" && key && IsKey(key) &&
        (key->Name().find(FR_KEY) != std::string::npos || key->Name().find(EN_KEY) != std::string::npos))
    {
        const engine::InputField* field = TextField.Get();
        if (field && field->ContentType() == engine::InputContentType::Standard)
        {
            specialLettersDisplayed = true;
            if (!KeyLabel(*key))
                return;
            // The second child is the accent popup; a letter with fewer children falls through to
            // plain typing.
            if (key->ChildCount() >= 2)
            {
                engine::GameObject* popup = key->Child(1);
                popup->SetActive(true);
                Focus(popup->Child(0));
                return;
            }
        }
        // No accents here (or a field that takes none): the held letter is typed at once.
        holdTimer = 0.0f;
        // With the hold ended and the timer at zero, the later release matches neither branch of
        // HoldLetter, so the letter is not typed twice.
        inputLetter = false;
        specialLettersDisplayed = false;
        AddLetter(false);
    }
    else if (state == "Hide")
    {
        specialLettersDisplayed = false;
        // Hides by list, not by the open key: a popup missing from specialLetters would stay
        // visible.
        for (const engine::Handle<engine::GameObject>& popup : specialLetters)
            SetShown(popup, false);
    }
}

void KeyboardScript::AddLetter(bool special)
{
    engine::GameObject* key = Focused();
    engine::InputField* field = TextField.Get();
    // Only the keyboard's own keys type: a screen button that kept the focus is no letter.
    if (key && field && IsKey(key))
        if (const engine::Text* label = KeyLabel(*key))
        {
            // The screen may have changed the text meanwhile: the caret is brought back inside it.
            lastCaretPosition = std::clamp(lastCaretPosition, 0, CodePoints(*field));
            field->SetCaretPosition(lastCaretPosition);
            field->TypeText(label->PlainText()); // by code point, within the field's limit
            // The caret is read back rather than counted up, since a field at its limit may not
            // take the whole text.
            lastCaretPosition = field->CaretPosition();
            textCount = CodePoints(*field);
            Mirror();
            GetCharacterCount(field);
            if (!special)
                latestLetter = key;
        }
    // Upper case lasts one letter.
    if (Shown(EngLayoutMaj))
        ShiftToMin(EngLayoutMin.Get(), EngLayoutMaj.Get(), latestLetter.Get());
    else if (Shown(FrLayoutMaj))
        ShiftToMin(FrLayoutMin.Get(), FrLayoutMaj.Get(), latestLetter.Get());
    Focus(latestLetter.Get());
}

void KeyboardScript::BackSpace()
{
    engine::InputField* field = TextField.Get();
    if (!field || field->GetText().empty())
        return;
    const std::string& text = field->GetText();
    // The cut falls between code points: "né" has length 2, code point 1 starts at byte 1, and "n"
    // remains. Dropping a single byte would leave half of the é.
    const std::size_t last = engine::utf8::ByteOffset(text, engine::utf8::Length(text) - 1);
    field->SetText(text.substr(0, last));
    lastCaretPosition = CodePoints(*field);
    field->SetCaretPosition(lastCaretPosition);
    textCount = lastCaretPosition;
    Mirror();
    GetCharacterCount(field);
}

void KeyboardScript::ShiftCaretPosition(const std::string& state)
{
    engine::InputField* field = TextField.Get();
    const int length = field ? CodePoints(*field) : 0;
    // Clamping precedes the step: if the text shrank from 8 to 5 code points, a caret at 8 becomes
    // 5 and "Previous" gives 4. Without a field the caret ends at 0.
    lastCaretPosition = std::clamp(lastCaretPosition, 0, length);
    if (state == "Previous" && length > 0 && lastCaretPosition > 0)
        --lastCaretPosition;
    else if (state == "Next" && lastCaretPosition < length)
        ++lastCaretPosition;
    if (field)
        field->SetCaretPosition(lastCaretPosition);
    if (engine::InputField* mirror = textCopy.Get())
        mirror->SetCaretPosition(lastCaretPosition);
}

void KeyboardScript::GetCharacterCount(engine::InputField* field)
{
    engine::Text* counter = textNumber.Get();
    if (!counter || !field)
        return;
    // Relies on the caller having updated textCount: 5 code points and a limit of 20 give "5/20".
    counter->text = std::to_string(textCount) + "/" + std::to_string(field->characterLimit);
}

void KeyboardScript::SetInputCaret()
{
    // Fields take typed text without the focus, so only the focus goes back to the keys.
    Focus(latestLetter.Get());
}

engine::GameObject* KeyboardScript::Focused() const
{
    const engine::EventSystem* events = engine::EventSystem::Current(Instance());
    return events ? events->CurrentSelectedGameObject() : nullptr;
}

void KeyboardScript::Focus(engine::GameObject* object)
{
    GameGenericMethods::SelectGameObject(object);
}

bool KeyboardScript::IsKey(const engine::GameObject* object) const
{
    return object && object->IsChildOf(GetObject());
}

void KeyboardScript::Mirror()
{
    engine::InputField* mirror = textCopy.Get();
    const engine::InputField* field = TextField.Get();
    if (!mirror || !field || mirror == field)
        return;
    // Set without notification, so listeners on the copy do not react to text typed elsewhere. The
    // caret follows the text because it refers to the new content.
    mirror->SetTextWithoutNotify(field->GetText());
    mirror->SetCaretPosition(lastCaretPosition);
}

} // namespace game

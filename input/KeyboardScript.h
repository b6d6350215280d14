#pragma once
// The on-screen keyboard for typing with a pad: five key layouts (English and French in both
// cases, symbols), accents on a held letter, a caret, a mirror field and a character count.
// The pad's south button types the focused key; the owning screen maps the other buttons.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class InputField;
class Text;
} // namespace engine

namespace game
{

class CheckControllerType;

class KeyboardScript final : public engine::Component
{
public:
    static constexpr float HOLD_FOR_ACCENTS = 1.0f; // real seconds
    static constexpr float SHORTEST_TAP = 0.01f;

    // Reads the typing button (the pad's south button, through Reload) each frame.
    void OnUpdate(float dt) override;

    // "Activate" with the screen's field types into that field and shows the layout of the
    // player's language; "Deactivate" closes the keyboard (then DestroyKeyboard).
    void DisplayOnScreenKeyboard(const std::string& state, engine::GameObject* inputField);
    // Hands the focus back to the field and removes the keyboard at the end of the frame.
    void DestroyKeyboard();
    void ActivateLayout();
    void ShowLayout(engine::GameObject* layout);
    void ToLetters();
    void ShiftLayout();
    void ShiftToMin(engine::GameObject* minLayout, engine::GameObject* majLayout, engine::GameObject* objectToSelect);
    void ShiftToMaj(engine::GameObject* minLayout, engine::GameObject* majLayout, engine::GameObject* objectToSelect);
    void CloseAllLayouts();
    void OnClose();
    // "Hold" or "Release" of the typing button.
    void HoldLetter(const std::string& state);
    // "Display" or "Hide" the accents of the focused letter.
    void SpecialLetters(const std::string& state);
    // Types the focused key at the caret; special: the key is an accent of a popup.
    void AddLetter(bool special);
    // Erases the text's last character, wherever the caret is, and puts the caret at the end.
    void BackSpace();
    // "Previous" or "Next"; the caret stays within the text.
    void ShiftCaretPosition(const std::string& state);
    void GetCharacterCount(engine::InputField* field);
    void SetInputCaret();

    engine::Handle<engine::InputField> TextField;
    engine::Handle<engine::InputField> textCopy;
    int textCount = 0;
    engine::Handle<engine::Text> textNumber;
    engine::Handle<engine::GameObject> FrLayoutMin;
    engine::Handle<engine::GameObject> FrLayoutMaj;
    engine::Handle<engine::GameObject> EngLayoutMin;
    engine::Handle<engine::GameObject> EngLayoutMaj;
    engine::Handle<engine::GameObject> SymbLayout;
    engine::Handle<engine::GameObject> currentLayout;
    engine::Handle<engine::GameObject> latestLetter;
    int lastCaretPosition = 0; // in code points
    engine::Handle<CheckControllerType> controlType;
    std::vector<engine::Handle<engine::GameObject>> specialLetters;
    bool inputLetter = false;
    bool specialLettersDisplayed = false;
    float holdTimer = 0.0f; // real seconds

private:
    engine::GameObject* Focused() const;
    void Focus(engine::GameObject* object);
    bool IsKey(const engine::GameObject* object) const;
    void Mirror();

    bool padHold_ = false;
};

} // namespace game

#pragma once
// A one-line text entry (e-mail, password, pseudo, chat, codes). Text is UTF-8; the caret, the
// character limit and every edit count code points.
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiInput.h"

#include <string>
#include <string_view>

namespace engine
{

class Graphic;
class Text;

enum class InputContentType
{
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
};

enum class InputType
{
    Standard,
    AutoCorrect,
    Password // shown masked
};

class InputField final : public Selectable
{
public:
    void OnEnable() override;
    void OnDisable() override;
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    const std::string& GetText() const { return text_; }
    // Replaces the text (malformed UTF-8 dropped with a warning, cut to the limit), puts the
    // caret at the end and raises onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // Focus: while focused the field takes typed text and edit keys from the event system.
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing and raises onEndEdit (no-op when not focused).
    void DeactivateInputField();

    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int codePoint);
    // Inserts at the caret, keeping only what the content type accepts and what fits under the
    // limit. Works without focus too (the on-screen keyboard types this way). Read-only fields
    // take nothing.
    void TypeText(std::string_view utf8);
    void ApplyEditKey(UiEditKey key);
    // One frame of keyboard input while focused: typed text, then edit keys.
    void ProcessInput(const UiInput& input);

    // What the label shows: the text, or one mask character per code point when a password.
    std::string DisplayText() const;
    // Rewrites the label and shows the placeholder when there is no text.
    void ForceLabelUpdate();

    InputContentType ContentType() const { return contentType_; }
    // Also sets inputType: Password for Password and Pin, Standard otherwise.
    void SetContentType(InputContentType type);
    int CodePointCount() const;

    InputType inputType = InputType::Standard; // switch to Standard to reveal a password
    int characterLimit = 0;                    // code points; 0 is no limit
    char32_t asteriskChar = U'*';
    bool readOnly = false;
    bool wasCanceled = false;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

private:
    bool Accepts(char32_t c, std::size_t caretBytes) const;
    void Changed(bool notify);
    void ShowCaret();

    std::string text_;
    std::string textAtActivation_;
    int caret_ = 0;
    bool focused_ = false;
    InputContentType contentType_ = InputContentType::Standard;
};

} // namespace engine

/*
 * Edits one line of UTF-8 text and keeps the label, placeholder and caret in step with it. A
 * select, click or submit event starts the edit in ActivateInputField, and DeactivateInputField
 * ends it; in between, ProcessInput feeds in each frame's typed text and then its edit keys. The
 * caret counts code points while the string is indexed in bytes, so edits convert through
 * utf8::ByteOffset. Typing, deleting and SetText report through Changed, which refreshes the label
 * before the listeners run.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine
{

namespace
{

constexpr const char* LOG_TAG = "ui";

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsEmailSymbol(char32_t c)
{
    return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
}

} // namespace

void InputField::OnEnable()
{
    Selectable::OnEnable();
    ForceLabelUpdate();
}

void InputField::OnDisable()
{
    // A field disabled in the middle of an edit still fires onEndEdit, before the base class does
    // its own part.
    DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::PointerClick || type == UiEventType::Submit || Selectable::HandlesUiEvent(type);
}

void InputField::OnUiEvent(const UiEventData& data)
{
    Selectable::OnUiEvent(data);
    switch (data.type)
    {
    case UiEventType::Select:
    case UiEventType::PointerClick:
    case UiEventType::Submit:
        if (IsInteractable())
            ActivateInputField();
        break;
    case UiEventType::Deselect:
        // Not tied to IsInteractable, so a field that stopped being interactable during an edit
        // can still be closed.
        DeactivateInputField();
        break;
    default:
        break;
    }
}

// Applies the length limit but not Accepts, so code can set text that typing would refuse, such as
// letters in a number field.
void InputField::SetText(std::string_view text)
{
    std::size_t dropped = 0;
    std::string clean = utf8::Sanitize(text, &dropped);
    if (dropped)
        Log::Warning(LOG_TAG, "input field '" + GetObject().Name() + "': dropped " + std::to_string(dropped) +
                                  " malformed UTF-8 byte(s)");
    if (characterLimit > 0)
        clean = std::string(utf8::Prefix(clean, static_cast<std::size_t>(characterLimit)));
    // Compared after cleaning and trimming: with a limit of 3, setting "abcd" over "abc" is no
    // change and notifies nobody.
    const bool changed = clean != text_;
    text_ = std::move(clean);
    caret_ = CodePointCount();
    if (changed)
        Changed(true);
    else
        ForceLabelUpdate();
}

void InputField::SetTextWithoutNotify(std::string_view text)
{
    std::string clean = utf8::Sanitize(text);
    if (characterLimit > 0)
        clean = std::string(utf8::Prefix(clean, static_cast<std::size_t>(characterLimit)));
    text_ = std::move(clean);
    caret_ = CodePointCount();
    ForceLabelUpdate();
}

void InputField::ActivateInputField()
{
    if (focused_ || !IsActiveAndEnabled())
        return;
    // Set before Select() below, whose Select event can come back through OnUiEvent; the check
    // above then returns at once instead of recursing.
    focused_ = true;
    wasCanceled = false;
    textAtActivation_ = text_;
    caret_ = CodePointCount();
    ShowCaret();
    if (!IsSelected())
        Select(); // the event system sends typed text to the selected field
}

void InputField::DeactivateInputField()
{
    if (!focused_)
        return;
    // Cleared before the listeners run, so one that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    ShowCaret();
    onEndEdit.Invoke(text_);
}

void InputField::SetCaretPosition(int codePoint)
{
    caret_ = std::clamp(codePoint, 0, CodePointCount());
    ShowCaret();
}

// Judges one typed code point against the text as it stands before insertion; caretBytes is the
// byte offset where it would go.
bool InputField::Accepts(char32_t c, std::size_t caretBytes) const
{
    if (c < 0x20 || c == 0x7F)
        return false; // control characters, line breaks included: the field is one line
    switch (contentType_)
    {
    case InputContentType::IntegerNumber:
        // A minus sign is taken only at the very start, and only if the text does not already
        // begin with one.
        return IsAsciiDigit(c) || (c == U'-' && caretBytes == 0 && !text_.starts_with('-'));
    case InputContentType::DecimalNumber:
        return IsAsciiDigit(c) || (c == U'-' && caretBytes == 0 && !text_.starts_with('-')) ||
               (c == U'.' && text_.find('.') == std::string::npos);
    case InputContentType::Pin:
        return IsAsciiDigit(c);
    case InputContentType::Alphanumeric:
        return IsAsciiDigit(c) || IsAsciiLetter(c);
    case InputContentType::Name:
        // Code points from 0x80 up all pass, so accented and non-Latin names can be typed; ASCII
        // is held to letters, space, apostrophe and hyphen.
        return !IsAsciiDigit(c) && (c >= 0x80 || IsAsciiLetter(c) || c == U' ' || c == U'\'' || c == U'-');
    case InputContentType::EmailAddress:
        // Must come before the symbol test, whose list also holds '@' and would let in a second
        // one.
        if (c == U'@')
            return text_.find('@') == std::string::npos;
        return IsAsciiDigit(c) || IsAsciiLetter(c) || IsEmailSymbol(c);
    default:
        return true;
    }
}

void InputField::TypeText(std::string_view utf8Text)
{
    if (readOnly || utf8Text.empty())
        return;
    std::size_t pos = 0;
    std::size_t bad = 0;
    bool changed = false;
    while (pos < utf8Text.size())
    {
        // The loop relies on Decode moving pos forward on malformed bytes too; otherwise the
        // continue below would never end.
        const std::optional<char32_t> c = utf8::Decode(utf8Text, pos);
        if (!c)
        {
            ++bad;
            continue;
        }
        // Checked for each code point, so a long paste fills the field up to the limit and the
        // rest is dropped.
        if (characterLimit > 0 && CodePointCount() >= characterLimit)
            break;
        // Worked out anew each round because the text grows. After "é" the caret is 1 but the byte
        // offset is 2.
        const std::size_t at = utf8::ByteOffset(text_, static_cast<std::size_t>(caret_));
        // A refused character is skipped and the rest goes on: "1a2" typed into a Pin field gives
        // "12".
        if (!Accepts(*c, at))
            continue;
        std::string encoded;
        utf8::Append(encoded, *c);
        text_.insert(at, encoded);
        ++caret_;
        changed = true;
    }
    if (bad)
        Log::Warning(LOG_TAG, "input field '" + GetObject().Name() + "': ignored " + std::to_string(bad) +
                                  " malformed UTF-8 byte(s) of typed text");
    // One notification covers the whole batch, however many characters went in.
    if (changed)
        Changed(true);
}

void InputField::ApplyEditKey(UiEditKey key)
{
    const int count = CodePointCount();
    switch (key)
    {
    case UiEditKey::Left:
        caret_ = std::max(0, caret_ - 1);
        break;
    case UiEditKey::Right:
        caret_ = std::min(count, caret_ + 1);
        break;
    case UiEditKey::Home:
        caret_ = 0;
        break;
    case UiEditKey::End:
        caret_ = count;
        break;
    case UiEditKey::Backspace:
        if (!readOnly && caret_ > 0)
        {
            // Removes a whole code point: in "aé" with the caret at 2, bytes 1 to 3 go.
            const std::size_t from = utf8::ByteOffset(text_, static_cast<std::size_t>(caret_ - 1));
            const std::size_t to = utf8::ByteOffset(text_, static_cast<std::size_t>(caret_));
            text_.erase(from, to - from);
            // Moved before Changed, so the label never gets a caret beyond the shortened text.
            --caret_;
            Changed(true);
        }
        break;
    case UiEditKey::Delete:
        if (!readOnly && caret_ < count)
        {
            const std::size_t from = utf8::ByteOffset(text_, static_cast<std::size_t>(caret_));
            const std::size_t to = utf8::ByteOffset(text_, static_cast<std::size_t>(caret_ + 1));
            text_.erase(from, to - from);
            Changed(true);
        }
        break;
    case UiEditKey::Enter:
        if (focused_)
        {
            // onEndEdit fires before onSubmit. Focus is already gone by then, so a submit listener
            // may activate the field again.
            DeactivateInputField();
            onSubmit.Invoke(text_);
        }
        break;
    case UiEditKey::Escape:
        if (focused_)
        {
            // Escape gives back the text the field had when editing began.
            wasCanceled = true;
            // wasCanceled is already true when the listeners run, so they can tell a cancel from a
            // normal end. Unchanged text skips onValueChanged, but onEndEdit still fires.
            if (text_ != textAtActivation_)
            {
                text_ = textAtActivation_;
                caret_ = CodePointCount();
                Changed(true);
            }
            DeactivateInputField();
        }
        break;
    }
    ShowCaret();
}

void InputField::ProcessInput(const UiInput& input)
{
    // Text goes in before the edit keys, whatever order they were pressed in: "ab" and a Backspace
    // in one frame leave "a". TypeText does not check focus itself, so that is up to the caller.
    TypeText(input.typedText);
    bool submitted = false;
    bool canceled = false;
    for (UiEditKey key : input.editKeys)
    {
        if (!focused_)
            break; // Enter or Escape ended the edit: later keys belong to navigation
        submitted = submitted || key == UiEditKey::Enter;
        canceled = canceled || key == UiEditKey::Escape;
        ApplyEditKey(key);
    }
    // One press can arrive both as an Enter key and as the submit action. The flag keeps it from
    // also ending an edit that a listener has just reopened; cancel works the same way.
    if (focused_ && input.submit && !submitted)
        ApplyEditKey(UiEditKey::Enter);
    if (focused_ && input.cancel && !canceled)
        ApplyEditKey(UiEditKey::Escape);
}

std::string InputField::DisplayText() const
{
    if (inputType != InputType::Password)
        return text_;
    std::string masked;
    // One mask character for each code point, so the caret index fits the masked text as well as
    // the real one.
    for (int i = 0; i < CodePointCount(); ++i)
        utf8::Append(masked, asteriskChar);
    return masked;
}

void InputField::ShowCaret()
{
    if (Text* label = textComponent.Get())
        label->caretIndex = focused_ && !readOnly ? caret_ : -1;
}

void InputField::ForceLabelUpdate()
{
    ShowCaret();
    if (Text* label = textComponent.Get())
    {
        label->text = DisplayText();
        label->richText = false; // typed '<' must show as typed
    }
    // Depends on the text and not on focus, so the placeholder stays until the first character
    // goes in.
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(text_.empty());
}

void InputField::SetContentType(InputContentType type)
{
    contentType_ = type;
    // Overwrites any inputType set before. Text already in the field is not checked against the
    // new type.
    inputType = (type == InputContentType::Password || type == InputContentType::Pin) ? InputType::Password
                                                                                      : InputType::Standard;
    ForceLabelUpdate();
}

int InputField::CodePointCount() const
{
    return static_cast<int>(utf8::Length(text_));
}

void InputField::Changed(bool notify)
{
    ForceLabelUpdate();
    if (notify)
        onValueChanged.Invoke(text_);
}

} // namespace engine

#pragma once
// A label of a UI element: string, size, nine-way alignment, colour, outline, and inline colour
// markup such as "<color=magenta>Gold</color>".
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct TextRun
{
    std::string text;
    Color color;
};

class Text final : public Graphic
{
public:
    // Adds screen-space text commands, one per colour run when the text has markup.
    void Draw(DrawList& list) override;

    // Splits marked-up text into runs. Knows <color=name> and <color=#RRGGBB[AA]> (nested,
    // closed by </color>); any other tag, or a malformed one, stays as literal text, and an
    // unclosed colour runs to the end.
    static std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
    // The text without colour tags (what a reader sees).
    std::string PlainText() const;

    std::string text;
    float fontSize = 14.0f; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool outline = false;
    Color outlineColor = Color::Black();
    // Code points before the edit caret drawn on the first line; -1 draws none (input fields set it).
    int caretIndex = -1;

private:
    // Where and how big the text is drawn this frame; empty when nothing would show.
    struct TextBox
    {
        float left, right, top, bottom; // screen pixels, y down
        float pixelSize, lineHeight;
        Vec2 fraction; // alignment within the box
        Color color;
    };
    std::optional<TextBox> Box() const;
    void DrawRuns(DrawList& list);
    void DrawCaret(DrawList& list);
};

} // namespace engine

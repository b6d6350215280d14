/*
 * Turns a string with optional colour tags into screen-space draw commands, plus a caret bar when
 * one is asked for. ParseRichText splits the string into coloured runs, and Box works out the
 * screen box, pixel size and final colour, or says that nothing shows. DrawRuns and DrawCaret each
 * start from Box and place their block with the same alignment formula, so the two must be changed
 * together or the caret drifts off the text.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Utf8.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cctype>
#include <charconv>

namespace engine
{

namespace
{

constexpr float LINE_HEIGHT = 1.2f; // of the font size
constexpr float CARET_WIDTH = 2.0f; // pixels

struct NamedColor
{
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 16> NAMED_COLORS{{
    {"black", Color::Rgba8(0, 0, 0)},
    {"blue", Color::Rgba8(0, 0, 255)},
    {"brown", Color::Rgba8(165, 42, 42)},
    {"cyan", Color::Rgba8(0, 255, 255)},
    {"gray", Color::Rgba8(128, 128, 128)},
    {"green", Color::Rgba8(0, 128, 0)},
    {"grey", Color::Rgba8(128, 128, 128)},
    {"lime", Color::Rgba8(0, 255, 0)},
    {"magenta", Color::Rgba8(255, 0, 255)},
    {"orange", Color::Rgba8(255, 165, 0)},
    {"purple", Color::Rgba8(128, 0, 128)},
    {"red", Color::Rgba8(255, 0, 0)},
    {"silver", Color::Rgba8(192, 192, 192)},
    {"white", Color::Rgba8(255, 255, 255)},
    {"yellow", Color::Rgba8(255, 255, 0)},
    {"olive", Color::Rgba8(128, 128, 0)},
}};

// Returns nothing for a value it cannot read, which makes ParseRichText leave the whole tag as
// text.
std::optional<Color> ParseColorValue(std::string_view v)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#')
    {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8)
            return std::nullopt;
        uint32_t value = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
        // The end check rejects partly read values: "12G456" stops at G and fails.
        if (ec != std::errc() || end != v.data() + v.size())
            return std::nullopt;
        // Six digits get an opaque alpha byte, so FF8000 becomes FF8000FF and one unpacking serves
        // both lengths.
        if (v.size() == 6)
            value = (value << 8) | 0xFF;
        return Color::Rgba8(static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                            static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    }
    std::string lower(v);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& n : NAMED_COLORS)
        if (n.name == lower)
            return n.color;
    return std::nullopt;
}

// Joining neighbours of equal colour keeps text with a stray '<' in one run, so DrawRuns can still
// use its single-command path.
void AppendRun(std::vector<TextRun>& runs, std::string_view text, Color color)
{
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

} // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color baseColor)
{
    std::vector<TextRun> runs;
    // The base colour stays at the bottom and is never popped, so back() is always valid. A
    // surplus closing tag fails the size test below and is kept as text.
    std::vector<Color> stack{baseColor};
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos)
        {
            AppendRun(runs, text.substr(pos), stack.back());
            break;
        }
        AppendRun(runs, text.substr(pos, open - pos), stack.back());
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos)
        {
            AppendRun(runs, text.substr(open), stack.back());
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        if (tag.starts_with("color="))
        {
            if (auto c = ParseColorValue(tag.substr(6)))
            {
                stack.push_back(*c);
                pos = close + 1;
                continue;
            }
        }
        else if (tag == "/color" && stack.size() > 1)
        {
            stack.pop_back();
            pos = close + 1;
            continue;
        }
        // Not ours: keep the '<' as text and look again after it.
        AppendRun(runs, text.substr(open, 1), stack.back());
        // Moves past the '<' only, not to the '>', so a real tag right behind it is still found.
        // In "<<color=red>x" the first '<' becomes text and the second opens the colour.
        pos = open + 1;
    }
    return runs;
}

std::string Text::PlainText() const
{
    if (!richText)
        return text;
    // The colour passed in only fills the runs; the joined text is the same whatever it is.
    std::string out;
    for (const TextRun& r : ParseRichText(text, color))
        out += r.text;
    return out;
}

void Text::Draw(DrawList& list)
{
    DrawRuns(list);
    // Separate from DrawRuns, which stops on an empty string, so an empty field can still show its
    // caret.
    if (caretIndex >= 0)
        DrawCaret(list);
}

std::optional<Text::TextBox> Text::Box() const
{
    const RectTransform* rect = Rect();
    if (!rect || !IsVisibleThroughClips())
        return std::nullopt;
    const Color drawn = DrawnColor();
    if (drawn.a <= 0.0f)
        return std::nullopt;
    const auto corners = rect->ScreenCorners(); // bl, tl, tr, br; screen y grows down
    const float scale = std::fabs(GetTransform().LossyScale().y);
    // A zero scale counts as 1, and a mirrored one counts by its size. Font size 14 at scale 2
    // gives 28 pixels and a line height of 33.6.
    const float pixelSize = fontSize * (scale > 0.0f ? scale : 1.0f);
    return TextBox{std::min(corners[0].x, corners[2].x),
                   std::max(corners[0].x, corners[2].x),
                   std::min(corners[1].y, corners[0].y),
                   std::max(corners[1].y, corners[0].y),
                   pixelSize,
                   pixelSize * LINE_HEIGHT,
                   AnchorFraction(alignment),
                   drawn};
}

void Text::DrawCaret(DrawList& list)
{
    const std::optional<TextBox> box = Box();
    if (!box)
        return;
    // The names bind by position, so they must follow the order of TextBox's members.
    const auto [left, right, top, bottom, pixelSize, lineHeight, fraction, drawn] = *box;

    const std::string plain = PlainText();
    // Without a newline, find returns npos and substr takes the whole string.
    const std::string_view firstLine = std::string_view(plain).substr(0, plain.find('\n'));
    TextMetrics& metrics = Instance().Service<TextMetrics>();
    const float lineWidth = metrics.Width(firstLine, pixelSize);
    const std::size_t count = static_cast<std::size_t>(caretIndex);
    const float x =
        left + (right - left - lineWidth) * fraction.x + metrics.Width(utf8::Prefix(firstLine, count), pixelSize);
    const float lines = static_cast<float>(std::count(plain.begin(), plain.end(), '\n') + 1);
    // Uses the full line count, though the caret sits on the first line, because that line's
    // height depends on the whole block. Three lines of 20 centred in a box 100 high start 20
    // below its top.
    const float blockTop = top + (bottom - top - lineHeight * lines) * fraction.y;

    DrawCommand cmd;
    cmd.kind = DrawKind::Polygon;
    cmd.space = DrawSpace::Screen;
    cmd.sortingLayer = sortingLayer;
    cmd.order = sortingOrder;
    cmd.layer = GetObject().Layer();
    cmd.color = drawn;
    // The bar covers the middle 80 percent of the line height.
    const float barTop = blockTop + lineHeight * 0.1f;
    const float barBottom = blockTop + lineHeight * 0.9f;
    cmd.points = {{x, barBottom}, {x, barTop}, {x + CARET_WIDTH, barTop}, {x + CARET_WIDTH, barBottom}};
    ApplyClip(cmd);
    list.Add(std::move(cmd));
}

void Text::DrawRuns(DrawList& list)
{
    const std::optional<TextBox> box = text.empty() ? std::nullopt : Box();
    if (!box)
        return;
    const auto [left, right, top, bottom, pixelSize, lineHeight, fraction, drawn] = *box;
    const TextAlign align = fraction.x < 0.25f   ? TextAlign::Left
                            : fraction.x > 0.75f ? TextAlign::Right
                                                 : TextAlign::Center;

    // The drawn colour is the base, so text outside colour tags follows the element's tint and
    // fading.
    const std::vector<TextRun> runs = richText ? ParseRichText(text, drawn) : std::vector<TextRun>{{text, drawn}};
    std::vector<std::vector<TextRun>> lines(1);
    for (const TextRun& run : runs)
    {
        std::size_t start = 0;
        while (true)
        {
            const std::size_t nl = run.text.find('\n', start);
            // With no newline left, the huge count is cut to the end of the run. "A\nB" gives "A",
            // a new line, then "B".
            const std::string_view part = std::string_view(run.text).substr(start, nl - start);
            if (!part.empty())
                lines.back().push_back({std::string(part), run.color});
            if (nl == std::string::npos)
                break;
            // Added even if no text follows, so blank and trailing lines keep their height,
            // matching the newline count plus one in DrawCaret.
            lines.emplace_back();
            start = nl + 1;
        }
    }
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float blockTop = top + (bottom - top - blockHeight) * fraction.y;

    DrawCommand base;
    base.kind = DrawKind::Text;
    base.space = DrawSpace::Screen;
    base.sortingLayer = sortingLayer;
    base.order = sortingOrder;
    base.layer = GetObject().Layer();
    base.fontSize = pixelSize;
    base.align = align;
    base.outline = outline;
    // Scaled by the text's alpha so the outline fades along with it.
    base.outlineColor = outlineColor.WithAlpha(outlineColor.a * drawn.a);
    ApplyClip(base);

    // Text made up only of colour tags has no runs; it passes this test by, and the loop below
    // adds nothing for it.
    if (runs.size() == 1)
    {
        // One colour: the renderer lays out the whole block itself.
        DrawCommand cmd = base;
        cmd.text = runs.front().text;
        cmd.color = runs.front().color;
        // The anchor is the aligned edge (or middle) of the box, at the block's vertical middle.
        cmd.center = {left + (right - left) * fraction.x, blockTop + blockHeight * 0.5f};
        cmd.size = {right - left, blockHeight};
        list.Add(std::move(cmd));
        return;
    }
    // Runs sit side by side, measured with the renderer's own font.
    TextMetrics& metrics = Instance().Service<TextMetrics>();
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // The whole line is measured before anything is placed, because centred and right-aligned
        // lines need their full width to find the starting x.
        float lineWidth = 0.0f;
        for (const TextRun& run : lines[i])
            lineWidth += metrics.Width(run.text, pixelSize);
        float x = left + (right - left - lineWidth) * fraction.x;
        // Middle of line i: with blockTop 10 and line height 20, the second line is at 10 + 20 *
        // 1.5 = 40.
        const float y = blockTop + lineHeight * (static_cast<float>(i) + 0.5f);
        for (const TextRun& run : lines[i])
        {
            const float w = metrics.Width(run.text, pixelSize);
            DrawCommand cmd = base;
            // The alignment is already in x; keeping the base setting would shift each run again
            // around its own anchor.
            cmd.align = TextAlign::Left;
            cmd.text = run.text;
            cmd.color = run.color;
            cmd.center = {x, y};           // left end of the run, middle of the line
            cmd.size = {0.0f, lineHeight}; // no wrapping inside a run
            list.Add(std::move(cmd));
            x += w;
        }
    }
}

} // namespace engine

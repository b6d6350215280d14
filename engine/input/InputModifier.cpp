/*
 * Parses semicolon-separated lists of named modifiers with numeric parameters, such as
 * "invert;scale(factor=2)", and applies the processors among them to input values. ParseList does
 * the syntax, and the two Valid functions check its names against fixed sets. ProcessFloat and
 * ProcessVector then run a parsed list in order, each step working on the result of the one
 * before. They skip names they have no branch for, so spelling errors are reported only by the
 * Valid functions.
 */
#include "engine/input/InputModifier.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine
{
namespace
{

// Dead zone used when a stick dead-zone processor gives no bounds.
constexpr float DEFAULT_DEADZONE_MIN = 0.125f;
constexpr float DEFAULT_DEADZONE_MAX = 0.925f;

// The size test comes first because std::equal takes the length from a alone and would read past a
// shorter b. The casts are needed because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Returns a view into the same characters, so the result lives only as long as the caller's text.
// Blank text gives an empty view.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool IsName(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

float DeadzoneScale(float magnitude, float min, float max)
{
    if (magnitude < min)
        return 0.0f;
    // Avoids dividing by zero or a negative span; the zone then acts as a plain on/off step at
    // min.
    if (max <= min)
        return 1.0f;
    return Clamp01((magnitude - min) / (max - min));
}

// Checks syntax and names only: a parameter the modifier does not use passes unnoticed. Empty text
// is valid, and error is written only on failure.
bool CheckNames(std::string_view text, std::string* error, std::initializer_list<std::string_view> known,
                const char* what)
{
    auto list = InputModifier::ParseList(text, error);
    if (!list)
        return false;
    for (const InputModifier& m : *list)
        if (std::none_of(known.begin(), known.end(), [&](std::string_view k) { return m.Is(k); }))
        {
            SetError(error, std::string("unknown ") + what + " \"" + m.name + "\"");
            return false;
        }
    return true;
}

} // namespace

bool InputModifier::Is(std::string_view other) const
{
    return EqualsNoCase(name, other);
}

// The first match wins if a key is given twice.
float InputModifier::Parameter(std::string_view key, float fallback) const
{
    for (const auto& [k, v] : parameters)
        if (EqualsNoCase(k, key))
            return v;
    return fallback;
}

// Empty items are skipped, so "" or a trailing semicolon is no error and may give an empty list;
// nullopt means bad syntax. Order and duplicates are kept, because processors run in sequence.
std::optional<std::vector<InputModifier>> InputModifier::ParseList(std::string_view text, std::string* error)
{
    std::vector<InputModifier> out;
    std::size_t start = 0;
    // The last item ends at text.size(), which sets start to size + 1 and stops the loop. For
    // "a;b" start goes 0, 2, 4.
    while (start <= text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = Trim(text.substr(start, end - start));
        start = end + 1;
        if (item.empty())
            continue;
        InputModifier m;
        const std::size_t open = item.find('(');
        if (open == std::string_view::npos)
            m.name = std::string(item);
        else
        {
            if (item.back() != ')')
            {
                SetError(error, "missing \")\" in \"" + std::string(item) + "\"");
                return std::nullopt;
            }
            m.name = std::string(Trim(item.substr(0, open)));
            // The item ends in ")" and has "(" before it, so the length cannot underflow.
            // "clamp(min=0,max=1)" has 18 characters with open at 5, which leaves 11 for
            // "min=0,max=1"; "invert()" leaves 0.
            std::string_view args = item.substr(open + 1, item.size() - open - 2);
            std::size_t a = 0;
            while (a <= args.size())
            {
                std::size_t comma = args.find(',', a);
                if (comma == std::string_view::npos)
                    comma = args.size();
                std::string_view arg = Trim(args.substr(a, comma - a));
                a = comma + 1;
                if (arg.empty())
                    continue;
                const std::size_t eq = arg.find('=');
                if (eq == std::string_view::npos)
                {
                    SetError(error, "parameter without value in \"" + std::string(item) + "\"");
                    return std::nullopt;
                }
                const std::string_view key = Trim(arg.substr(0, eq));
                const std::string_view number = Trim(arg.substr(eq + 1));
                float value = 0.0f;
                auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
                // from_chars stops at the first character it cannot use, so ptr must reach the end
                // or "1x" would pass as 1. It also accepts "inf" and "nan", which isfinite turns
                // away.
                if (!IsName(key) || ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value))
                {
                    SetError(error, "bad parameter \"" + std::string(arg) + "\"");
                    return std::nullopt;
                }
                m.parameters.emplace_back(std::string(key), value);
            }
        }
        // Checked for both forms, so "(x=1)" fails for its empty name and "a b" for the space.
        if (!IsName(m.name))
        {
            SetError(error, "bad name in \"" + std::string(item) + "\"");
            return std::nullopt;
        }
        out.push_back(std::move(m));
    }
    return out;
}

bool InputModifier::ValidInteractions(std::string_view text, std::string* error)
{
    return CheckNames(text, error, {"press"}, "interaction");
}

// A name added here also needs a branch in ProcessFloat or ProcessVector, or it will be accepted
// and do nothing.
bool InputModifier::ValidProcessors(std::string_view text, std::string* error)
{
    return CheckNames(text, error,
                      {"stickDeadzone", "axisDeadzone", "normalizeVector2", "normalize", "invert", "invertVector2",
                       "scale", "scaleVector2", "clamp"},
                      "processor");
}

// A bare clamp limits to 0..1 and so turns negative values into 0. Its upper bound is raised to
// min if it is lower, because std::clamp requires ordered bounds: clamp(min=2) gives 2..2.
float InputModifier::ProcessFloat(const std::vector<InputModifier>& processors, float value)
{
    for (const InputModifier& p : processors)
    {
        if (p.Is("stickDeadzone") || p.Is("axisDeadzone"))
        {
            const float scale = DeadzoneScale(std::fabs(value), p.Parameter("min", DEFAULT_DEADZONE_MIN),
                                              p.Parameter("max", DEFAULT_DEADZONE_MAX));
            // The scale was computed from the magnitude, so the sign is put back here: -0.5
            // becomes -0.46875 with the default bounds.
            value = value < 0.0f ? -scale : scale;
        }
        else if (p.Is("invert"))
            value = -value;
        else if (p.Is("scale"))
            value *= p.Parameter("factor", 1.0f);
        else if (p.Is("clamp"))
            value = std::clamp(value, p.Parameter("min", 0.0f),
                               std::max(p.Parameter("min", 0.0f), p.Parameter("max", 1.0f)));
        // normalizeVector2 and the other vector processors leave a float as it is: a one-axis
        // composite may carry one and must still read -1..1.
    }
    return value;
}

// axisDeadzone and clamp have no branch here and leave a vector unchanged. invertVector2 flips
// both axes unless told otherwise; invertX=0 keeps x as it is.
Vec2 InputModifier::ProcessVector(const std::vector<InputModifier>& processors, Vec2 value)
{
    for (const InputModifier& p : processors)
    {
        if (p.Is("stickDeadzone"))
        {
            const float len = value.Length();
            const float scale =
                DeadzoneScale(len, p.Parameter("min", DEFAULT_DEADZONE_MIN), p.Parameter("max", DEFAULT_DEADZONE_MAX));
            // Rescales the length and keeps the direction: (0.3, 0.4) has length 0.5 and scale
            // 0.46875, so it is multiplied by 0.9375 to give (0.28125, 0.375). A zero vector is
            // handled apart to avoid dividing by its length.
            value = len > 0.0f ? value * (scale / len) : Vec2{};
        }
        else if (p.Is("normalizeVector2") || p.Is("normalize"))
            value = value.Normalized();
        else if (p.Is("invertVector2"))
            value = {p.Parameter("invertX", 1.0f) != 0.0f ? -value.x : value.x,
                     p.Parameter("invertY", 1.0f) != 0.0f ? -value.y : value.y};
        else if (p.Is("invert"))
            value = -value;
        else if (p.Is("scaleVector2"))
            value = {value.x * p.Parameter("x", 1.0f), value.y * p.Parameter("y", 1.0f)};
        else if (p.Is("scale"))
            value *= p.Parameter("factor", 1.0f);
    }
    return value;
}

} // namespace engine

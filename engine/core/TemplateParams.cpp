/*
 * Hands a template's parameters to its builder with type checks, and keeps a record of how they
 * were used. The typed getters fetch through Take, which notes the name as read, and report a
 * value of the wrong type through Wrong before giving the fallback. Errors and Unread are
 * therefore meaningful once the builder has finished reading.
 */
#include "engine/core/TemplateParams.h"

#include "engine/core/JsonFields.h"

namespace engine
{

void TemplateParams::Set(Json params, std::string file, Vec2 position)
{
    position_ = position;
    params_ = std::move(params);
    file_ = std::move(file);
}

// Does not mark the name as read: a parameter that is tested here but not fetched still shows up
// in Unread.
bool TemplateParams::Has(std::string_view name) const
{
    return params_.Has(name);
}

// Notes the name even when the parameter is absent, which is harmless because Unread goes through
// the given keys.
Json TemplateParams::Take(std::string_view name)
{
    read_.insert(std::string(name));
    return params_.Get(name);
}

void TemplateParams::Wrong(const Json& value, const char* expected)
{
    errors_.push_back(file_ + ": " + value.Path() + ": expected " + expected);
}

// As in the other typed getters, null means absent: the fallback is returned and no error is
// noted.
float TemplateParams::Float(std::string_view name, float fallback)
{
    const Json v = Take(name);
    if (v.IsNull())
        return fallback;
    if (auto n = v.Number())
        return static_cast<float>(*n);
    Wrong(v, "a number");
    return fallback;
}

int TemplateParams::Int(std::string_view name, int fallback)
{
    const Json v = Take(name);
    if (v.IsNull())
        return fallback;
    if (auto n = v.Int())
        return static_cast<int>(*n);
    Wrong(v, "a whole number");
    return fallback;
}

bool TemplateParams::Bool(std::string_view name, bool fallback)
{
    const Json v = Take(name);
    if (v.IsNull())
        return fallback;
    if (auto b = v.Bool())
        return *b;
    Wrong(v, "true or false");
    return fallback;
}

std::string TemplateParams::String(std::string_view name, std::string fallback)
{
    const Json v = Take(name);
    if (v.IsNull())
        return fallback;
    if (auto s = v.String())
        return *s;
    Wrong(v, "a string");
    return fallback;
}

Vec2 TemplateParams::Point(std::string_view name, Vec2 fallback)
{
    const Json v = Take(name);
    if (v.IsNull())
        return fallback;
    if (auto p = JsonFields::Point(v))
        return *p;
    Wrong(v, "a point [x, y]");
    return fallback;
}

// Absent and wrong-typed values both give an empty list; the noted error tells them apart.
std::vector<Vec2> TemplateParams::Points(std::string_view name)
{
    const Json v = Take(name);
    if (v.IsNull())
        return {};
    if (auto p = JsonFields::Points(v))
        return *p;
    Wrong(v, "a list of points [[x, y], ...]");
    return {};
}

std::optional<Color> TemplateParams::ColorValue(std::string_view name)
{
    const Json v = Take(name);
    if (v.IsNull())
        return std::nullopt;
    if (auto c = JsonFields::ColorFromArray(v))
        return c;
    // A string that is not a valid hex colour falls through to the same error as a value of
    // another type.
    if (auto s = v.String())
        if (auto c = JsonFields::HexColor(*s))
            return c;
    Wrong(v, "a colour [r, g, b(, a)] or \"#rrggbb\"");
    return std::nullopt;
}

// No type check is made here, so the builder must judge the value itself; the name still counts as
// read.
Json TemplateParams::Raw(std::string_view name)
{
    return Take(name);
}

std::vector<std::string> TemplateParams::Unread() const
{
    std::vector<std::string> out;
    for (const std::string& key : params_.Keys())
        if (!read_.count(key))
            out.push_back(key);
    return out;
}

} // namespace engine

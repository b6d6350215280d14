#pragma once
// The named parameters a map gives one placed template ("gold": 250, "text": "The Lair"), on the
// instance's root while its builder runs, so the builder can read them. A parameter of the wrong
// type gives the fallback and notes an error naming the map file and the place in it; the map
// loader then logs it and refuses the map, as it does for a parameter that no builder read.
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class TemplateParams final : public Component
{
public:
    void Set(Json params, std::string file, Vec2 position);
    // Where the instance is being placed (world units): builders run before it is moved there.
    Vec2 Position() const { return position_; }

    bool Has(std::string_view name) const;
    float Float(std::string_view name, float fallback);
    int Int(std::string_view name, int fallback);
    bool Bool(std::string_view name, bool fallback);
    std::string String(std::string_view name, std::string fallback = {});
    Vec2 Point(std::string_view name, Vec2 fallback = {});
    std::vector<Vec2> Points(std::string_view name);
    std::optional<Color> ColorValue(std::string_view name);
    // The raw value, for a builder with a structure of its own (null when absent).
    Json Raw(std::string_view name);

    // What went wrong so far, and the parameters that were given but never read.
    const std::vector<std::string>& Errors() const { return errors_; }
    std::vector<std::string> Unread() const;

private:
    Json Take(std::string_view name);
    void Wrong(const Json& value, const char* expected);

    Json params_ = Json::Object();
    std::string file_;
    Vec2 position_;
    std::set<std::string, std::less<>> read_;
    std::vector<std::string> errors_;
};

} // namespace engine

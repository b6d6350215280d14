/*
 * Keeps templates, sprites and texts in maps keyed by normalised path, so registering and looking
 * up agree whatever the case or slash style. Registering a path again replaces the earlier entry.
 * Texts have a second source: when none is registered, the packaged folder is searched on disk at
 * each read. The Try variants stay silent on a miss, and GetSprite and ReadText wrap them to add
 * the error line.
 */
#include "engine/services/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine
{

Resources::Resources(std::filesystem::path packagedFolder) : packagedFolder_(std::move(packagedFolder)) {}

std::string Resources::NormalisePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char c : path)
        out.push_back(c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    while (!out.empty() && out.front() == '/')
        out.erase(out.begin());
    return out;
}

std::string Resources::LeafName(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void Resources::RegisterTemplate(std::string_view path, TemplateBuilder builder)
{
    // The leaf name is taken from the path as given, since the normalised key has lost its
    // capitals. "Bonus/ItemFx" is stored under "bonus/itemfx" with the name "ItemFx".
    templates_[NormalisePath(path)] = TemplateEntry{LeafName(path), std::move(builder)};
}

bool Resources::HasTemplate(std::string_view path) const
{
    return templates_.count(NormalisePath(path)) != 0;
}

const TemplateBuilder* Resources::FindTemplate(std::string_view path) const
{
    auto it = templates_.find(NormalisePath(path));
    return it == templates_.end() ? nullptr : &it->second.builder;
}

std::string Resources::TemplateName(std::string_view path) const
{
    auto it = templates_.find(NormalisePath(path));
    // An unregistered path still yields a name, but in the spelling the caller used.
    return it == templates_.end() ? LeafName(path) : it->second.name;
}

void Resources::RegisterSprite(std::string_view path, SpritePtr sprite)
{
    sprites_[NormalisePath(path)] = std::move(sprite);
}

SpritePtr Resources::TryGetSprite(std::string_view path) const
{
    auto it = sprites_.find(NormalisePath(path));
    return it == sprites_.end() ? nullptr : it->second;
}

SpritePtr Resources::GetSprite(std::string_view path) const
{
    SpritePtr sprite = TryGetSprite(path);
    if (!sprite)
        Log::Error("resources", "no sprite at \"" + std::string(path) + "\"");
    return sprite;
}

void Resources::RegisterText(std::string_view path, std::string text)
{
    texts_[NormalisePath(path)] = std::move(text);
}

std::optional<std::filesystem::path> Resources::FindPackagedFile(std::string_view path) const
{
    if (packagedFolder_.empty())
        return std::nullopt;
    // Walk the folders matching each part without regard to case; never leave the folder.
    std::filesystem::path current = packagedFolder_;
    std::string normal = NormalisePath(path);
    std::stringstream parts(normal);
    std::string part;
    std::error_code ec;
    while (std::getline(parts, part, '/'))
    {
        // Refusing ".." keeps the walk inside the packaged folder. An empty part, as in "a//b", is
        // refused too.
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        bool found = false;
        // Names on disk keep their own case, so each entry is normalised before comparing. A
        // folder that cannot be listed sets ec, which leaves found false and ends the search.
        for (auto it = std::filesystem::directory_iterator(current, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        {
            if (NormalisePath(it->path().filename().string()) == part)
            {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    // A path that ends on a folder is no resource; this also covers an empty path, which never
    // enters the loop.
    if (!std::filesystem::is_regular_file(current, ec))
        return std::nullopt;
    return current;
}

std::optional<std::string> Resources::TryReadText(std::string_view path) const
{
    // Registered text wins, so it can stand in for a packaged file of the same path.
    if (auto it = texts_.find(NormalisePath(path)); it != texts_.end())
        return it->second;
    auto file = FindPackagedFile(path);
    if (!file)
        return std::nullopt;
    // Binary mode keeps the bytes as they are, with no line-end conversion. An empty file gives an
    // empty string, which is distinct from no result.
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::ReadText(std::string_view path) const
{
    auto text = TryReadText(path);
    if (!text)
        Log::Error("resources", "no text resource at \"" + std::string(path) + "\"");
    return text;
}

} // namespace engine

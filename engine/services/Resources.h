#pragma once
// Packaged resources of one game instance, by path: object templates, sprites and text files.
// Paths are matched without regard to case, since the game spells some folders two ways.
#include "engine/render/Sprite.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class GameObject;

// Fills a freshly created root object with components and children.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources
{
public:
    explicit Resources(std::filesystem::path packagedFolder = {});

    void RegisterTemplate(std::string_view path, TemplateBuilder builder);
    bool HasTemplate(std::string_view path) const;
    const TemplateBuilder* FindTemplate(std::string_view path) const;
    // The template's name as registered ("Bonus/ItemFx" -> "ItemFx"), whatever the case asked.
    std::string TemplateName(std::string_view path) const;

    void RegisterSprite(std::string_view path, SpritePtr sprite);
    // Null, with an error logged, when nothing is registered or packaged under the path.
    SpritePtr GetSprite(std::string_view path) const;
    // Null without a log line, for optional pictures.
    SpritePtr TryGetSprite(std::string_view path) const;

    // Registered text first, then a file under the packaged folder. Empty optional (and an error
    // logged) when neither exists.
    void RegisterText(std::string_view path, std::string text);
    std::optional<std::string> ReadText(std::string_view path) const;
    std::optional<std::string> TryReadText(std::string_view path) const;

    const std::filesystem::path& PackagedFolder() const { return packagedFolder_; }
    void SetPackagedFolder(std::filesystem::path folder) { packagedFolder_ = std::move(folder); }

    // Lower-cased, with back slashes as slashes and no leading slash.
    static std::string NormalisePath(std::string_view path);
    // The last part of a path: "Bonus/ItemFx" -> "ItemFx".
    static std::string LeafName(std::string_view path);

private:
    std::optional<std::filesystem::path> FindPackagedFile(std::string_view path) const;

    std::filesystem::path packagedFolder_;
    struct TemplateEntry
    {
        std::string name;
        TemplateBuilder builder;
    };
    std::map<std::string, TemplateEntry> templates_;
    std::map<std::string, SpritePtr> sprites_;
    std::map<std::string, std::string> texts_;
};

} // namespace engine

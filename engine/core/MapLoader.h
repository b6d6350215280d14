#pragma once
// Places a map from a JSON file under the packaged "maps/" folder: coast and island outlines,
// rocks, and objects as instances of templates registered in Resources, each with a position, a
// rotation and a few named parameters the template's builder reads (TemplateParams). Coasts and
// rocks are templates too ("Map/Coast", "Map/Rock" unless the file names others), so each game
// draws them its own way. The format is described in resources/maps/README.md.
#include "engine/core/Math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameInstance;
class GameObject;
class Scene;

struct MapInfo
{
    std::string name;
    // Named places of the map ("shipStart", "lair"), for the scene to put things at.
    std::map<std::string, Vec2, std::less<>> points;
    std::vector<GameObject*> placed; // roots made, in file order

    // The point, or the fallback when the map has none of that name.
    Vec2 Point(std::string_view name, Vec2 fallback = {}) const;
};

class MapLoader
{
public:
    static constexpr const char* COAST_TEMPLATE = "Map/Coast";
    static constexpr const char* ROCK_TEMPLATE = "Map/Rock";

    explicit MapLoader(GameInstance& instance);

    // Places the whole map into the scene (call inside a batch or not). A missing, malformed or
    // incomplete file, an unknown template, or a parameter of the wrong type or that no builder
    // reads leaves nothing placed: every error is logged naming the file and the place in it, the
    // first one goes to `error`, and the result is empty.
    std::optional<MapInfo> Load(Scene& scene, std::string_view path, std::string* error = nullptr);

    // Reads and checks a file (structure, templates registered, unique names) without placing it.
    std::vector<std::string> Check(std::string_view path);
    std::vector<std::string> CheckText(std::string_view path, std::string_view text);

    // A closed wobbly outline round the origin with `points` corners; the same phase gives the same
    // shape. What "blob" outlines in map files are made of.
    static std::vector<Vec2> Blob(Vec2 radii, int points, float wobble, float phase);

private:
    GameInstance& instance_;
};

} // namespace engine

#pragma once
// Builds UI trees (screens, HUD pieces, panels) from JSON files under the packaged "ui/" folder:
// each widget by type and name, with its box, its look from the shared theme ("ui/theme.json")
// and its texts as localisation keys. Game components then find their widgets by name.
// The format is described in resources/ui/README.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameInstance;
class GameObject;
class Scene;

struct UiCheckDef
{
    // Every "text" and "placeholder" key must exist in the English table.
    bool requireEnglishKeys = true;
};

class UiLoader
{
public:
    static constexpr const char* DEFAULT_THEME = "ui/theme.json";

    explicit UiLoader(GameInstance& instance);

    // Builds the file's widgets under `parent` (a canvas or any widget; null puts them at the
    // root of the scene) and returns the widgets made at the top of the file, in file order.
    // A missing, malformed or incomplete file builds nothing: every error is logged, naming the
    // file and the place in it ("ui/pause.json: /root/children/2/size: ..."), the first one goes
    // to `error`, and the result is empty.
    std::optional<std::vector<GameObject*>> Load(Scene& scene, std::string_view path, GameObject* parent,
                                                 std::string* error = nullptr);
    // The same for a file with one "root": that widget, or null.
    GameObject* LoadOne(Scene& scene, std::string_view path, GameObject* parent, std::string* error = nullptr);

    // Reads and checks a file without building anything; the errors are returned, not logged.
    std::vector<std::string> Check(std::string_view path, const UiCheckDef& def = {});
    // The same for text not yet on disk; `path` only names it in the messages.
    std::vector<std::string> CheckText(std::string_view path, std::string_view text, const UiCheckDef& def = {});

    // The widget types a file may use.
    static const std::vector<std::string>& WidgetTypes();

private:
    GameInstance& instance_;
};

} // namespace engine

#pragma once
// Scenes by name and build index. A load replaces the running scene at the end of the frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class Scene;
class GameInstance;

// Fills a freshly emptied scene with its objects.
using SceneBuilder = std::function<void(Scene& scene)>;

// Progress of an asynchronous load: 0 while loading, 0.9 once loaded and waiting for activation,
// 1 when the new scene runs.
struct AsyncLoad
{
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager
{
public:
    explicit SceneManager(GameInstance& instance) : instance_(&instance) {}

    void Register(std::string name, int buildIndex, SceneBuilder builder);
    bool Has(std::string_view name) const;
    std::optional<std::string> NameOfIndex(int buildIndex) const;
    std::optional<int> IndexOf(std::string_view name) const;

    // False (and an error logged) when no scene has that name or index; the scene stays as it is.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

    const std::string& ActiveSceneName() const;
    bool LoadPending() const { return pending_.has_value(); }

    // Called by the instance at the end of each frame.
    void EndOfFrame();
    // Loads a scene at once; used to start the instance on its first scene.
    bool LoadNow(std::string_view name);

private:
    struct Entry
    {
        int buildIndex;
        SceneBuilder builder;
    };
    struct Pending
    {
        std::string name;
        std::shared_ptr<AsyncLoad> async;
        bool loaded = false;
    };

    void Activate(const std::string& name);

    GameInstance* instance_;
    std::map<std::string, Entry, std::less<>> scenes_;
    std::optional<Pending> pending_;
};

} // namespace engine

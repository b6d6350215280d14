#pragma once
// One running game: its scene, clock, random source, resources, physics, routines and services.
// Everything a game keeps process-wide lives here, so several instances can run side by side in
// one process (tests run several clients). Code reaches the running one through Current().
//
// How code reaches per-instance state, two ways and no others:
//  1. `instance.Service<T>()`: the engine's services (localisation, preferences, devices, HTTP...)
//     and any object the instance keeps, made on first use.
//  2. `X::Of(instance)`, with `X::Get()` as its shorthand for the running instance: each piece of
//     game state that would otherwise be static (GameSettings, GameConfigurationManager,
//     SaveDataManager, DataBaseHttpCallController::Shared, InputManagerListener...) names its own
//     accessor pair, implemented over Service<X>(). Prefer Of with the instance at hand (a
//     component's Instance()); Get() is for code called from the game's frame that has none.
// Get() and CurrentInstance() belong to the game's thread. Called from a worker thread, where no
// instance runs, they log an error naming the mistake and hand out a detached stand-in instance
// rather than stop the process; fix the caller to take the instance (or the values) it needs.
#include "engine/core/Time.h"
#include "engine/services/Random.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{

class Scene;
class SceneManager;
class Resources;
class RoutineScheduler;
class PhysicsWorld;

enum class FramePhase
{
    BeginFrame,  // before any component runs: device input, network pump
    AfterUpdate, // after the late updates: UI events, immediate-mode pass
    EndOfFrame   // after end-of-frame routines: drawing
};

struct GameInstanceDef
{
    uint64_t seed = 1;
    std::filesystem::path dataFolder;     // empty: the user's data folder
    std::filesystem::path resourceFolder; // empty: the packaged resources
    bool headless = true;
    std::string name = "game";
};

class GameInstance
{
public:
    explicit GameInstance(GameInstanceDef def = {});
    ~GameInstance();
    GameInstance(const GameInstance&) = delete;
    GameInstance& operator=(const GameInstance&) = delete;

    // The instance whose frame is running, or the one made current by a Scope. Null outside.
    static GameInstance* Current();
    class Scope
    {
    public:
        explicit Scope(GameInstance& instance);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameInstance* previous_;
    };

    // Runs one frame of unscaled length dt (seconds). See Scene.h for the order of calls.
    void Step(float unscaledDt = FIXED_STEP);

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    Scene& GetScene() { return *scene_; }
    SceneManager& Scenes() { return *scenes_; }
    Resources& GetResources() { return *resources_; }
    RoutineScheduler& Routines() { return *routines_; }
    PhysicsWorld& Physics() { return *physics_; }
    const GameInstanceDef& Def() const { return def_; }
    const std::filesystem::path& DataFolder() const { return def_.dataFolder; }
    bool IsHeadless() const { return def_.headless; }

    // Real-time source in seconds; headless instances count the unscaled frame time by default.
    void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }

    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // The instance's own object of type T, made on first use (from GameInstance& if T takes it).
    // This is where the game keeps what would otherwise be static state.
    template <class T> T& Service();
    template <class T> T* FindService() const;
    // Installs an object of type T made elsewhere (a fake in a test, a device in a runner).
    template <class T> T& ProvideService(std::shared_ptr<T> service);

private:
    struct ServiceSlot
    {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    struct Hook
    {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    void RunHooks(FramePhase phase);

    GameInstanceDef def_;
    Time time_;
    Random random_;
    std::function<double()> realClock_;
    std::vector<ServiceSlot> services_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    float fixedAccumulator_ = 0.0f;
    bool quitRequested_ = false;
};

template <class T> T* GameInstance::FindService() const
{
    for (const ServiceSlot& s : services_)
        if (s.type == std::type_index(typeid(T)))
            return static_cast<T*>(s.object.get());
    return nullptr;
}

template <class T> T& GameInstance::Service()
{
    if (T* existing = FindService<T>())
        return *existing;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, GameInstance&>)
        made = std::make_shared<T>(*this);
    else
        made = std::make_shared<T>();
    // Made services may have asked for others meanwhile; those go first and so die last.
    T& ref = *made;
    services_.push_back({std::type_index(typeid(T)), std::move(made)});
    return ref;
}

template <class T> T& GameInstance::ProvideService(std::shared_ptr<T> service)
{
    for (ServiceSlot& s : services_)
        if (s.type == std::type_index(typeid(T)))
        {
            s.object = service;
            return *service;
        }
    T& ref = *service;
    services_.push_back({std::type_index(typeid(T)), std::move(service)});
    return ref;
}

// The running instance. With none (a worker thread, code outside any frame), an error is logged
// and a detached stand-in instance of this thread is returned, so nothing crashes.
GameInstance& CurrentInstance();

// The user's data folder: $XDG_DATA_HOME/varnholt, else ~/.local/share/varnholt.
std::filesystem::path DefaultDataFolder();
// The packaged resources: $VARNHOLT_RESOURCES, else the folder the build was made from.
std::filesystem::path DefaultResourceFolder();

} // namespace engine

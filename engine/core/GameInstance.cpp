/*
 * Builds, steps and tears down one game. The constructor settles the folders and clock, then
 * creates the subsystems; Step takes them through a frame in a fixed order, with physics in equal
 * steps inside it. Construction, stepping and teardown each open a Scope, so code called from them
 * finds this instance through Current().
 */
#include "engine/core/GameInstance.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Resources.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#ifndef VARNHOLT_RESOURCE_DIR
#define VARNHOLT_RESOURCE_DIR "resources"
#endif

namespace engine
{
namespace
{

// One pointer per thread, so instances stepped on different threads do not disturb each other.
thread_local GameInstance* g_current = nullptr;

// Physics runs at most this many fixed steps in one frame, so a long stall cannot snowball.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

} // namespace

std::filesystem::path DefaultDataFolder()
{
    // The second test treats a variable that is set but empty as unset; otherwise the result would
    // be a relative path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "varnholt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "varnholt";
    return std::filesystem::current_path() / "varnholt-data";
}

std::filesystem::path DefaultResourceFolder()
{
    if (const char* env = std::getenv("VARNHOLT_RESOURCES"); env && *env)
        return env;
    return VARNHOLT_RESOURCE_DIR;
}

GameInstance* GameInstance::Current()
{
    return g_current;
}

GameInstance& CurrentInstance()
{
    if (g_current)
        return *g_current;
    // No instance runs on this thread. The stand-in keeps the caller alive; its state is nobody's.
    thread_local std::unique_ptr<GameInstance> detached;
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    Log::Error("engine", "instance state reached with no running game instance (thread " + thread.str() +
                             "): game state belongs to the game's thread; pass the instance or the values instead");
    // Made once per thread and reused, so later calls see the same state, though the error is
    // logged each time.
    if (!detached)
    {
        GameInstanceDef def;
        def.name = "detached";
        def.dataFolder = std::filesystem::temp_directory_path() / "varnholt-detached";
        detached = std::make_unique<GameInstance>(def);
    }
    return *detached;
}

// Scopes nest: opening one for B inside A's frame makes B current until it closes, then A again.
// They must close in reverse order on the same thread.
GameInstance::Scope::Scope(GameInstance& instance) : previous_(g_current)
{
    g_current = &instance;
}

GameInstance::Scope::~Scope()
{
    g_current = previous_;
}

GameInstance::GameInstance(GameInstanceDef def) : def_(std::move(def)), random_(def_.seed)
{
    if (def_.dataFolder.empty())
        def_.dataFolder = DefaultDataFolder();
    if (def_.resourceFolder.empty())
        def_.resourceFolder = DefaultResourceFolder();
    // Headless time is the sum of the frame lengths, so 60 steps of 0.5 s read as 30 s however
    // fast they ran.
    if (def_.headless)
        realClock_ = [this] { return time_.unscaledTime; };
    else
    {
        const auto start = std::chrono::steady_clock::now();
        realClock_ = [start]
        { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    }
    Scope scope(*this);
    resources_ = std::make_unique<Resources>(def_.resourceFolder);
    routines_ = std::make_unique<RoutineScheduler>(time_);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    scene_ = std::make_unique<Scene>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

GameInstance::~GameInstance()
{
    Scope scope(*this);
    // The scene goes first, while routines, physics and services still exist for OnDestroy hooks;
    // AudioSource, for one, looks up its device there.
    scene_->Unload(DestroyReason::Shutdown);
    scene_.reset();
    routines_.reset();
    physics_.reset();
    // Services die in reverse order of making, so a service outlives those made after it.
    while (!services_.empty())
        services_.pop_back();
}

GameInstance::HookId GameInstance::AddFrameHook(FramePhase phase, std::function<void()> hook)
{
    const HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void GameInstance::RemoveFrameHook(HookId id)
{
    for (Hook& h : hooks_)
        if (h.id == id)
            h.fn = nullptr; // removed after the pass, so a hook may remove itself
}

void GameInstance::RunHooks(FramePhase phase)
{
    // Fixing the count makes hooks added during the pass wait for the next run of their phase.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn)
        {
            auto fn = hooks_[i].fn; // the hook may add others, which moves the vector
            fn();
        }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void GameInstance::Step(float unscaledDt)
{
    Scope scope(*this);
    if (unscaledDt < 0.0f)
        unscaledDt = 0.0f;
    time_.unscaledDeltaTime = unscaledDt;
    time_.deltaTime = unscaledDt * time_.TimeScale();
    time_.unscaledTime += unscaledDt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    time_.realtimeSinceStartup = realClock_();

    RunHooks(FramePhase::BeginFrame);
    scene_->RunStartPass();

    // Time short of a full step carries over: with a step of 0.02 s, a 0.05 s frame runs two steps
    // and leaves 0.01. A time scale of 0 adds nothing.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The epsilon keeps one step per 1/60 s frame despite float rounding.
    while (fixedAccumulator_ + 1e-6f >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f)
    {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        // Reached when a ninth step is due; the time left is dropped, not owed. A 1 s frame at
        // 0.02 s steps simulates 0.16 s.
        if (++steps > MAX_FIXED_STEPS_PER_FRAME)
        {
            fixedAccumulator_ = 0.0f;
            break;
        }
        scene_->RunFixedUpdatePass(time_.fixedDeltaTime);
        physics_->Step(time_.fixedDeltaTime);
        // Contacts go out after each step, so their callbacks run before the next step's fixed
        // updates.
        physics_->DispatchContacts();
    }

    scene_->RunUpdatePass(time_.deltaTime);
    routines_->ResumeFrame();
    scene_->RunLateUpdatePass(time_.deltaTime);
    scene_->TickDelayedDestroys(time_.deltaTime);
    RunHooks(FramePhase::AfterUpdate);
    routines_->ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    // Comes after the last hooks, so those still run before the scene handles its pending
    // destroys.
    scene_->ProcessDestroys();
    scenes_->EndOfFrame();
}

} // namespace engine

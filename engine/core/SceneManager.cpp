/*
 * Keeps a table of scenes by name and turns load requests into one swap at the end of a frame.
 * LoadScene and LoadSceneAsync check the name and fill the single pending_ slot, so a later
 * request replaces one still waiting. EndOfFrame empties that slot and passes the name to
 * Activate, which unloads the instance's one Scene object and lets the registered builder refill
 * it. LoadNow skips the wait and activates inside the call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine
{

// Registering a name again replaces its index and builder.
void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder)
{
    scenes_[std::move(name)] = Entry{buildIndex, std::move(builder)};
}

bool SceneManager::Has(std::string_view name) const
{
    return scenes_.find(name) != scenes_.end();
}

// Walks the map in name order, so if two scenes share an index the alphabetically first name is
// returned.
std::optional<std::string> SceneManager::NameOfIndex(int buildIndex) const
{
    for (const auto& [name, entry] : scenes_)
        if (entry.buildIndex == buildIndex)
            return name;
    return std::nullopt;
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const
{
    auto it = scenes_.find(name);
    if (it == scenes_.end())
        return std::nullopt;
    return it->second.buildIndex;
}

bool SceneManager::LoadScene(std::string_view name)
{
    if (!Has(name))
    {
        Log::Error("scene", "no scene named \"" + std::string(name) + "\"");
        return false;
    }
    // A null async marks a plain load, which EndOfFrame activates at the next frame end without
    // the waiting steps.
    pending_ = Pending{std::string(name), nullptr, true};
    return true;
}

bool SceneManager::LoadScene(int buildIndex)
{
    auto name = NameOfIndex(buildIndex);
    if (!name)
    {
        Log::Error("scene", "no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(*name);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name)
{
    if (!Has(name))
    {
        Log::Error("scene", "no scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto async = std::make_shared<AsyncLoad>();
    pending_ = Pending{std::string(name), async, false};
    return async;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex)
{
    auto name = NameOfIndex(buildIndex);
    if (!name)
    {
        Log::Error("scene", "no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(*name);
}

// A requested load does not show here until Activate has given the scene its new identity.
const std::string& SceneManager::ActiveSceneName() const
{
    return instance_->GetScene().Name();
}

void SceneManager::EndOfFrame()
{
    if (!pending_)
        return;
    if (pending_->async)
    {
        // An asynchronous load takes one frame to get ready, then waits for activation.
        if (!pending_->loaded)
        {
            pending_->loaded = true;
            pending_->async->progress = 0.9f;
            return;
        }
        if (!pending_->async->allowSceneActivation)
            return;
    }
    // The request is moved out and the slot cleared before Activate, so a load that the builder
    // itself requests stays pending for a later frame end.
    Pending p = std::move(*pending_);
    pending_.reset();
    Activate(p.name);
    if (p.async)
    {
        p.async->progress = 1.0f;
        p.async->isDone = true;
    }
}

bool SceneManager::LoadNow(std::string_view name)
{
    if (!Has(name))
    {
        Log::Error("scene", "no scene named \"" + std::string(name) + "\"");
        return false;
    }
    // Drops any waiting request, which would otherwise replace this scene at the next frame end.
    pending_.reset();
    Activate(std::string(name));
    return true;
}

void SceneManager::Activate(const std::string& name)
{
    auto it = scenes_.find(name);
    if (it == scenes_.end())
        return;
    Scene& scene = instance_->GetScene();
    scene.Unload(DestroyReason::SceneUnload);
    scene.SetIdentity(name, it->second.buildIndex);
    Log::Info("scene", "loading " + name);
    SceneBuilder builder = it->second.builder; // the builder may register scenes
    // The batch spans the whole build; a std::exception from the builder is caught and logged
    // inside it, so EndBatch still runs.
    scene.BeginBatch();
    if (builder)
    {
        try
        {
            builder(scene);
        }
        catch (const std::exception& e)
        {
            Log::Error("scene", "building " + name + " failed: " + e.what());
        }
    }
    scene.EndBatch();
}

} // namespace engine

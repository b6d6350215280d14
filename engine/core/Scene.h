#pragma once
// The objects of the running scene, their lifecycle, and look-ups over them.
//
// Order of calls within one frame (GameInstance::Step):
//   1. frame hooks of phase BeginFrame (input devices, network pump)
//   2. OnStart of every enabled component that has not started yet
//   3. per fixed step (0 or more, from scaled time): OnFixedUpdate, the physics step, then
//      trigger and collision callbacks (enter, stay, exit)
//   4. OnUpdate
//   5. routines whose wait is over
//   6. OnLateUpdate
//   7. delayed destroys count down (scaled time)
//   8. frame hooks of phase AfterUpdate (UI event system, immediate-mode pass)
//   9. routines waiting for the end of the frame, then frame hooks of phase EndOfFrame (rendering)
//  10. destroyed objects and components are removed (OnDisable, then OnDestroy)
//  11. a requested scene load replaces the scene
// Components and objects created during a pass join the next one; a destroyed object gets no
// further calls from the moment Destroy is called.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{

class GameInstance;
class Component;
class Json;

class Scene
{
public:
    explicit Scene(GameInstance& instance);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    GameInstance& Instance() const { return *instance_; }

    // New empty object at the root (or under a parent, with local position zero).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Instance of a registered template, named "<template>(Clone)". Null (and an error logged)
    // when no template has that path. Every OnCreate of the new tree runs before this returns.
    GameObject* Instantiate(std::string_view templatePath, Vec2 position = {}, float rotation = 0.0f,
                            GameObject* parent = nullptr);
    // Instantiates keeping the template's own rotation.
    GameObject* InstantiateAt(std::string_view templatePath, Vec2 position, GameObject* parent = nullptr);
    // As Instantiate, with named parameters on the root (a TemplateParams) for the builder to read;
    // `paramsFile` names where they come from in error messages.
    GameObject* Instantiate(std::string_view templatePath, Vec2 position, float rotation, GameObject* parent,
                            const Json& params, std::string_view paramsFile);

    // Calls stop at once; the object and its children are removed at the end of the frame.
    // With a delay (scaled seconds) the destroy happens later.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);
    // Keeps a root object (and its children) when another scene is loaded.
    void KeepAcrossLoads(GameObject& object);

    // Active object by name, or by path of names from a root ("GamePanel/Texts/Gold"; a leading
    // "/" is allowed). Null when nothing matches.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every object whose name matches, active or not.
    std::vector<GameObject*> FindAllNamed(std::string_view name, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t ComponentCount() const;

    // Runs a hook on a component, catching what it throws: the error is logged and the component
    // disabled, so one faulty behaviour cannot stop the frame.
    template <class F> void Invoke(Component& component, const char* hookName, F&& call);

    // ---- used by the engine ----
    // Builds inside a batch: OnCreate and OnEnable of everything added run when the outermost
    // batch ends, so a builder can wire objects together first.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    void RunStartPass();
    void RunFixedUpdatePass(float dt);
    void RunUpdatePass(float dt);
    void RunLateUpdatePass(float dt);
    void TickDelayedDestroys(float scaledDt);
    void ProcessDestroys();
    // Destroys every object not kept across loads; their OnDestroy is told SceneUnload.
    void Unload(DestroyReason reason);
    void SetIdentity(std::string name, int buildIndex);

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void RefreshLive(Component& component);
    void RefreshSubtree(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void RemoveFromParentOrRoots(GameObject& object);
    void FinalizeSubtree(GameObject& object, DestroyReason reason, std::vector<GameObject*>& dead);
    void Fault(Component& component, const char* hookName, const char* what);
    template <class F> void ForEachLive(F&& f);

    // Components of one type, in creation order, kept between searches so a search by type does
    // not cast every component of the scene each time. New components join the lists as they are
    // registered; any removal makes every list stale, rebuilt at its next search.
    struct TypeMatch
    {
        Component* component;
        void* typed;
    };
    struct TypeMatches
    {
        void* (*cast)(Component*) = nullptr;
        std::uint64_t removals = 0;
        std::vector<TypeMatch> matches;
    };
    template <class T> const std::vector<TypeMatch>& MatchesOfType() const;
    void ComponentsRemoved() { ++removals_; }

    GameInstance* instance_;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_; // creation order; null slots are compacted each frame
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;
    std::vector<Handle<GameObject>> pendingObjectDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
    struct Delayed
    {
        Handle<GameObject> object;
        Handle<Component> component;
        float remaining = 0.0f;
    };
    std::vector<Delayed> delayed_;
    bool removing_ = false;
    bool compactNeeded_ = false;
    mutable std::unordered_map<std::type_index, TypeMatches> typeMatches_;
    std::uint64_t removals_ = 0;
};

template <class T> const std::vector<Scene::TypeMatch>& Scene::MatchesOfType() const
{
    TypeMatches& entry = typeMatches_[std::type_index(typeid(T))];
    if (!entry.cast || entry.removals != removals_)
    {
        entry.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        entry.removals = removals_;
        entry.matches.clear();
        for (Component* c : components_)
            if (c)
                if (void* t = entry.cast(c))
                    entry.matches.push_back({c, t});
    }
    return entry.matches;
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const
{
    for (const TypeMatch& m : MatchesOfType<T>())
        if (!m.component->IsDestroyed() && (includeInactive || m.component->IsActiveAndEnabled()))
            return static_cast<T*>(m.typed);
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    for (const TypeMatch& m : MatchesOfType<T>())
        if (!m.component->IsDestroyed() && (includeInactive || m.component->IsActiveAndEnabled()))
            out.push_back(static_cast<T*>(m.typed));
    return out;
}

template <class F> void Scene::Invoke(Component& component, const char* hookName, F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Fault(component, hookName, e.what());
    }
    catch (...)
    {
        Fault(component, hookName, "unknown exception");
    }
}

} // namespace engine

#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks; the object owns
// its components. See Scene.h for the order of calls within one frame.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

class GameObject;
class Transform;
class Scene;
class GameInstance;
class Collider;
struct Collision;
struct Time;

enum class DestroyReason
{
    Explicit,    // Destroy() was called on it or an ancestor
    SceneUnload, // its scene is being replaced
    Shutdown     // the game instance is closing
};

class Component : public Tracked
{
public:
    ~Component() override;

    // Called once, inside AddComponent or Instantiate, when the object is first active.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Called once, at the start of the first frame in which the component is enabled.
    virtual void OnStart() {}
    virtual void OnUpdate(float /*dt*/) {}      // dt: scaled seconds
    virtual void OnFixedUpdate(float /*dt*/) {} // dt: the fixed step, scaled time
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy(DestroyReason /*reason*/) {}

    GameObject& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    GameInstance& Instance() const;
    const Time& GetTime() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;

    // Runs the routine at once up to its first wait. It belongs to this component and is stopped
    // when the component is disabled or destroyed. Returns 0 if it could not start.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    bool faulted_ = false;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine
{
template <class T> T* Component::GetComponent() const
{
    return object_->GetComponent<T>();
}
} // namespace engine

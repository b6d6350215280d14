#pragma once
// The 2D physics of one game instance: bodies and colliders on Box2D, the layer collision matrix,
// queries, and contact callbacks delivered to components after each step.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{

class GameInstance;
class Collider;
class Rigidbody2D;
struct BodyProxy;
struct ColliderProxy;

class PhysicsWorld
{
public:
    explicit PhysicsWorld(GameInstance& instance);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of dt scaled seconds: transforms moved by code teleport their bodies, the
    // world steps, then poses are written back to the transforms.
    void Step(float dt);
    // Delivers the contacts of the last step (enter, stay, exit) to the components of the
    // objects involved. Runs right after Step, outside Box2D.
    void DispatchContacts();

    // Queries; see Physics.h for their contracts.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                      LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                       LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = ALL_LAYERS,
                                            QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask mask = ALL_LAYERS,
                                           QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask = ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask GetLayerCollisionMask(int layerIndex) const;
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    std::size_t BodyCount() const;     // Box2D bodies, the static ones of lone colliders included
    std::size_t ColliderCount() const; // enabled colliders
    std::size_t TouchingPairCount() const;

    // ---- used by the physics components ----
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void SetColliderTrigger(Collider& collider);

private:
    struct Impl;
    struct ContactEvent;

    void AttachCollider(ColliderProxy& proxy);
    void DetachCollider(ColliderProxy& proxy);
    void DestroyCollider(ColliderProxy& proxy);
    void DestroyBody(BodyProxy& proxy);
    void BuildFixtures(ColliderProxy& proxy);
    void Deliver(const ContactEvent& event);

    GameInstance* instance_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

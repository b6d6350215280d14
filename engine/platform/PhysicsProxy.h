#pragma once
// Private to the physics sources: what the world keeps beside each rigid body and collider.
// Nothing outside engine/ includes this, so Box2D stays out of the public headers.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody2D;
struct ColliderProxy;

struct BodyProxy
{
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null: the static body of one collider with no rigid body
    Handle<Rigidbody2D> rigidbodyHandle;
    GameObject* object = nullptr; // whose transform the body follows
    Handle<GameObject> objectHandle;
    std::vector<ColliderProxy*> colliders;
    // The transform pose as the world last saw it; a difference before a step is a teleport.
    Vec2 seenPosition;
    float seenRotation = 0.0f;
    uint32_t seenVersion = ~0u; // of the object's transform when the pose above was seen
    // Scratch of one step.
    Vec2 frozenPosition;
    Vec2 velocityBeforeMove;
    float angularBeforeMove = 0.0f;
    bool movedLinear = false;
    bool movedAngular = false;
};

struct ColliderProxy
{
    Collider* collider = nullptr;
    Handle<Collider> handle;
    uint32_t id = 0; // creation order; orders pairs and query results
    BodyProxy* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    int layer = 0;
    GameObject* parentSeen = nullptr;
    // Placement the fixtures were built for, relative to the body's object.
    Vec2 relativePosition;
    float relativeRotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    // Transform versions of the collider's object and of its body's object when the placement was checked.
    uint32_t seenVersion = ~0u;
    uint32_t seenBodyVersion = ~0u;
};

inline b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v)
{
    return {v.x, v.y};
}

} // namespace engine

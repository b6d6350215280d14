#pragma once
// What a component hears about a solid contact: the other side, where they touch, how hard they met.
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody2D;

// Seen from the component that receives it. The pointers are valid during the call only; keep a
// Handle to hold on to the other side.
struct Collision
{
    Collider* collider = nullptr;     // the other collider, never null
    Rigidbody2D* rigidbody = nullptr; // the other collider's rigid body; null when it is static
    GameObject* gameObject = nullptr; // the other collider's object
    Collider* ownCollider = nullptr;  // the receiving side's collider
    std::vector<Vec2> contacts;       // world points; empty on exit
    Vec2 normal;                      // unit, from the other collider towards the receiving one; zero on exit
    // Receiving side's velocity minus the other's, in units per second. On enter, taken just before
    // the contact was solved, so it tells how hard they hit.
    Vec2 relativeVelocity;
};

} // namespace engine

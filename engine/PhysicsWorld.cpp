/*
 * Stores the game instance's address; stepping and contact dispatch have empty bodies.
 */
#include "engine/PhysicsWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld(GameInstance& instance) : instance_(&instance) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchContacts() {}

} // namespace engine

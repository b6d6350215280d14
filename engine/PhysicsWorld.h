#pragma once
// The 2D physics of one game instance.
namespace engine {

class GameInstance;

class PhysicsWorld
{
public:
    explicit PhysicsWorld(GameInstance& instance);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of dt scaled seconds.
    void Step(float dt);
    // Delivers the contacts of the last step to the components of the objects involved.
    void DispatchContacts();

private:
    GameInstance* instance_;
};

} // namespace engine

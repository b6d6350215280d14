#pragma once
// The proximity culling of one map, on the map's root object: around the ship the local player
// sails it keeps the buildings, forts, caverns, people and decor under the root switched on within
// a radius and off beyond it, and applies the remote hits queued for buildings out of range.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <deque>
#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class BufferedElements;
class CanvasController;
class BuildingCollider;
class CavernCollider;
class FortressCollider;
class PeopleController;

class Buffer final : public TimedUpdateClass
{
public:
    struct BulletImpact
    {
        float positionX = 0.0f;
        float positionY = 0.0f;
        int impactDamage = 0;
    };
    static constexpr float IMPACT_REACH = 4.0f;

    // Gathers what stands under the root, active, at this moment.
    void OnCreate() override;
    // Follows the solo HUD's minimap: opening widens the decor's radius, closing narrows it back.
    void OnUpdate(float dt) override;
    // Every 4 s (and on the first frame): a pass.
    void TimedUpdate(float globalDeltaTime) override;

    // Asks for a pass one frame later. Nothing without a ship, online outside a game, or while
    // the minimap is shown.
    void RefreshBuffer();
    // A remote ball struck a building at (x, y): queued when that point is beyond the radius, and
    // the next pass comes sooner.
    void HitBuilding(float x, float y, int bulletDamage);
    engine::Routine RefreshCulling();
    // Online: draws and colliders of one decor element switched without deactivating it.
    void SetEnabledBufferElement(engine::GameObject& element, bool enable);

    float boatDistance = 0.0f;
    float timer = 0.0f;
    std::vector<engine::Handle<BuildingCollider>> allBuildings;
    std::vector<engine::Handle<PeopleController>> allPeople;
    std::vector<engine::Handle<BufferedElements>> allElements;
    std::vector<engine::Handle<FortressCollider>> fortressColliders;
    std::vector<engine::Handle<CavernCollider>> cavernColliders;
    float selfFocusDistance = 85.0f;
    float groupFocusDistance = 120.0f;
    float distance = 0.0f;
    float distancebuffered = 0.0f;
    bool isMapActive = false;
    int damagebufferQueueSize = 0;
    std::deque<BulletImpact> damagebufferQueue;
    engine::Handle<engine::GameObject> mainPlayer;

    int PassesRun() const { return passes_; }
    // The whole pass at once, as RefreshCulling runs it a frame after being asked.
    void Pass();

private:
    bool PassOpen() const;
    void CullBuildings(engine::GameObject& ship);

    engine::Handle<CanvasController> hud_;
    int passes_ = 0;
    bool minimapSeen_ = false;
};

} // namespace game

#pragma once
// The broadsides of a player ship, solo and online: a cool-down per side against one shared reload
// time, a charge held on a fire button, the staggered salvo, the long shot and the special
// ammunition. Every projectile is made by the ship through BulletShotControllerInterface.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class Slider;
class Transform;
} // namespace engine

namespace game
{

class BulletShotControllerInterface;
class FireButtonsListener;

class PlayerCannonsManager : public engine::Component
{
public:
    // What the original kept in statics, one copy per game instance.
    struct Shared
    {
        float genericCoolDownForShoooting = 3.0f; // seconds between two shots of a side
        int timerReductions = 0;                  // hourglasses running
        bool fireLeftSide = false;
        bool fireRightSide = false;
        engine::Handle<engine::Slider> LeftLoader;
        engine::Handle<engine::Slider> RightLoader;

        static Shared& Of(engine::GameInstance& instance);
        static Shared& Get(); // the running instance's
    };
    static float GenericCoolDownForShoooting();
    // Sets the reload time as it stands now (a shop upgrade scales the current value) and
    // restarts both reload bars.
    static void SetGenericCoolDownForShoooting(float value);
    // For ship loads: the ship's own reload time, halved for each hourglass still running so that
    // each hourglass's end doubles it back to the ship's time and no further.
    static void LoadShipCoolDown(float reloadSpeed);

    static constexpr const char* NORMAL = "Normal";
    static constexpr const char* CHAINED = "Chained";
    static constexpr const char* MINES = "Mines";
    static constexpr const char* OIL = "Oil";
    static constexpr const char* DRAGON = "Dragon";
    static constexpr const char* FIREBRAND = "Firebrand";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    // Gives back the hourglasses this ship started: their routines stop with the component.
    void OnDisable() override;

    void ShootLeftSide(const std::vector<engine::Transform*>& cannonBulletSpawnPoint, const std::string& bulletType);
    void ShootRightSide(const std::vector<engine::Transform*>& cannonBulletSpawnPoint, const std::string& bulletType);
    void ChargeLeftFire();
    void ChargeRightFire();
    void FreezeWeapon();
    void ClearGauges();
    void ShootBertha(engine::Transform& grosseBerthaSpawnPoint, engine::Vec2 bulletDestPoint, float distance,
                     float directionX, float directionY);
    void CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX, float posY,
                          const std::string& type);
    void ReloadWeaponFx();
    void ReduceTimers(int duration);
    engine::Routine ReturnToNormalTimers(int duration);

    float leftCanonsCooldown = 0.0f;
    float rightCanonsCooldown = 0.0f;
    float timePressedL = 0.0f;
    float timePressedR = 0.0f;
    bool fullGaugeL = false;
    bool fullGaugeR = false;
    std::string pingChargedFire; // template paths, set in the ship template
    engine::Handle<engine::GameObject> chargedGaugeL;
    engine::Handle<engine::GameObject> chargedGaugeR;
    engine::Handle<engine::GameObject> fireChargeL;
    engine::Handle<engine::GameObject> fireChargeR;
    engine::Handle<engine::GameObject> LeftFire;
    engine::Handle<engine::GameObject> RightFire;
    std::string BulletePrefab;
    std::string BulleteLongShotPrefab;
    std::string GrosseBerthaPrefab;
    std::string chainedBulletsPrefab;
    std::string dragonShotPrefab;
    std::string firebrandPrefab;
    std::string MinesPrefab;
    std::string OilPrefab;

private:
    bool RemoveIfNotMine();
    void WireFireButton(engine::GameObject* buttonObject, void (FireButtonsListener::*down)(),
                        void (FireButtonsListener::*up)());
    void ShootSide(int direction, const std::vector<engine::Transform*>& points, const std::string& type);
    void CannonSimpleShot(const std::string& bullet, const std::vector<engine::Transform*>& points, int direction,
                          const std::string& type);
    void CannonLongShot(const std::string& bullet, engine::Transform& point, int direction, const std::string& type);
    engine::Routine NextCannon(float delay, std::string bullet, engine::Handle<engine::GameObject> point, int direction,
                               int vitesse, std::string type);
    engine::Routine NextOil(float delay, engine::Handle<engine::GameObject> point, float x, float y);
    void Rumble(float left, float right, float seconds);
    void ShowGauge(engine::GameObject* gauge, engine::Vec2 scale);
    void HideGauge(engine::GameObject* gauge);
    void ShowMarker(bool left);
    BulletShotControllerInterface* Shots() const;

    int ownReductions_ = 0; // hourglasses this component started and has not ended
    float ShootingDelay() const;
};

} // namespace game

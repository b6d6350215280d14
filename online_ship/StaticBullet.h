#pragma once
// What an online ship drops astern, on every client: the mine (harmless for 4 s, then it blows up
// the first hull that touches it) and the oil slick (it burns through the middle third of its
// life). Both blast the ships close by when their life ends. Each hurt ship is reported once for
// the room: a touch by the client that sails the touched ship, a blast by the shooter's client.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Collider;
class GameInstance;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class OnlineShip;

class StaticBullet final : public engine::Component
{
public:
    static constexpr const char* MINES_TEMPLATE = "Bullets/OnlineMines";
    static constexpr const char* OIL_TEMPLATE = "Bullets/OnlineOil";
    static constexpr const char* TAG = "OnlineStaticShot";
    static constexpr const char* EXPLOSION_TEMPLATE = "Effects/OnlineMinesExplosion";
    static constexpr const char* EXPLOSION_TAG = "MinesExplosion";
    static constexpr const char* FIRES = "Fires";
    static constexpr float BLAST_RADIUS = 5.0f; // ships strictly closer are blasted
    static constexpr float ARMING_SECONDS = 4.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    // A hull touching an armed mine; only the touched ship's own client acts.
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsShooterCopy() const;
    bool IsArmed() const;

    std::string killerID;
    float bulletLife = 20.0f; // seconds, from the template
    float startLife = 0.0f;
    engine::Handle<engine::Collider> minesCollider;
    bool isMines = false;
    std::string minesExplosion = EXPLOSION_TEMPLATE;
    engine::AudioClipPtr minesExplode;
    engine::Handle<engine::GameObject> fires;
    std::vector<engine::Handle<engine::ParticleSystem>> firesParticle;
    engine::AudioClipPtr oilFire;
    bool isOil = false;
    bool oilOnFire = false;
    int teamNumber = 0;

    // Explosions this copy has shown.
    int explosionsShown = 0;

private:
    net::NetworkView* View() const;
    OnlineShip* ShipById(const std::string& id) const;
    bool FromOwner(const net::RpcInfo& info) const;
    engine::Routine ActivateMine();
    engine::Routine BurnOil();
    void PutOutFire();
    void Explode(bool withSound);
    void Spend();
    void BlastShips();
    void ShipHit(const net::RpcInfo& info, const std::string& id, int damage);
    engine::Routine RemoveAfterHit();

    engine::Handle<engine::AudioSource> burningLoop_;
    std::vector<std::string> booked_; // ships already reported to the scoring (master)
    bool spent_ = false;              // blown up or expired on this client
    bool removing_ = false;
};

// Registers the mine, the oil slick and the mine's explosion with the instance's resources.
void RegisterOnlineStaticShotTemplates(engine::GameInstance& instance);

} // namespace game

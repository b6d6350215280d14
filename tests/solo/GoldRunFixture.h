#pragma once
// A small gold run for the economy's tests: the economy objects of the real scene, a ship that
// sails where it is told and reacts to the lair, shop and tutorial triggers the way the player's
// ship does, and stand-ins for the merchant spawner and pointer.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/SoloShipPowers.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/SoloSceneKit.h"
#include "solo/GoldRunEconomyBuilder.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/StoreManager.h"
#include "solo/TutorialWorld.h"
#include "tests/support/HeadlessFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace goldrun_test
{

// Answers the economy through two interfaces with plain public fields. Accessors that return a
// reference let the economy write straight into them, and a test can set or read the same value.
// The powers do nothing, except for armour, which a test can see refilled.
class FakeGoldRunShip final : public engine::Component, public game::GoldRunShip, public game::SoloShipPowers
{
public:
    bool AtBase() const override { return atBase_; }
    bool IsAnchorOn() const override { return isAnchorOn_; }
    void HammerPower() override {}
    void ArmorPower() override
    {
        if (auto* health = GetObject().GetComponent<game::HealthController>())
            health->Armor = health->MaxArmor;
    }
    void AdrenalineChoirsPower() override {}
    void AdrenalineChoirsPowerEnd() override {}
    void DamageBoostPower() override {}
    void DamageBoostPowerEnd() override {}

    // Sets the whole velocity anew on each physics step: full speed straight at the target, or
    // zero with no target or within 0.05 units of it. The distance check also keeps Normalized
    // away from a zero vector.
    void OnFixedUpdate(float) override
    {
        auto* body = GetObject().GetComponent<engine::Rigidbody2D>();
        if (!body)
            return;
        engine::Vec2 velocity{};
        if (target)
        {
            const engine::Vec2 to = *target - GetTransform().Position();
            if (to.Length() > 0.05f)
                velocity = to.Normalized() * speed_;
        }
        body->SetVelocity(velocity);
    }

    // Goes by the object's name, so the names must match those the economy's builder gives its
    // triggers. It runs on entering only: a ship already inside gets no second offer until it
    // leaves and comes back.
    void OnTriggerEnter(engine::Collider& other) override
    {
        const std::string& name = other.GetObject().Name();
        if (name == "PlayerLair")
        {
            if (game::GoldTracker* tracker = game::GoldTracker::instance())
                (void)tracker->OfferDeposit();
        }
        else if (name == "StoreZone")
        {
            if (game::StoreManager* store = game::StoreManager::Find(GetScene()))
                store->OfferShop();
        }
        else if (name == "PlayerLairTutorial")
        {
            // The first visit counts only after the pillage is done. The value moves from 0 to 1
            // and no other value is touched, so later progress is not overwritten.
            auto* tutorial = GetScene().FindObjectOfType<game::InteractiveTutorial>();
            if (tutorial && tutorial->pillageDone && firstTimeBase_ == 0)
                firstTimeBase_ = 1;
        }
    }

    int& goldMultiplier() override { return goldMultiplier_; }
    float& speed() override { return speed_; }
    float& rotateSpeed() override { return rotateSpeed_; }
    bool& atBase() override { return atBase_; }
    bool& isAnchorOn() override { return isAnchorOn_; }
    float& durationSpeed() override { return durationSpeed_; }
    bool& bonusWindOn() override { return bonusWindOn_; }
    bool& bonusWindSpawn() override { return bonusWindSpawn_; }
    float bonusVitesse() const override { return 3.0f; }
    engine::AudioClipPtr bonusSpeed() const override { return nullptr; }
    int& cannonNumber() override { return cannonNumber_; }
    int& merchantsKilled() override { return merchantsKilled_; }
    int& merchantsPillaged() override { return merchantsPillaged_; }
    int& firstTimeBase() override { return firstTimeBase_; }
    bool& actionBlocked() override { return actionBlocked_; }
    std::shared_ptr<game::UpgradableShipDefinition> currentShip() const override { return record; }
    // Nothing is reloaded or drawn here; the counters let a test see that the economy asked for
    // it.
    void ReloadBulletSpawnsPoint() override { ++cannonReloads; }
    void lifeDisplayUpdate() override { ++lifeDisplays; }

    // Empty means stay in place, which is how the ship starts.
    std::optional<engine::Vec2> target;
    std::shared_ptr<game::UpgradableShipDefinition> record;
    int cannonReloads = 0;
    int lifeDisplays = 0;

    int goldMultiplier_ = 1;
    float speed_ = 10.0f;
    float rotateSpeed_ = 180.0f;
    bool atBase_ = false;
    bool isAnchorOn_ = false;
    float durationSpeed_ = 0.0f;
    bool bonusWindOn_ = false;
    bool bonusWindSpawn_ = false;
    int cannonNumber_ = 4;
    int merchantsKilled_ = 0;
    int merchantsPillaged_ = 0;
    int firstTimeBase_ = 0;
    bool actionBlocked_ = false;
};

// Spawns nothing: between is not counted down, and number and locked change only when someone
// writes to them.
class FakeSpawner final : public engine::Component, public game::TutorialMerchantSpawner
{
public:
    int& merchantNumber() override { return number; }
    bool& spawnLocked() override { return locked; }
    float& timeBtwSpawn() override { return between; }
    int number = 0;
    bool locked = false;
    float between = 30.0f;
};

class FakePointer final : public engine::Component, public game::TutorialMerchantPointer
{
public:
    int& inRange() override { return range; }
    int range = 0;
};

// All three points lie on the x axis. From START to LAIR is 30 units, about 3 s at speed 10. A
// straight course from START to STORE runs through LAIR, so the ship enters the lair's trigger on
// the way.
inline constexpr engine::Vec2 LAIR{0.0f, 0.0f};
inline constexpr engine::Vec2 STORE{60.0f, 0.0f};
inline constexpr engine::Vec2 START{-30.0f, 0.0f};

class GoldRunFixture : public testing_support::HeadlessFixture
{
protected:
    // Builds and loads the run; tutorialDone says whether this player finished the tutorial.
    void StartRun(bool tutorialDone = true)
    {
        engine::GameInstance& game = Game();
        scope_ = std::make_unique<engine::GameInstance::Scope>(game);
        // Mode, save and tutorial flag are set before the load, so that components find them when
        // they start.
        game::GameSettings::Of(game).SoloMode = game::SoloMode::GoldenRun;
        game::SaveDataManager::Of(game).InitializeSaveDatas(); // a player who has started the game before
        game::SaveData& record = game::SaveDataManager::Of(game).LoadDatas();
        record.data_TutoComplete = tutorialDone;
        // The flag is kept in two places, the saved record and the configuration; both get the
        // same value so that they cannot disagree.
        game::GameConfigurationManager::Of(game).data_TutoComplete = tutorialDone;
        // The builder holds this fixture and calls the virtual Build, so a derived fixture can
        // change the scene, and the fixture has to outlive any load.
        game.Scenes().Register("GoldenRun", 3, [this](engine::Scene& scene) { Build(scene); });
        ASSERT_TRUE(game.Scenes().LoadNow("GoldenRun"));
        Step();
    }

    void TearDown() override
    {
        scope_.reset();
        HeadlessFixture::TearDown();
    }

    virtual void Build(engine::Scene& scene)
    {
        scene.BeginBatch();
        engine::GameObject& ship = scene.CreateObject("PlayerShip");
        ship.SetTag("Player");
        ship.GetTransform().SetPosition(START);
        auto& body = ship.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
        // The sea is seen from above; with gravity the dynamic body would drift down between
        // velocity updates.
        body.SetGravityScale(0.0f);
        ship.AddComponent<engine::CircleCollider2D>(1.0f);
        auto& fake = ship.AddComponent<FakeGoldRunShip>();
        auto& health = ship.AddComponent<game::HealthController>();
        health.Health = health.MaxHealth = 100;
        health.Armor = health.MaxArmor = 50;
        health.ShipSpeed = 10.0f;
        health.TurningRadius = 180;
        auto shipRecord = std::make_shared<game::UpgradableShipDefinition>();
        shipRecord->itemSlotNumber = 6;
        shipRecord->SetItemStackNumber(2);
        shipRecord->SetTurningRadius(180);
        fake.record = shipRecord;
        scene.CreateObject("MerchantSpawnerHandler").AddComponent<FakeSpawner>();
        scene.CreateObject("MerchantPointer").AddComponent<FakePointer>();
        game::GoldRunEconomyDef def;
        // The real HUD the economy's components work with (its buttons, its game panel).
        def.canvas = &game::BuildSoloCanvas(scene);
        def.lair = LAIR;
        def.store = STORE;
        def.tutorialLair = LAIR;
        game::BuildGoldRunEconomy(scene, def);
        scene.EndBatch();
    }

    engine::GameObject& ShipObject() { return *GetScene().FindWithTag("Player"); }
    FakeGoldRunShip& Ship() { return *ShipObject().GetComponent<FakeGoldRunShip>(); }
    game::HealthController& Health() { return *ShipObject().GetComponent<game::HealthController>(); }
    game::GoldTracker& Tracker() { return *game::GoldTracker::instance(); }
    game::StoreManager& Store() { return *game::StoreManager::Find(GetScene()); }
    // Also finds a tutorial whose object is inactive, which the ship's own search in
    // OnTriggerEnter does not ask for.
    game::InteractiveTutorial& Tutorial() { return *GetScene().FindObjectOfType<game::InteractiveTutorial>(true); }
    FakeSpawner& Spawner() { return *GetScene().Find("MerchantSpawnerHandler")->GetComponent<FakeSpawner>(); }
    FakePointer& Pointer() { return *GetScene().Find("MerchantPointer")->GetComponent<FakePointer>(); }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
    float TimeScale() { return Game().GetTime().TimeScale(); }
    engine::GameObject* Object(const char* path) { return game::goldrun::FindAny(GetScene(), path); }
    bool IsActive(const char* path)
    {
        engine::GameObject* o = Object(path);
        return o && o->ActiveInHierarchy();
    }
    // Presses a button the way a player does: nothing happens when it is hidden or locked.
    void Press(const char* path)
    {
        engine::Button* button = game::goldrun::FindButton(GetScene(), path);
        // A missing button ends this helper, not the calling test, which goes on with the failure
        // recorded.
        ASSERT_NE(button, nullptr) << path;
        button->Press();
        Step();
    }
    bool Interactable(const char* path)
    {
        engine::Button* button = game::goldrun::FindButton(GetScene(), path);
        return button && button->IsInteractable();
    }
    // Sails the ship into the lair carrying that much gold and waits for the money panel.
    void SailIntoLairWith(int gold)
    {
        // The gold is set before the ship moves, since the offer is made on arrival. The ship has
        // to start outside the lair, or there is no entry to trigger it. The wait allows 600 steps
        // and fails if the panel stays shut.
        Tracker().SetGold(gold);
        Ship().target = LAIR;
        ASSERT_TRUE(StepUntil([this] { return IsActive("Money"); }, 600)) << "the money panel never opened";
    }

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

} // namespace goldrun_test

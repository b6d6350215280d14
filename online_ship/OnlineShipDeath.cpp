/*
 * Takes a ship through sinking and coming back. DieProcess puts a copy's state and looks into the
 * dead form and calls Death for the effect of the given cause; steps that touch the HUD, the fleet
 * or the networked wreck run on the owner's copy only. Revive clears IsDead and starts
 * PlayerReturn, which shows hull, shadow and wake after waits and gives up if returnGeneration_
 * has moved on. A megalodon kill begins in MegalodonDeath on the owner's side and is staged by
 * MegalodonKill on the master's.
 */
#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/ShiftParticleSprite.h"
#include "core/SoundPlayerManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "world/MegalodonTrigger.h"

// A sunk ship on every client, its owner's wear and controls, the megalodon's kill, and the
// return in steps once the match grants a new spawn.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* BOAT_SPRITE = "BoatSprite";
// The shadow is an object of its own in the scene, found by this prefix plus the ship's name: a
// ship named "A" has "ShadowA".
constexpr const char* SHADOW_PREFIX = "Shadow";
constexpr float DEATH_FX_SECONDS = 3.0f;
constexpr float MEGALODON_FX_SECONDS = 5.0f;
constexpr float SHADOW_ALPHA = 0.725f;
constexpr float FULL_VOLUME = 100.0f;
constexpr int EVENT_MEGALODON_DEATH = 5;

template <class T> T* OnTagged(engine::Scene& scene, const char* tag)
{
    engine::GameObject* o = scene.FindWithTag(tag);
    return o ? o->GetComponent<T>() : nullptr;
}

MegalodonTrigger* Trigger(engine::Scene& scene)
{
    engine::GameObject* o = scene.Find(MegalodonTrigger::OBJECT_NAME);
    return o ? o->GetComponent<MegalodonTrigger>() : nullptr;
}

// The wreck in the megalodon's jaws takes the look of the ship it swallowed.
void CopyHullLook(const engine::GameObject& ship, engine::GameObject& boat)
{
    // Shape and sprite are copied separately, each only when both objects have one; the rotation
    // is taken over in any case. Whether the hull is enabled is not copied, so a ship already
    // hidden does not hide its wreck.
    const auto* hull = ship.GetComponent<engine::ShapeRenderer>();
    auto* copy = boat.GetComponent<engine::ShapeRenderer>();
    if (hull && copy)
    {
        copy->points = hull->points;
        copy->color = hull->color;
        copy->outlineColor = hull->outlineColor;
        copy->outlineWidth = hull->outlineWidth;
    }
    const auto* sprite = ship.GetComponent<engine::SpriteRenderer>();
    if (auto* boatSprite = boat.GetComponent<engine::SpriteRenderer>(); sprite && boatSprite)
        boatSprite->sprite = sprite->sprite;
    boat.GetTransform().SetRotation(ship.GetTransform().Rotation());
}

} // namespace

void OnlineShip::DieProcess(const std::string& state)
{
    heard.push_back("DieProcess:" + state);
    ++returnGeneration_; // a return still under way must not show the wreck again
    auto* health = GetComponent<HealthController>();
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // The wear of a death falls on the owner's own fleet only, never on another client's.
    if (IsMine() && upgradableShipDefinition &&
        upgradableShipDefinition->StoreType() == UpgradableShipDefinition::StoreShipType::Owned)
        if (auto owned = config.GetOwnedShipDefinitionById(upgradableShipDefinition->EntityID()))
            owned->SetConditionOfUse(owned->ConditionOfUse() - config.ConditionOfUsePenalityForDeath);
    startTimeGoldBank = 0.0f;
    // From here HullInPlay is false, a further megalodon bite is ignored, and a running
    // PlayerReturn stops at its next check.
    IsDead = true;
    if (health)
    {
        currentSpeed = health->CurrentSpeed;
        if (auto* body = GetComponent<engine::Rigidbody2D>(); body && health->Mass > 0.0f)
            body->SetMass(health->Mass);
    }
    if (IsMine())
    {
        CloseHudOverlays();
        if (auto* hud = OnTagged<OnlineUIController>(GetScene(), CANVAS_TAG); hud && hud->isPauseDisplayed)
            hud->ReturnToGame();
        // The anchor comes up and the mortar is put away, aiming or not.
        ReleaseAnchorAndMortar();
    }
    SetHullShown(false);
    WaveParticleState(1);
    if (engine::GameObject* shadow = GetScene().Find(SHADOW_PREFIX + GetObject().Name()))
        for (auto* s : shadow->GetComponentsInChildren<engine::SpriteRenderer>(true))
            s->color = engine::Color::Clear();
    Death(state);
    DisableInputs = true;
    if (health)
        if (engine::ParticleSystem* fire = health->fireShip.Get())
        {
            fire->Stop(true);
            // Cut loose so that what is left of the fire stays where the ship sank and does not
            // travel with it to the new spawn.
            fire->GetObject().SetParent(nullptr);
        }
    WaveParticleState(1);
    // Comes last, so the callback finds the ship already dead, hidden and without inputs.
    if (IsMine() && onOwnerDeath)
        onOwnerDeath(state);
}

// "Normal" creates the wreck from the owner's copy alone, since the network client shows it to
// everyone. "Megalodon" acts on whichever copy it runs on, because each client's wreck has to take
// its look from that client's own copy of the ship. Any other cause shows nothing here, but the
// owner's powers are still reset.
void OnlineShip::Death(const std::string& state)
{
    auto* health = GetComponent<HealthController>();
    if (state == "Normal" && IsMine())
    {
        // One wreck per death on the network, so every client sees exactly one.
        if (net::Client* client = net::Client::Of(Instance()))
            if (engine::GameObject* fx = client->Instantiate(DEATH_FX_TEMPLATE, GetTransform().Position()))
            {
                ++deathEffectsSent;
                if (auto* shift = fx->GetComponent<ShiftParticleSprite>(); shift && health)
                    shift->ShipType = health->ShipType;
                // The view id is kept rather than the pointer, as the object may be gone by the
                // time the 3 seconds are over.
                if (auto* fxView = fx->GetComponent<net::NetworkView>())
                    StartRoutine(RemoveDeathEffect(fxView->ViewId()));
            }
        if (SoundPlayerManager* service = SoundService())
            service->PlayOneShot(SoundPlayerManager::AudioType::hit, sounds.deathClip, FULL_VOLUME, 0.0f);
    }
    else if (state == "Megalodon")
    {
        if (engine::GameObject* boat = GetScene().Find(BOAT_SPRITE))
            CopyHullLook(GetObject(), *boat);
    }
    if (!IsMine())
        return;
    if (auto* stack = OnTagged<BonusAndStackController>(GetScene(), CANVAS_TAG))
    {
        stack->ResetStackCases();
        // A new power flag on the stack must be added to this list, or it stays on into the next
        // life.
        for (bool* flag :
             {&stack->doubleFireLeft, &stack->doubleFireRight, &stack->chainedBulletLeft, &stack->chainedBulletRight,
              &stack->dragonLeft, &stack->dragonRight, &stack->firebrandLeft, &stack->firebrandRight, &stack->minesLeft,
              &stack->minesRight, &stack->oilLeft, &stack->oilRight, &stack->boatDamagedPowered})
            *flag = false;
    }
    // Drops slow-downs still pending, such as those LandFriction adds, so the next life starts
    // without them.
    if (health)
        health->deltaSpeedList.clear();
}

engine::Routine OnlineShip::RemoveDeathEffect(int32_t viewId)
{
    co_await engine::WaitSeconds(DEATH_FX_SECONDS);
    if (net::Client* client = net::Client::Of(Instance()))
        client->Destroy(viewId);
}

void OnlineShip::Revive()
{
    // Has to be false before the routine makes its checks, or PlayerReturn would stop without
    // showing the hull.
    IsDead = false;
    heard.push_back("Revive");
    StartRoutine(PlayerReturn());
}

engine::Routine OnlineShip::PlayerReturn()
{
    // Each return holds its own number. Say this one gets 6: a death during the wait makes the
    // counter 7 and a second revival 8. IsDead is then false again, but 6 is not 8, so the old
    // routine stops and only the newest shows the ship.
    const int generation = ++returnGeneration_;
    auto stillReturning = [this, generation] { return !IsDead && generation == returnGeneration_; };
    co_await engine::NextFrame();
    if (MegalodonTrigger* trigger = Trigger(GetScene()))
        trigger->death = false;
    if (IsMine())
        if (auto* hud = OnTagged<OnlineUIController>(GetScene(), CANVAS_TAG))
            OnlineUIController::Show(hud->gamePanel, true);
    co_await engine::WaitSeconds(REVIVE_SHOW_DELAY);
    if (!stillReturning())
        co_return;
    SetHullShown(true);
    // DieProcess made these sprites fully clear, so the whole colour is set again, not just the
    // alpha.
    if (engine::GameObject* shadow = GetScene().Find(SHADOW_PREFIX + GetObject().Name()))
        for (auto* s : shadow->GetComponentsInChildren<engine::SpriteRenderer>(true))
            s->color = engine::Color{0.0f, 0.0f, 0.0f, SHADOW_ALPHA};
    co_await engine::WaitSeconds(Instance().GetRandom().Range(WAKE_DELAY_MIN, WAKE_DELAY_MAX));
    if (!stillReturning())
        co_return;
    WaveParticleState(0);
    if (MegalodonTrigger* trigger = Trigger(GetScene()))
        trigger->transition = false;
}

void OnlineShip::MegalodonDeath()
{
    // Called on the hunting client, whose own ship the megalodon took: its pad feels the bite
    // (the master's player has nothing to do with it), then the master stages the kill.
    if (!IsMine() || IsDead)
        return;
    RumbleOwnerPad(1.0f, 1.0f, 1.5f);
    if (MegalodonTrigger* trigger = Trigger(GetScene()))
        trigger->outZone = false;
    if (net::NetworkView* view = View())
        view->Rpc("MegalodonDeath", net::Target::MasterClient);
}

void OnlineShip::MegalodonKill()
{
    // On the master's copy of the victim.
    if (IsDead)
        return;
    // The master hides the victim at once, ahead of the ShipForMonsterDeath call that goes to all.
    for (auto* r : GetObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        r->SetEnabled(false);
    net::Client* client = net::Client::Of(Instance());
    // The kill is staged where the victim sails, not at the master's own ship.
    if (engine::GameObject* fx =
            client ? client->Instantiate(MEGALODON_FX_TEMPLATE, GetTransform().Position()) : nullptr)
    {
        engine::Log::Warning(TAG, "megalodon kill " + fx->Name());
        // Dresses the wreck on the master; on a client where Death runs with "Megalodon", it does
        // the same from that client's copy of the ship.
        if (engine::GameObject* boat = fx->FindChild(BOAT_SPRITE))
            CopyHullLook(GetObject(), *boat);
        if (auto* fxView = fx->GetComponent<net::NetworkView>())
            StartRoutine(RemoveMegalodonEffect(fxView->ViewId()));
    }
    // Stands outside the block above, so the call goes out even when the effect could not be
    // created.
    if (net::NetworkView* view = View())
        view->Rpc("ShipForMonsterDeath", net::Target::All);
    // Reports the health the victim has at this moment, or 0 when it has no HealthController.
    const auto* health = GetComponent<HealthController>();
    Report(EVENT_MEGALODON_DEATH, health ? health->Health : 0);
}

engine::Routine OnlineShip::RemoveMegalodonEffect(int32_t viewId)
{
    // Removed from the network, so no client keeps a copy once it has played.
    co_await engine::WaitSeconds(MEGALODON_FX_SECONDS);
    if (net::Client* client = net::Client::Of(Instance()))
        client->Destroy(viewId);
}

} // namespace game

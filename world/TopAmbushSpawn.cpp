/*
 * Raises an ambush when the player's ship enters a trigger zone and removes it when the ship
 * leaves. Entry plays a random voice clip, adds the zone to the camera's target group,
 * instantiates the ambush, sets up its bots and shows an alert for a few seconds. Exit takes the
 * zone out of the group and starts the delayed removal. The AmbushTop handle ties the two
 * together: while it is set, entering again raises nothing.
 */
#include "world/TopAmbushSpawn.h"

#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TargetGroup.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/AmbushSpawning.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
namespace names = world_names;
constexpr float ICON_SECONDS = 3.0f;
constexpr float REMOVE_DELAY = 0.1f;
constexpr float REARM_DELAY = 2.0f;
constexpr int BOT_SHIP_BASE = 100100401;
} // namespace

void TopAmbushSpawn::OnStart()
{
    // Hidden from the start, so the alert appears only with an ambush.
    if (engine::GameObject* alert = alertAmbush.Get())
        alert->SetActive(false);
    soundMana = SoundManager::Find(GetScene());
    if (engine::GameObject* group = GetScene().Find(names::CAMERA_TARGET_GROUP))
        targetGroup = group->GetComponent<engine::TargetGroup>();
}

void TopAmbushSpawn::OnTriggerEnter(engine::Collider& other)
{
    if (!other.GetObject().CompareTag(names::PLAYER_TAG) || !topZone)
        return;
    // One ambush at a time: sailing in again while one stands raises no second one.
    if (AmbushTop)
        return;
    engine::Scene& scene = GetScene();
    ambushPop = true;
    if (SoundManager* sounds = soundMana.Get(); sounds && !ambushClip.empty())
        if (engine::AudioSource* voice = sounds->playerVoice.Get())
            voice->PlayOneShot(ambushClip[static_cast<std::size_t>(
                Instance().GetRandom().Range(0, static_cast<int>(ambushClip.size())))]);
    // The zone itself joins the camera's group, so the view takes in the ambush as well as the
    // ship; OnTriggerExit removes the same object.
    if (engine::TargetGroup* group = targetGroup.Get())
        group->AddMember(GetObject(), CAMERA_WEIGHT, CAMERA_RADIUS);
    // ambushTop is the template's path and AmbushTop the instance standing in the world; they
    // differ only in the first letter. With no path or no such template the handle stays empty and
    // the bot setup below is skipped.
    if (!ambushTop.empty() && Instance().GetResources().HasTemplate(ambushTop))
        AmbushTop = scene.Instantiate(ambushTop, GetTransform().Position(), GetTransform().Rotation());
    // The ready-made ambush holds bare hulls: they stand like any ambush, at the zones' level.
    if (engine::GameObject* top = AmbushTop.Get())
    {
        const auto* player = other.GetObject().GetComponent<PlayerController>();
        // A ship without a PlayerController counts as multiplier 1.
        const int level = AmbushSpawning::LevelFor(player ? player->goldMultiplier : 1);
        for (EnemyController* bot : top->GetComponentsInChildren<EnemyController>())
        {
            if (auto* health = bot->GetComponent<HealthController>())
                health->reloadBasicShip(BOT_SHIP_BASE + level);
            bot->EnemyType = EnemyController::BotType::Ambush;
            bot->shipLevel = level;
            bot->ambushParent = top; // they rest facing as the zone does
            if (auto* body = bot->GetComponent<engine::Rigidbody2D>())
            {
                // Pinned in place, so the bots hold their station instead of drifting off.
                body->SetConstraints(engine::RigidbodyConstraints::FreezePosition);
                body->SetMass(AmbushSpawning::MASS);
            }
        }
    }
    if (engine::GameObject* alert = alertAmbush.Get())
    {
        alert->SetActive(true);
        StartRoutine(HideIcon());
    }
}

void TopAmbushSpawn::OnTriggerExit(engine::Collider& other)
{
    // Other objects leaving the zone must not end the player's ambush.
    if (!other.GetObject().CompareTag(names::PLAYER_TAG) || ambushTop.empty())
        return;
    if (engine::TargetGroup* group = targetGroup.Get())
        group->RemoveMember(GetObject());
    ambushPop = false;
    StartRoutine(DestroyAmbushTop());
    StartRoutine(RetourZone());
}

engine::Routine TopAmbushSpawn::HideIcon()
{
    co_await engine::WaitSeconds(ICON_SECONDS);
    if (engine::GameObject* alert = alertAmbush.Get())
        alert->SetActive(false);
}

engine::Routine TopAmbushSpawn::DestroyAmbushTop()
{
    // The ambush standing now, not one raised after the player came back.
    engine::Handle<engine::GameObject> leaving = AmbushTop;
    // Emptied before the wait, so a player who returns within the 0.1 seconds can raise a new
    // ambush while this routine still holds the old one.
    AmbushTop = {};
    co_await engine::WaitSeconds(REMOVE_DELAY);
    // The handle is read again after the wait, since the ambush may have been destroyed in the
    // meantime.
    if (engine::GameObject* top = leaving.Get())
        GetScene().Destroy(*top);
}

engine::Routine TopAmbushSpawn::RetourZone()
{
    co_await engine::WaitSeconds(REARM_DELAY);
    if (auto* zone = GetComponent<engine::Collider>())
        zone->SetEnabled(true);
}

} // namespace game

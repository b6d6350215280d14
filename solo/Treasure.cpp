/*
 * Turns the ship's nearness into a gold gain, a timed speed boost or a newly raised speed pick-up.
 * OnStart sets the contact radius and looks up the gain pop-up; TimedUpdate then measures the
 * distance and acts on the object's name or its windZone flag. isLocked carries a contact over
 * from one tick to the next, and the ship's bonusWindSpawn flag, shared by zones and speed
 * pick-ups, holds back further raises.
 */
#include "solo/Treasure.h"

#include "core/GameSettings.h"
#include "core/names/SceneNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/services/Random.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"

namespace game
{
namespace
{
constexpr float PERIOD = 1.0f;
constexpr int WIND_ZONE_RADIUS = 25;
constexpr int PICK_UP_RADIUS = 4;
constexpr float PICK_UP_LIFE = 30.0f;
constexpr int GOLD_BOOST = 500;
constexpr float SPEED_BOOST_SECONDS = 4.0f;
constexpr const char* GOLDEN_RUN_SCENE = named::scene::GOLDEN_RUN;
} // namespace

void Treasure::OnStart()
{
    Period = PERIOD;
    // Only an object with a template to raise gets the wide radius: 25 with speedBoost set, 4
    // without.
    distanceForContact = speedBoost.empty() ? PICK_UP_RADIUS : WIND_ZONE_RADIUS;
    if (GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun)
        if (engine::GameObject* pop = goldrun::FindAny(GetScene(), "goldAnim"))
        {
            goldAnim = pop->GetComponent<engine::Animator>();
            goldPlus = pop->GetComponentInChildren<engine::Text>(true);
        }
    // Wind zones stay in place; anything else removes itself after 30 seconds if nobody takes it.
    if (!windZone)
        StartRoutine(DestroyBonus());
}

void Treasure::TimedUpdate(float)
{
    engine::Scene& scene = GetScene();
    engine::GameObject* shipObject = scene.FindWithTag("Player");
    GoldRunShip* ship = FindGoldRunShip(scene);
    if (!shipObject || !ship)
        return;
    distance = engine::Vec2::Distance(GetTransform().Position(), shipObject->GetTransform().Position());
    const float radius = static_cast<float>(distanceForContact);
    const std::string& name = GetObject().Name();

    if (distance < radius && !isLocked)
    {
        if (name.find("GoldBoost") != std::string::npos)
        {
            goldrun::PlayOnce(scene, BONUS_SOURCE, goldClip);
            scene.Destroy(GetObject());
            if (scene.Name() == GOLDEN_RUN_SCENE)
                if (GoldTracker* tracker = GoldTracker::instance())
                {
                    tracker->SetGold(tracker->Gold() + GOLD_BOOST);
                    MoreGold();
                }
            isLocked = true;
        }
        else if (name.find("SpeedBoost") != std::string::npos)
        {
            goldrun::PlayOnce(scene, BONUS_SOURCE, ship->bonusSpeed());
            // The speed is added only when no boost is running, while the time always adds up: a
            // second pick-up with 1.5 s left gives 5.5 s at the same speed.
            if (ship->durationSpeed() == 0.0f)
                ship->speed() += ship->bonusVitesse();
            ship->durationSpeed() += SPEED_BOOST_SECONDS;
            ship->bonusWindOn() = true;
            ship->bonusWindSpawn() = false;
            isLocked = true;
            scene.Destroy(GetObject());
        }
    }
    // A pick-up taken above has set isLocked, so one tick never does both.
    if (distance < radius && windZone && !isLocked)
    {
        if (!ship->bonusWindSpawn() && Instance().GetRandom().Range(0, 2) == 1 && !speedBoost.empty())
        {
            ship->bonusWindSpawn() = true;
            if (engine::GameObject* raised = scene.InstantiateAt(speedBoost, GetTransform().Position()))
                StartRoutine(DestroySpeedBonus(raised));
        }
        isLocked = true; // one roll per pass
    }
    // Leaving the radius re-arms the object for the next pass; at exactly the radius the lock
    // keeps its value.
    if (distance > radius)
        isLocked = false;
}

void Treasure::MoreGold()
{
    if (engine::Animator* animator = goldAnim.Get())
        animator->SetTrigger("Gold");
    goldrun::SetText(goldPlus.Get(), "+" + std::to_string(GOLD_BOOST));
}

engine::Routine Treasure::DestroyBonus()
{
    co_await engine::WaitSeconds(PICK_UP_LIFE);
    GetScene().Destroy(GetObject());
}

engine::Routine Treasure::DestroySpeedBonus(engine::Handle<engine::GameObject> raised)
{
    // The pick-up may be taken during this wait, so the handle is resolved afterwards and the flag
    // is cleared either way.
    co_await engine::WaitSeconds(PICK_UP_LIFE);
    if (engine::GameObject* pickUp = raised.Get())
        GetScene().Destroy(*pickUp);
    if (GoldRunShip* ship = FindGoldRunShip(GetScene()))
        ship->bonusWindSpawn() = false;
}

} // namespace game

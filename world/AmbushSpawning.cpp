/*
 * Raises and removes the ships of one ambush zone according to the player's distance from its
 * centre. Each TimedUpdate refreshes the level and the luck draw, then acts on the distance:
 * beyond 140 it clears a standing ambush and arms the zone, and between 120 and 140 an armed zone
 * tries to spring through spawnAmbush. Zones share one AmbushCount, whose count goes up in
 * spawnAmbush and down in destroyAmbush, so the two calls must stay paired. The ambushPop flag
 * keeps them so.
 */
#include "world/AmbushSpawning.h"

#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderable.h"
#include "engine/render/TargetGroup.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/AmbushCount.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <algorithm>

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";
constexpr float BEAT = 2.0f; // squared: a step every 4 s
constexpr float POP_FX_LIFETIME = 3.0f;
constexpr float ICON_SECONDS = 3.0f;
constexpr float REMOVE_DELAY = 0.1f;
constexpr int BOT_SHIP_BASE = 100100401;
constexpr int ZONE_ID_END = 10000000;
constexpr int NAME_END = 100000000;
constexpr int STRONG_MULTIPLIER = 11;
constexpr int STRONG_LEVEL = 4;
} // namespace

int AmbushSpawning::LevelFor(int m)
{
    if (m >= STRONG_MULTIPLIER)
        return STRONG_LEVEL;
    // The halving drops the fraction and the result is raised to at least 1: a multiplier of 1
    // gives level 1, and 7 gives level 3.
    return std::max(1, m / 2);
}

int AmbushSpawning::LuckCeilingFor(int m)
{
    if (m >= STRONG_MULTIPLIER)
        return 1;
    // The bound shrinks as the multiplier grows, which makes a draw of 1 likelier: 1 gives (10 -
    // 1) / 2 = 4, and 4 gives 3.
    return (10 - m) / 2;
}

void AmbushSpawning::OnCreate()
{
    if (engine::GameObject* player = GetScene().FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
}

void AmbushSpawning::OnStart()
{
    engine::Scene& scene = GetScene();
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        goldTracker = canvas->GetComponent<GoldTracker>();
    if (engine::GameObject* group = scene.Find(names::CAMERA_TARGET_GROUP))
        targetGroup = group->GetComponent<engine::TargetGroup>();
    if (engine::GameObject* handler = scene.Find(names::AMBUSH_HANDLER))
        ambushCount = handler->GetComponent<AmbushCount>();
    soundMana = SoundManager::Find(scene);
    // Relies on OnCreate having found the player; the alert stays hidden until a zone springs.
    if (PlayerController* player = playerControl.Get())
        if (engine::GameObject* alert = player->alertAmbush.Get())
            alert->SetActive(false);
    // One number for the whole zone, later copied to each of its bots.
    SpawnZoneId = Instance().GetRandom().Range(1, ZONE_ID_END);
    Period = BEAT;
}

void AmbushSpawning::TimedUpdate(float /*globalDeltaTime*/)
{
    engine::Scene& scene = GetScene();
    // While the map is open the whole step is skipped, so the zone neither springs nor clears.
    if (engine::GameObject* canvas = scene.Find(names::CANVAS_TAG))
        if (const auto* hud = canvas->GetComponent<CanvasController>(); hud && hud->isMapDislayed)
            return;
    const PlayerController* player = playerControl.Get();
    const int m = player ? player->goldMultiplier : 1;
    ambushLevel = LevelFor(m);
    // The luck is drawn afresh at each step, but spawnAmbush reads it only when an armed zone is
    // in the band.
    ambushLuck = Instance().GetRandom().Range(1, LuckCeilingFor(m));
    const engine::GameObject* centre = GetObject().FindChild(names::AMBUSH_CENTER);
    if (!centre || !player)
        return;
    currentDistance = engine::Vec2::Distance(player->GetTransform().Position(), centre->GetTransform().Position());
    distanceFordisplay = DISPLAY_DISTANCE;
    distanceForUndisplay = UNDISPLAY_DISTANCE;
    AmbushCount* count = ambushCount.Get();
    // For example, a step at 150 arms the zone, one at 130 springs it, one at 110 leaves the ships
    // standing and one at 145 removes them. A zone starts unarmed, so the player has to be seen
    // beyond 140 first.
    if (currentDistance > distanceForUndisplay)
    {
        if (ambushPop)
            destroyAmbush();
        // This comes after destroyAmbush, which lowers the count at once, so a zone can clear and
        // arm again in the same step.
        if (count && count->nbrAmbuses < count->maxAmbush)
            ambushAvailableForPop = true;
    }
    else if (currentDistance > distanceFordisplay && !ambushPop && ambushAvailableForPop)
        spawnAmbush();
}

// The points are the child objects that carry a renderable, without the centre. An object with
// several renderables is listed once, or it would get several ships on one spot.
std::vector<engine::GameObject*> AmbushSpawning::SpawnPoints() const
{
    std::vector<engine::GameObject*> points;
    for (engine::Renderable* r : GetObject().GetComponentsInChildren<engine::Renderable>())
    {
        engine::GameObject& o = r->GetObject();
        if (o.Name() == names::AMBUSH_CENTER || std::find(points.begin(), points.end(), &o) != points.end())
            continue;
        points.push_back(&o);
    }
    return points;
}

void AmbushSpawning::spawnAmbush()
{
    AmbushCount* count = ambushCount.Get();
    // The cap is checked again because another zone may have taken the last place since this one
    // was armed. Returning here leaves the zone armed, so it tries again at the next step in the
    // band.
    if (!count || count->nbrAmbuses >= count->maxAmbush || !GameConfigurationManager::Of(Instance()).data_TutoComplete)
        return;
    const GoldTracker* tracker = goldTracker.Get();
    if (ambushLuck == 1 && tracker && tracker->gold > 0)
    {
        engine::Scene& scene = GetScene();
        engine::Random& random = Instance().GetRandom();
        if (SoundManager* sounds = soundMana.Get(); sounds && !ambushClip.empty())
            if (engine::AudioSource* voice = sounds->playerVoice.Get())
                voice->PlayOneShot(
                    ambushClip[static_cast<std::size_t>(random.Range(0, static_cast<int>(ambushClip.size())))]);
        ambushPop = true;
        // The place is taken before any ship is made and whatever number is made; destroyAmbush
        // gives it back.
        count->nbrAmbuses += 1;
        const bool hasPop = !ambushesPopFx.empty() && Instance().GetResources().HasTemplate(ambushesPopFx);
        const bool hasShip = !ambushesGeneric.empty() && Instance().GetResources().HasTemplate(ambushesGeneric);
        if (!hasShip)
            engine::Log::Warning(TAG, "AmbushSpawning: no ambush ship template on " + GetObject().Name());
        for (engine::GameObject* point : SpawnPoints())
        {
            engine::Log::Info(TAG, "spawnAmbush  :  ___________________________________");
            engine::Log::Info(TAG, "spawnAmbush  : " + point->Name());
            const engine::Vec2 at = point->GetTransform().Position();
            if (hasPop)
                if (engine::GameObject* fx = scene.Instantiate(ambushesPopFx, at))
                    scene.Destroy(*fx, POP_FX_LIFETIME);
            if (!hasShip)
                continue;
            engine::GameObject* ship = scene.Instantiate(ambushesGeneric, at, point->GetTransform().Rotation());
            if (!ship)
                continue;
            // The ship's id is the base plus the level: level 3 loads 100100404.
            if (auto* health = ship->GetComponent<HealthController>())
                health->reloadBasicShip(BOT_SHIP_BASE + ambushLevel);
            ship->SetName("Ambush_" + std::to_string(random.Range(0, NAME_END)));
            if (auto* bot = ship->GetComponent<EnemyController>())
            {
                bot->EnemyType = EnemyController::BotType::Ambush;
                bot->ambushParent = point;
                bot->SpawnZoneId = SpawnZoneId;
                bot->shipLevel = ambushLevel;
            }
            if (auto* body = ship->GetComponent<engine::Rigidbody2D>())
            {
                // Pins the ship to its point, and the large mass goes with that; the wake is
                // removed just below.
                body->SetConstraints(engine::RigidbodyConstraints::FreezePosition);
                body->SetMass(MASS);
            }
            if (engine::GameObject* wake = ship->FindChild(names::WAVE_TRAIL))
                scene.Destroy(*wake);
            // Kept as a handle, since the ship may be destroyed before the zone clears.
            AmbushClones.emplace_back(ship);
        }
        if (PlayerController* player = playerControl.Get())
            if (engine::GameObject* alert = player->alertAmbush.Get())
            {
                alert->SetActive(true);
                StartRoutine(HideIcon());
            }
    }
    // Also reached when the draw failed or the player had no gold: the zone then has to be left
    // beyond 140 before it gets another try, so one approach gives one draw.
    ambushAvailableForPop = false;
}

void AmbushSpawning::destroyAmbush()
{
    // The flag and the count change at once, while the ships themselves go after a short delay in
    // the routine.
    ambushPop = false;
    if (AmbushCount* count = ambushCount.Get())
        count->nbrAmbuses -= 1;
    StartRoutine(DestroyAmbush());
}

engine::Routine AmbushSpawning::HideIcon()
{
    co_await engine::WaitSeconds(ICON_SECONDS);
    // The player and its icon are looked up again after the wait, as either may be gone by then.
    if (PlayerController* player = playerControl.Get())
        if (engine::GameObject* alert = player->alertAmbush.Get())
            alert->SetActive(false);
}

engine::Routine AmbushSpawning::DestroyAmbush()
{
    // Only the ships of this raising: a zone raised again meanwhile keeps its new ones.
    std::vector<engine::Handle<engine::GameObject>> ships;
    ships.swap(AmbushClones);
    co_await engine::WaitSeconds(REMOVE_DELAY);
    // Ships that were destroyed during the delay no longer resolve and are skipped.
    for (const auto& handle : ships)
        if (engine::GameObject* ship = handle.Get())
            GetScene().Destroy(*ship);
}

} // namespace game

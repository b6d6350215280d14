/*
 * Carries one story step from a hidden start to a recorded end. OnStart hides the marker and finds
 * the player, and the step then idles until RealStart shows it, says its line and, for a
 * Destruction step, hangs a marker on each listed building. From there OnUpdate works by type: the
 * reach, assault and destruction steps test for their own end and call NextStep. The flags
 * isStarted and isOver gate OnUpdate, so both an unstarted and a finished step cost nothing.
 */
#include "world/WayPointGeneric.h"

#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "solo/PlayerController.h"
#include "world/AssaultSpawnController.h"
#include "world/BuildingCollider.h"
#include "world/PointerForDestruction.h"
#include "world/SpeechBubble.h"

#include <algorithm>

namespace game
{

void WayPointGeneric::OnStart()
{
    ShowMarker(false);
    if (engine::GameObject* player = GetScene().FindWithTag("Player"))
        playerControl = player->GetComponent<PlayerController>();
    if (wayPointType == WayPointEventType::Cinematic)
        if (engine::GameObject* c = cinematic.Get())
            c->SetActive(false);
}

void WayPointGeneric::ShowMarker(bool shown)
{
    // The marker may be a sprite, a drawn shape or both, so each renderer found is switched.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->SetEnabled(shown);
    if (auto* shape = GetComponent<engine::ShapeRenderer>())
        shape->SetEnabled(shown);
}

// Looked up afresh at each use, since the player may have gone since OnStart; any missing link in
// the chain gives null.
engine::GameObject* WayPointGeneric::PlayerCanvas() const
{
    const PlayerController* player = playerControl.Get();
    const auto* health = player ? player->GetComponent<HealthController>() : nullptr;
    return health ? health->playerCanvas.Get() : nullptr;
}

void WayPointGeneric::RealStart()
{
    ShowMarker(true);
    isStarted = true;
    if (wayPointType == WayPointEventType::Destruction)
        for (const auto& handle : destructionList)
        {
            BuildingCollider* building = handle.Get();
            // A building that is gone, or a template that is not registered, gets no marker. The
            // step goes on with the rest.
            if (!building || TargetForDestruction.empty() ||
                !Instance().GetResources().HasTemplate(TargetForDestruction))
                continue;
            engine::GameObject* marker =
                GetScene().Instantiate(TargetForDestruction, building->GetTransform().Position());
            if (!marker)
                continue;
            marker->SetName(building->GetObject().Name() + "_Target");
            auto* pointer = marker->GetComponent<PointerForDestruction>();
            // The template may be pure artwork, so the script is added when it brings none.
            if (!pointer)
                pointer = &marker->AddComponent<PointerForDestruction>();
            // OnUpdate reads the building from here and not from destructionList, so a building
            // skipped above has no say in when the step ends.
            pointer->target = &building->GetObject();
            pointerForDestructionList.emplace_back(pointer);
        }
    engine::GameObject* canvas = PlayerCanvas();
    SpeechBubble::Hide(canvas, SpeechBubble::CAPTAIN);
    SpeechBubble::Show(canvas, SpeechBubble::LOOKOUT, TextForBubbleStep);
    StartRoutine(undisplaySpeechBubble(BUBBLE_SECONDS));
}

engine::Routine WayPointGeneric::undisplaySpeechBubble(float seconds)
{
    co_await engine::WaitSeconds(seconds);
    // The canvas is fetched after the wait, because the player may be destroyed during those
    // seconds.
    SpeechBubble::Hide(PlayerCanvas(), SpeechBubble::LOOKOUT);
}

// At exactly 5 units the player is not near yet, and a missing player counts as far away.
bool WayPointGeneric::PlayerNear() const
{
    const PlayerController* player = playerControl.Get();
    return player &&
           engine::Vec2::Distance(player->GetTransform().Position(), GetTransform().Position()) < NEAR_DISTANCE;
}

void WayPointGeneric::OnUpdate(float dt)
{
    if (!isStarted || isOver)
        return;
    switch (wayPointType)
    {
    case WayPointEventType::Storybubble:
    case WayPointEventType::MerchanAttack:
        break;
    case WayPointEventType::NextStep:
        if (PlayerNear())
            NextStep();
        break;
    case WayPointEventType::AssaultWaves:
    {
        AssaultSpawnController* assault = assaultSpawnController.Get();
        if (assault && PlayerNear())
            assault->startAndRun = true;
        const bool running = assault && assault->startAndRun;
        // The clock runs with the assault, not with the step. Clamping lands it on exactly 0,
        // which the equality test below needs: 0.01 s left with a dt of 0.016 gives 0 instead of
        // -0.006, and the step ends in this same update. A negative limit skips the countdown.
        if (TimeAllowed > 0.0f && running)
            TimeAllowed = std::max(0.0f, TimeAllowed - dt);
        // A missing controller counts as a beaten assault. Otherwise the waves must have run out
        // and the last enemy be gone.
        const bool beaten = !assault || (assault->wavesNumber == 0 && assault->Enemies.empty());
        if (beaten || TimeAllowed == 0.0f)
            NextStep();
        break;
    }
    case WayPointEventType::Destruction:
    {
        bool standing = false;
        for (const auto& handle : pointerForDestructionList)
        {
            PointerForDestruction* marker = handle.Get();
            engine::GameObject* target = marker ? marker->target.Get() : nullptr;
            if (!target)
                continue;
            auto* building = target->GetComponent<BuildingCollider>();
            if (!building)
                continue;
            building->SetEnabled(true);
            if (building->hitNbr >= building->maxHits)
            {
                GetScene().Destroy(*target);
                // Clearing the target makes later passes skip this entry, whatever the handle
                // would still return for a destroyed object.
                marker->target = {};
            }
            else
                standing = true;
        }
        if (standing)
            break;
        // Markers stay up until the last building has fallen, then go together. An empty list also
        // arrives here.
        for (const auto& handle : pointerForDestructionList)
            if (PointerForDestruction* marker = handle.Get())
                GetScene().Destroy(marker->GetObject());
        NextStep();
        break;
    }
    case WayPointEventType::Cinematic:
        if (PlayerNear())
        {
            if (engine::GameObject* c = cinematic.Get())
                c->SetActive(true);
            SpeechBubble::Show(PlayerCanvas(), SpeechBubble::LOOKOUT, TextForBubbleStep);
            // Refilled on each update while the player is near, so the five seconds count from the
            // moment of leaving.
            bubbleLeft_ = BUBBLE_SECONDS;
        }
        else if (bubbleLeft_ > 0.0f)
        {
            bubbleLeft_ -= dt;
            if (bubbleLeft_ <= 0.0f)
                SpeechBubble::Hide(PlayerCanvas(), SpeechBubble::LOOKOUT);
        }
        break;
    }
}

void WayPointGeneric::NextStep()
{
    if (isOver)
        return;
    isOver = true;
    ShowMarker(false);
}

void WayPointGeneric::ActionFromTestMenu()
{
    engine::Log::Info("story", "ActionFromTestMenu");
}

void WayPointGeneric::ActionFromTestMenuItem()
{
    engine::Log::Info("story", "ActionFromTestMenu");
}

} // namespace game

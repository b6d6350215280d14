/*
 * Runs a pickup that animates the HUD, plays a sound and, offline, removes itself when picked or
 * when its lifetime runs out. OnStart looks up the sound hub in both modes, but finds the player
 * and HUD and starts the expiry routine only offline. Online, TimedUpdate fills in the player and
 * HUD later, and PickBonus skips whatever is still null.
 */
#include "core/Bonus.h"

#include "core/GameSettings.h"
#include "core/MatchPresence.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game
{

void Bonus::OnStart()
{
    Period = 1.0f;
    engine::Scene& scene = GetScene();
    if (engine::GameObject* hub = scene.Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    if (MatchPresence::IsOnline())
        return;
    mainPlayer = scene.FindWithTag("Player");
    FindHud();
    StartRoutine(DestroyBonus());
}

void Bonus::FindHud()
{
    engine::GameObject* hud = GetScene().FindWithTag("Canvas");
    canvas = hud;
    engine::GameObject* anim = hud ? hud->FindChild(BONUS_ANIM) : nullptr;
    engine::GameObject* stack = hud ? hud->FindChild(STACK_ANIM) : nullptr;
    bonusAnim = anim ? anim->GetComponent<engine::Animator>() : nullptr;
    stackAnim = stack ? stack->GetComponent<engine::Animator>() : nullptr;
}

void Bonus::TimedUpdate(float /*globalDeltaTime*/)
{
    const bool inGame = GameSettings::Of(Instance()).GameStatus == GameStatus::InGame;
    if (!mainPlayer && inGame)
        mainPlayer = MatchPresence::Of(Instance()).localPlayer;
    // Looked up again on each pass, so a HUD that appears or is replaced after OnStart is still
    // found.
    if (mainPlayer || inGame)
        FindHud();
}

void Bonus::PickBonus()
{
    engine::Animator* anim = bonusAnim.Get();
    if (anim)
        anim->SetTrigger("Bonus");
    if (engine::Animator* stack = stackAnim.Get())
        stack->SetTrigger("Bonus");
    // The HUD image takes this pickup's own sprite, so the same animation can show different
    // bonuses.
    if (anim)
        if (auto* image = anim->GetObject().GetComponentInChildren<engine::Image>(true))
            if (const auto* own = GetObject().GetComponentInChildren<engine::SpriteRenderer>(true))
                image->sprite = own->sprite;
    if (SoundPlayerManager* hub = soundMana.Get(); hub && bonusPickUp)
        if (const engine::GameObject* ship = mainPlayer.Get())
            hub->PlayOneShot(SoundPlayerManager::AudioType::hit, bonusPickUp, *ship);
    // Online, picking leaves the object in place; offline, the check avoids destroying it twice.
    if (!MatchPresence::IsOnline() && !GetObject().IsDestroyed())
        GetScene().Destroy(GetObject());
}

engine::Routine Bonus::DestroyBonus()
{
    co_await engine::WaitSeconds(SOLO_LIFETIME);
    GetScene().Destroy(GetObject());
}

} // namespace game

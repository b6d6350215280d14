/*
 * Watches one boarding point of a merchant ship and asks the merchant to start a boarding when the
 * player comes within reach. OnStart finds the two points, the merchant and, in the golden run
 * scene alone, the player; without a player OnUpdate does nothing. The merchant decides whether a
 * boarding may start and is told to abort when either ship is sunk. BoardingBegin plays the
 * effects for this point, and EndPillage marks it as used up and passes the end on to the
 * merchant.
 */
#include "world/Boarding.h"

#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/MerchantController.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
namespace names = world_names;
constexpr float EFFECT_SECONDS = 3.0f;

engine::Button* ButtonOf(engine::Scene& scene, const char* name)
{
    engine::GameObject* o = scene.Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// Accepts null, because the board and arrow handles in BoardingBegin may be unset. The renderer
// stays in place and only its alpha drops to 0.
void Fade(engine::ShapeRenderer* r)
{
    if (r)
        r->color = r->color.WithAlpha(0.0f);
}

} // namespace

void Boarding::OnStart()
{
    beginPillage = false;
    engine::GameObject* merchant = GetObject().Parent();
    // The points are looked up from the parent, so this object has to be a direct child of the
    // merchant for both to be found.
    if (merchant)
    {
        leftPoint = merchant->FindChild(names::LEFT_BOARDING_POINT);
        rightPoint = merchant->FindChild(names::RIGHT_BOARDING_POINT);
    }
    // Its own ship, not whichever merchant a tag search finds first.
    merchantControl = GetObject().GetComponentInParent<MerchantController>();
    soundMana = SoundManager::Find(GetScene());
    if (GetScene().Name() == names::GOLDEN_RUN_SCENE)
        if (engine::GameObject* player = GetScene().FindWithTag(names::PLAYER_TAG))
        {
            playerControl = player->GetComponent<PlayerController>();
            const auto* health = player->GetComponent<HealthController>();
            // The buttons are looked up only for a player that is still afloat; otherwise their
            // handles are left as they were.
            if (health && health->Health > 0)
            {
                leftFireBtn = ButtonOf(GetScene(), "LeftFire");
                rightFireBtn = ButtonOf(GetScene(), "RightFire");
                repairBtn = ButtonOf(GetScene(), "Repair");
            }
        }
    shipPillaged = false;
}

void Boarding::OnUpdate(float /*dt*/)
{
    MerchantController* merchant = merchantControl.Get();
    PlayerController* player = playerControl.Get();
    // A merchant at port or already destroyed is left alone, which skips the abort checks below as
    // well.
    if (!merchant || !player || merchant->isAtPort || merchant->isDestroyed)
        return;
    const engine::Vec2 ship = player->GetTransform().Position();
    // A missing point leaves its distance at the last value.
    if (const engine::GameObject* p = leftPoint.Get())
        leftDistance = engine::Vec2::Distance(ship, p->GetTransform().Position());
    if (const engine::GameObject* p = rightPoint.Get())
        rightDistance = engine::Vec2::Distance(ship, p->GetTransform().Position());
    // Each point tests only itself, and the merchant lets one boarding start: two points in reach
    // in one frame do not board twice.
    const bool isLeft = leftPoint.Get() == &GetObject();
    const float mine = isLeft ? leftDistance : rightDistance;
    // The merchant's own test comes last, once this point is in reach and neither busy nor already
    // pillaged.
    if (mine <= BOARDING_DISTANCE && !beginPillage && !shipPillaged && merchant->CanBeBoarded())
        merchant->BeginBoarding(*this);
    const auto* playerHealth = player->GetComponent<HealthController>();
    // Runs on each frame while the player's health is at 0 or below, whether or not a pillage is
    // under way.
    if (playerHealth && playerHealth->Health <= 0)
        merchant->AbortPillage("beginPillage false");
    const auto* merchantHealth = merchant->GetComponent<HealthController>();
    // A sunk merchant aborts only a pillage that has begun, unlike the player's case above.
    if (merchant->beginPillage && merchantHealth && merchantHealth->Health <= 0)
        merchant->AbortPillage("beginPillage true");
}

void Boarding::BoardingBegin()
{
    if (SoundManager* sounds = soundMana.Get(); sounds && boardingClip)
        if (engine::AudioSource* source = sounds->merchantSounds.Get())
            source->PlayOneShot(boardingClip);
    for (auto* r : {boardL.Get(), boardR.Get(), arrowL.Get(), arrowR.Get()})
        Fade(r);
    if (!boardingParticle.empty() && Instance().GetResources().HasTemplate(boardingParticle))
        if (const MerchantController* merchant = merchantControl.Get())
            if (engine::GameObject* fx = GetScene().Instantiate(boardingParticle, merchant->GetTransform().Position()))
                GetScene().Destroy(*fx, EFFECT_SECONDS);
}

void Boarding::EndPillage()
{
    // Set before the merchant is told, so this point cannot ask for another boarding.
    shipPillaged = true;
    if (MerchantController* merchant = merchantControl.Get())
        merchant->EndPillage();
}

} // namespace game

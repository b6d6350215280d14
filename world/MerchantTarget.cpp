/*
 * Keeps an arrow on the player's ship and steers it toward the merchant under way in a golden run.
 * OnFixedUpdate supplies the position, and OnUpdate measures the distance and calls DisplayPointer
 * from there. The spawner's spawning flag is shared: tracking runs while it is set, and OnUpdate
 * clears it once the merchant reaches port or is lost. Visibility has two parts, since the
 * renderer's alpha follows the merchant's state while the Pointer child is switched by distance.
 */
#include "world/MerchantTarget.h"

#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "solo/PlayerController.h"
#include "world/MerchantController.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
namespace names = world_names;
// At or below this length the offset gives no dependable direction, so DisplayPointer uses a zero
// vector instead of normalizing it.
constexpr float ZERO_DIRECTION = 1e-5f;
} // namespace

void MerchantTarget::OnStart()
{
    inRange_ = 0;
    rb = GetComponent<engine::Rigidbody2D>();
    if (!Pointer)
        Pointer = GetObject().FindChild("Pointer");
    if (engine::GameObject* arrow = Pointer.Get(); arrow && !pointerRender)
        pointerRender = arrow->GetComponent<engine::ShapeRenderer>();
    SetAlpha(0.0f);
    engine::Scene& scene = GetScene();
    if (engine::GameObject* player = scene.FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    merchantPointer = &GetObject();
    // Outside the golden run the object switches itself off before looking up the spawner, so
    // merchantSpawner is not filled in here.
    if (GameSettings::Of(Instance()).SoloMode != SoloMode::GoldenRun)
    {
        GetObject().SetActive(false);
        return;
    }
    if (engine::GameObject* handler = scene.Find(names::MERCHANT_SPAWNER_HANDLER))
    {
        merchantSpawner = handler->GetComponent<MerchantSpawn>();
        merchantGone = handler->GetComponent<MerchantGone>();
    }
}

void MerchantTarget::SetAlpha(float alpha)
{
    if (engine::ShapeRenderer* r = pointerRender.Get())
        r->color = r->color.WithAlpha(alpha);
}

void MerchantTarget::OnFixedUpdate(float /*dt*/)
{
    const PlayerController* player = playerControl.Get();
    if (!player)
        return;
    // Body and transform are both moved, so physics and the distance taken in OnUpdate start from
    // the same point.
    if (engine::Rigidbody2D* body = rb.Get())
        body->SetPosition(player->GetTransform().Position());
    GetTransform().SetPosition(player->GetTransform().Position());
}

void MerchantTarget::OnUpdate(float /*dt*/)
{
    MerchantSpawn* spawner = merchantSpawner.Get();
    const PlayerController* player = playerControl.Get();
    const auto* playerHealth = player ? player->GetComponent<HealthController>() : nullptr;
    engine::Scene& scene = GetScene();
    if (spawner && spawner->spawning && playerHealth && playerHealth->Health > 0)
    {
        if (spawner->noSpawn)
        {
            // Both tags are looked up again on each pass, so a newly launched merchant replaces
            // the previous handle without having to announce itself.
            merchantTarget = scene.FindWithTag(names::PLAYER_TARGET_TAG);
            engine::GameObject* merchant = scene.FindWithTag(names::MERCHANT_TAG);
            merchantControl = merchant ? merchant->GetComponent<MerchantController>() : nullptr;
            if (engine::GameObject* aim = merchantTarget.Get())
                BoatsDistance = engine::Vec2::Distance(GetTransform().Position(), aim->GetTransform().Position());
            if (MerchantController* m = merchantControl.Get())
            {
                if (m->hasSpawned)
                    if (engine::GameObject* aim = merchantTarget.Get())
                        DisplayPointer(*aim);
                // Clearing the flag here also keeps the alert further down from firing in this
                // same frame, because that test reads it again.
                if (m->isAtPort || m->isDestroyed)
                {
                    spawner->spawning = false;
                    SetAlpha(0.0f);
                }
            }
        }
        const MerchantGone* gone = merchantGone.Get();
        const MerchantController* m = merchantControl.Get();
        const auto* merchantHealth = m ? m->GetComponent<HealthController>() : nullptr;
        if ((gone && gone->merchantDone) || (merchantHealth && merchantHealth->Health <= 0))
        {
            spawner->spawning = false;
            SetAlpha(0.0f);
        }
    }
    // Both 1 and the tutorial's 2 fail the inRange_ test, so the icon is not raised again until
    // something resets the value to 0.
    if (spawner && spawner->spawning && hideDistance > BoatsDistance && inRange_ <= 0)
    {
        if (MerchantController* m = merchantControl.Get())
            m->DisplayIcon();
        if (engine::GameObject* arrow = Pointer.Get())
            arrow->SetActive(false);
        inRange_ = 1;
    }
    if (engine::GameObject* arrow = Pointer.Get())
    {
        // At exactly hideDistance neither branch runs and the arrow keeps its current state.
        if (hideDistance > BoatsDistance)
            arrow->SetActive(false);
        else if (hideDistance < BoatsDistance)
            arrow->SetActive(true);
    }
}

void MerchantTarget::DisplayPointer(engine::GameObject& target)
{
    SetAlpha(1.0f);
    // The offset runs from the target to the arrow, so turning local up along it leaves local down
    // facing the target.
    const engine::Vec2 to = GetTransform().Position() - target.GetTransform().Position();
    const engine::Vec2 d = to.Length() <= ZERO_DIRECTION ? engine::Vec2{} : to.Normalized();
    const engine::Vec2 u = GetTransform().Up();
    // The bracket is the sine of the angle between up and the offset, so the turn slows as the
    // arrow lines up. With a target due east, d is (-1, 0); if u is (0, 1) the result is +200, and
    // at 30 degrees off it would be 100.
    if (engine::Rigidbody2D* body = rb.Get())
        body->SetAngularVelocity(-(d.x * u.y - d.y * u.x) * rotateSpeed);
}

} // namespace game

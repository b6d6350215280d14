/*
 * Keeps the gold the ship carries and the gold it has banked, and runs the banking from the offer
 * to the reopening of the lair. OfferDeposit freezes the game and opens the panel. Deposit and
 * then ContinueDeposit lead to BeginDeposit, which moves the gold at once and holds the ship until
 * OnUpdate has counted 13 seconds and calls EndDeposit; NoDeposit lets the ship go instead. Both
 * ways out start ActivateLair, which makes the lair usable again after 10 seconds. Between offers,
 * depositInProgress and depositDone tell which stage is running.
 */
#include "solo/GoldTracker.h"

#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/MoneyDialogue.h"
#include "solo/PauseOwners.h"
#include "solo/names/GoldRunHudNames.h"
#include "solo/names/SoloHudNames.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{
constexpr float BURY_SECONDS = 13.0f;
constexpr float LAIR_REOPEN_SECONDS = 10.0f;
constexpr float POPUP_SECONDS = 3.0f;
constexpr float BURY_OFFSET_Y = -2.0f;
constexpr float BURY_ROTATION = 180.0f;
constexpr const char* MONEY_PANEL = named::goldrun_hud::MONEY_PANEL;
constexpr const char* ANCHOR_BUTTON = named::solo_hud::STOP_BUTTON;

// Kept as a service of the game instance, so the tracker is found without a scene search; the
// handle lets instance() give null once the tracker is gone.
struct GoldTrackerSlot
{
    engine::Handle<GoldTracker> tracker;
};

engine::Handle<engine::GameObject> Found(engine::Scene& scene, const char* path)
{
    return engine::Handle<engine::GameObject>(goldrun::FindAny(scene, path));
}

void SetActive(const engine::Handle<engine::GameObject>& handle, bool on)
{
    if (engine::GameObject* o = handle.Get())
        o->SetActive(on);
}

void SetAnchorInteractable(engine::Scene& scene, bool on)
{
    if (engine::Button* b = goldrun::FindButton(scene, ANCHOR_BUTTON))
        b->SetInteractable(on);
}
} // namespace

GoldTracker* GoldTracker::instance()
{
    engine::GameInstance* game = engine::GameInstance::Current();
    if (!game)
        return nullptr;
    GoldTrackerSlot* slot = game->FindService<GoldTrackerSlot>();
    return slot ? slot->tracker.Get() : nullptr;
}

void GoldTracker::OnCreate()
{
    engine::Scene& scene = GetScene();
    btnDeposit = Found(scene, "Money/DepositButton");
    btnNoDeposit = Found(scene, "Money/NoDepositButton");
    btnContinue = Found(scene, "Money/DepositContinueButton");
    moneyPanel_ = Found(scene, MONEY_PANEL);
    PlayerLair = Found(scene, "PlayerLair");
    goldDrop = Found(scene, "InfoGoldDrop");
    shopZone = Found(scene, "StoreZone");
    shopDrop = Found(scene, "InfoShopDrop");
    moneyDial = GetObject().GetComponentInChildren<MoneyDialogue>(true);
    // Set at creation so the shop and the treasure find it in their own first steps.
    Instance().Service<GoldTrackerSlot>().tracker = this;
}

void GoldTracker::OnStart()
{
    Instance().Service<GoldTrackerSlot>().tracker = this;
    SetActive(shopDrop, false);
    SetMoneyButtons(true);
    // These two count the current run. The treasury that outlives it is data_GoldInLair in the
    // save record, which UpdateGoldPrefs adds to.
    gold = 0;
    goldLair = 0;
    firstBonus = secondBonus = thirdBonus = fourthBonus = false;
}

void GoldTracker::OnDestroy(engine::DestroyReason)
{
    // Clears the slot only while it still points here, so a tracker destroyed late does not wipe
    // the entry of one that has registered since.
    if (GoldTrackerSlot* slot = Instance().FindService<GoldTrackerSlot>(); slot && slot->tracker == this)
        slot->tracker.Reset();
}

// Replaces the amount instead of adding to it: to pay 50 to a purse of 300 the caller passes
// Gold() + 50, that is 350. The text is refreshed here without waiting for the next OnUpdate.
void GoldTracker::SetGold(int value)
{
    gold = value;
    goldrun::SetText(GoldText.Get(), std::to_string(gold));
}

GoldRunShip* GoldTracker::Ship() const
{
    return FindGoldRunShip(GetScene());
}

// Switches the collider and leaves the lair object active, unlike NoDeposit, which switches off
// the whole object.
void GoldTracker::SetLairColliderEnabled(bool on)
{
    if (engine::GameObject* lair = PlayerLair.Get())
        if (auto* c = lair->GetComponent<engine::CircleCollider2D>())
            c->SetEnabled(on);
}

void GoldTracker::SetMoneyButtons(bool offer)
{
    SetActive(btnDeposit, offer);
    SetActive(btnNoDeposit, offer);
    SetActive(btnContinue, !offer);
}

void GoldTracker::OnUpdate(float dt)
{
    goldrun::SetText(GoldLairText.Get(), std::to_string(goldLair));
    goldrun::SetText(GoldText.Get(), std::to_string(gold));

    // The guide's own active state remembers whether gold was carried before, so the lair is
    // re-armed once on the change from 0 to a positive amount and not on every frame.
    if (engine::GameObject* drop = goldDrop.Get())
    {
        if (gold == 0)
            drop->SetActive(false);
        else if (gold > 0 && !drop->ActiveSelf())
        {
            // Re-arms the lair once gold is carried again after a burying switched it off.
            SetLairColliderEnabled(true);
            drop->SetActive(true);
        }
    }

    // The shop can be entered, and its guide shows, only while there is banked gold; carried gold
    // does not count.
    const bool banked = goldLair > 0;
    if (engine::GameObject* zone = shopZone.Get())
        if (auto* c = zone->GetComponent<engine::CircleCollider2D>())
            c->SetEnabled(banked);
    SetActive(shopDrop, banked);

    GoldRunShip* ship = Ship();
    if (ship)
        PayMilestones(ship->goldMultiplier());

    HealthController* health = FindGoldRunShipHealth(GetScene());
    if (depositInProgress)
    {
        depositTime += dt;
        // A ship without health must not finish the burying, because EndDeposit would give it back
        // its speed.
        if (depositTime >= BURY_SECONDS && !depositDone && health && health->Health > 0)
            EndDeposit();
    }
    // This holds on every frame after the ship is lost, so StopDeposit has to bear being called
    // again and again.
    if (health && health->Health <= 0)
        StopDeposit();
}

// Pays each milestone once per run. The multiplier must equal the step: 5 pays firstBonusNbr,
// while 6 pays nothing. The flags are cleared in OnStart and not by a deposit, so climbing back to
// 5 after Deposit has reset the multiplier to 1 pays nothing more.
void GoldTracker::PayMilestones(int multiplier)
{
    struct Milestone
    {
        int multiplier;
        bool* paid;
        int* amount;
    };
    const Milestone milestones[] = {{5, &firstBonus, &firstBonusNbr},
                                    {10, &secondBonus, &secondBonusNbr},
                                    {15, &thirdBonus, &thirdBonusNbr},
                                    {20, &fourthBonus, &fourthBonusNbr}};
    for (const Milestone& m : milestones)
        if (multiplier == m.multiplier && !*m.paid)
        {
            *m.paid = true;
            gold += *m.amount;
            MoreGold(*m.amount);
        }
}

void GoldTracker::MoreGold(int prime)
{
    engine::Scene& scene = GetScene();
    // Removes a pop-up that is still showing, so two amounts never lie on top of each other.
    if (engine::GameObject* old = primeAnim.Get())
        scene.Destroy(*old);
    engine::GameObject* panel = goldrun::FindAny(scene, named::solo_hud::GAME_PANEL);
    if (genericAnim.empty() || !panel || !Instance().GetResources().HasTemplate(genericAnim))
        return;
    engine::GameObject* pop = scene.Instantiate(genericAnim, panel->GetTransform().Position(), 0.0f, panel);
    if (!pop)
        return;
    pop->GetTransform().SetLocalScale({1.0f, 1.0f});
    primeAnim = pop;
    if (auto* animator = pop->GetComponent<engine::Animator>())
        animator->SetTrigger("Event");
    if (engine::GameObject* upgrade = pop->FindChild("Upgrade"))
        upgrade->SetActive(false);
    for (engine::Text* t : pop->GetComponentsInChildren<engine::Text>(true))
        if (t->GetObject().Name() == "DamagesText")
        {
            t->text = "+" + std::to_string(prime);
            t->color = engine::Color{1.0f, 1.0f, 0.0f, 1.0f};
            t->outline = true;
            t->outlineColor = engine::Color{1.0f, 0.77f, 0.0f, 1.0f};
        }
    for (engine::Image* image : pop->GetComponentsInChildren<engine::Image>(true))
        if (image->GetObject().Name() == "DamagesArrow")
            image->sprite = goldIcon;
    // The destruction is delayed by 3 seconds; primeAnim keeps the handle so that a newer pop-up
    // can replace this one sooner.
    scene.Destroy(*pop, POPUP_SECONDS);
}

// Refuses during the burying and also during the wait after it, until ActivateLair clears
// depositDone. That flag matters because gold picked up in those 10 seconds already re-arms the
// lair's collider in OnUpdate. On success the ship is marked as anchored at its base and the
// BANKING hold stays until ContinueDeposit or NoDeposit releases it.
bool GoldTracker::OfferDeposit()
{
    GoldRunShip* ship = Ship();
    if (gold <= 0 || depositInProgress || depositDone || !ship)
        return false;
    engine::Scene& scene = GetScene();
    ship->atBase() = true;
    ship->isAnchorOn() = true;
    PauseOwners::Hold(Instance(), PauseOwners::BANKING);
    SetActive(moneyPanel_, true);
    goldrun::BringToFront(moneyPanel_.Get());
    goldrun::Select(scene, btnDeposit.Get());
    return true;
}

// Handles the banker's answer only; the gold moves later, in ContinueDeposit. The game stays
// frozen while the panel swaps its two choices for the continue button.
void GoldTracker::Deposit()
{
    engine::Scene& scene = GetScene();
    goldrun::PlayRandom(scene, BANKER_VOICE_SOURCE, bankerAgreeClips);
    if (GoldRunShip* ship = Ship())
    {
        SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
        // The record must be taken before the reset below: with 12 on record and 8 on the ship it
        // stays 12, with 15 on the ship it becomes 15, and the ship then restarts at 1.
        record.data_Multiplier = std::max(record.data_Multiplier, ship->goldMultiplier());
        ship->goldMultiplier() = 1;
    }
    goldrun::SetText(charaName.Get(), goldrun::Tr(scene, "GoldenRun.Banker"));
    goldrun::SetText(charaText.Get(), goldrun::Tr(scene, "GoldenRun.Deposit"));
    SetMoneyButtons(false);
    goldrun::Select(scene, btnContinue.Get());
}

void GoldTracker::ContinueDeposit()
{
    // A second press during the burying would find gold at 0 and restart the 13 seconds, and
    // BeginDeposit would save the halted speed of 0 as oldSpeed.
    if (depositInProgress)
        return;
    engine::Scene& scene = GetScene();
    // Released before the burying starts, since depositTime counts scaled seconds and would not
    // advance in a frozen game.
    PauseOwners::Release(Instance(), PauseOwners::BANKING);
    SetActive(moneyPanel_, false);
    BeginDeposit();
    SetMoneyButtons(true);
    goldrun::SetHudButtonsInteractable(scene, true);
}

void GoldTracker::GoldDeposit()
{
    // Must come before gold is cleared, because it reads gold as the amount being banked. With 300
    // carried and 200 in the lair, the record gains 300, goldLair becomes 500 and gold 0.
    UpdateGoldPrefs();
    goldLair += gold;
    gold = 0;
    goldrun::SetText(GoldLairText.Get(), std::to_string(goldLair));
    goldrun::SetText(GoldText.Get(), std::to_string(gold));
}

void GoldTracker::BeginDeposit()
{
    GoldDeposit();
    depositInProgress = true;
    depositTime = 0.0f;
    engine::Scene& scene = GetScene();
    if (GoldRunShip* ship = Ship())
    {
        // Saved before both are set to zero; EndDeposit restores the ship from these two fields.
        oldSpeed = ship->speed();
        oldRotate = ship->rotateSpeed();
        ship->speed() = 0.0f;
        ship->rotateSpeed() = 0.0f;
    }
    SetAnchorInteractable(scene, false);
    if (HealthController* health = FindGoldRunShipHealth(scene))
        health->CurrentSpeed = 0.0f;

    engine::GameObject* lair = PlayerLair.Get();
    // The effect is optional: without a template or a lair the burying still runs its full time,
    // because the timer and not the effect ends it.
    if (!buryGold.empty() && lair && Instance().GetResources().HasTemplate(buryGold))
    {
        const engine::Vec2 at = lair->GetTransform().Position() + engine::Vec2{0.0f, BURY_OFFSET_Y};
        if (engine::GameObject* fx = scene.Instantiate(buryGold, at, BURY_ROTATION))
        {
            goldBury = fx;
            if (auto* particles = fx->GetComponent<engine::ParticleSystem>())
            {
                particles->playOnAwake = true;
                particles->Play();
            }
        }
    }
}

void GoldTracker::EndDeposit()
{
    depositInProgress = false;
    depositDone = true;
    // Keeps the lair from triggering after the burying; OnUpdate switches the collider on again
    // when new gold is carried.
    SetLairColliderEnabled(false);
    engine::Scene& scene = GetScene();
    HealthController* health = FindGoldRunShipHealth(scene);
    if (GoldRunShip* ship = Ship())
    {
        ship->isAnchorOn() = false;
        ship->atBase() = false;
        ship->speed() = oldSpeed;
        ship->rotateSpeed() = oldRotate;
    }
    if (health)
    {
        // CurrentSpeed on the health controller was zeroed alongside the ship's own speed, so it
        // has to be restored as well.
        health->CurrentSpeed = oldSpeed;
        if (auto* renderer = health->GetObject().GetComponent<engine::SpriteRenderer>(); renderer && health->spriteSail)
            renderer->SetSprite(health->spriteSail);
    }
    SetAnchorInteractable(scene, true);
    lairRoutine_ = StartRoutine(ActivateLair());
}

// Leaves the gold and the multiplier as they are, so refusing costs nothing. The lair object goes
// off for 10 seconds, which keeps a ship still lying there from being asked again at once.
void GoldTracker::NoDeposit()
{
    engine::Scene& scene = GetScene();
    goldrun::PlayRandom(scene, BANKER_VOICE_SOURCE, bankerDenyClips);
    PauseOwners::Release(Instance(), PauseOwners::BANKING);
    goldrun::SetHudButtonsInteractable(scene, true);
    if (GoldRunShip* ship = Ship())
    {
        ship->atBase() = false;
        ship->isAnchorOn() = false;
    }
    SetActive(moneyPanel_, false);
    SetActive(PlayerLair, false);
    lairRoutine_ = StartRoutine(ActivateLair());
}

engine::Routine GoldTracker::ActivateLair()
{
    co_await engine::WaitSeconds(LAIR_REOPEN_SECONDS);
    SetActive(PlayerLair, true);
    if (MoneyDialogue* dialogue = moneyDial.Get())
        dialogue->PickLines();
    // Cleared after the wait, which is what lets OfferDeposit accept again.
    depositDone = false;
    depositTime = 0.0f;
}

// Drops the burying of a lost ship without restoring oldSpeed, so the wreck stays where it is. The
// gold was already banked in BeginDeposit and is not taken back.
void GoldTracker::StopDeposit()
{
    depositInProgress = false;
    depositDone = false;
    if (GoldRunShip* ship = Ship())
    {
        ship->speed() = 0.0f;
        ship->rotateSpeed() = 0.0f;
    }
    if (engine::GameObject* fx = goldBury.Get())
        GetScene().Destroy(*fx);
}

void GoldTracker::UpdateGoldPrefs()
{
    SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    // Every deposit of the run counts toward the run's result, and the lair treasury grows by
    // what is banked.
    record.data_GoldInSoloMod += gold;
    // The same amount goes into the run's total and into the treasury: a deposit of 300 raises
    // both by 300.
    record.data_GoldInLair += gold;
    record.data_BestGoldInOneRun = std::max(record.data_BestGoldInOneRun, gold);
    goldrun::SetHudButtonsInteractable(GetScene(), true);
}

} // namespace game

/*
 * Turns the player ship's physical contacts into damage, feedback, pick-ups and zone events. Solid
 * collisions go through ContactHit, which damages the ship first and adds rumble, effect and sound
 * after. Triggers are offered to GoldRunTrigger first, and only those it declines reach the store
 * panel or the pick-up code. The collision handlers share damageBoostActive_ with the damage boost
 * power, and the lair code pairs with OnTriggerExit, which gives the anchor button back.
 */
#include "solo/PlayerController.h"
#include "solo/PlayerControllerParts.h"
#include "solo/names/SoloHudNames.h"

// Contacts: collisions, triggers, pick-ups, and the gold run's zones and counters.
#include <limits>

namespace game
{
using namespace player_parts;

// ---------------------------------------------------------------- contacts and triggers

void PlayerController::Rumble(float left, float right, float seconds)
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    // Nothing starts while time stands still or when the player has switched rumble off, so
    // callers need not test the setting themselves.
    if (Instance().GetTime().TimeScale() == 0.0f || !config.RumbleSetting)
        return;
    StartRoutine(config.PlayHaptics(left, right, seconds));
}

// Shared by the first touch and by the repeated damage of a lasting contact. Damage and sound go
// ahead even at time scale zero; only the rumble and the spawned effect wait for running time. A
// ship without health returns early, so it makes no sound either.
void PlayerController::ContactHit(int damage)
{
    HealthController* health = Health();
    if (!health)
        return;
    health->TreatDamage(damage);
    if (Instance().GetTime().TimeScale() != 0.0f)
    {
        Rumble(0.5f, 0.5f, 0.25f);
        if (!cannonHit.empty() && Instance().GetResources().HasTemplate(cannonHit))
            GetScene().Instantiate(cannonHit, GetTransform().Position());
    }
    if (engine::AudioSource* source = Source(PLAYER_SOURCE); source && collideClip)
        source->PlayOneShot(collideClip);
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision)
{
    // Merchant hulls never hurt, and a damage boost makes the ship a ram that takes nothing.
    if (collision.gameObject->CompareTag(MERCHANT_TAG) || damageBoostActive_)
        return;
    // Integer division: a default ship damage of 25 costs 12 on the first touch. OnCollisionStay
    // uses the same half as its tick.
    ContactHit(GameConfigurationManager::Get().DefaultShipDamage / 2);
}

void PlayerController::OnCollisionStay(const engine::Collision& collision)
{
    // Unlike the first touch, a lasting contact also stops once health is at zero or below, so a
    // sunk ship pressed against a hull takes no further ticks.
    HealthController* health = Health();
    if (collision.gameObject->CompareTag(MERCHANT_TAG) || damageBoostActive_ || !health || health->Health <= 0)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    if (Instance().GetTime().TimeScale() != 0.0f)
        Rumble(0.5f, 0.5f, 0.25f);
    // Stay runs once per physics step, so the step, not the frame, measures the contact time.
    landAccumulatedDamage += GetTime().fixedDeltaTime * static_cast<float>(config.DefaultShipDamage) * 0.5f;
    // The accumulator grows by half the ship damage per second, so a tick comes after about one
    // second of contact. With a ship damage of 20, it gains 10 per second and pays out 10 once it
    // passes 10.
    const int tick = config.DefaultShipDamage / 2;
    if (landAccumulatedDamage > static_cast<float>(tick))
    {
        ContactHit(tick);
        // Subtracting the tick instead of zeroing the field keeps the remainder: 10.2 with a tick
        // of 10 leaves 0.2 towards the next hit.
        landAccumulatedDamage -= static_cast<float>(tick);
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    const std::string& name = object.Name();
    // This must come first: the gold run and the plain scenes share the store zone's name, and a
    // true result means the trigger is already dealt with.
    if (GoldRunTrigger(other))
        return;
    if (name == STORE_ZONE)
        EnterStoreZone();
    else if (Contains(name, BONUS_PREFIX))
        PickUp(object);
}

void PlayerController::OnTriggerExit(engine::Collider& other)
{
    // Leaving matters only for the lair. It undoes the anchor lock that GoldRunTrigger sets when a
    // deposit is offered.
    if (other.GetObject().Name() != PLAYER_LAIR)
        return;
    engine::Log::Warning(TAG, "Exit PlayerLair");
    atBase = false;
    if (engine::Button* button = anchorBtn.Get())
        button->SetEnabled(true);
}

void PlayerController::EnterStoreZone()
{
    engine::GameObject* panel = shopEnterPanel.Get();
    if (!panel)
        return; // no shop in this scene
    panel->SetActive(true);
    // The question is drawn over the HUD's buttons, as the last child of the canvas.
    panel->SetSiblingIndex(std::numeric_limits<int>::max());
    // DisplayStack is also what the stack button calls, so the flag is tested first and the call
    // is made only while the stack is up.
    if (CanvasController* canvas = Canvas(); canvas && canvas->isStackDisplayed)
        canvas->DisplayStack();
    // Giving the "YesButton" the selection lets a pad or keyboard answer the question without a
    // pointer.
    if (engine::EventSystem* events = engine::EventSystem::Current(Instance()))
        if (engine::GameObject* yes = panel->FindChild("YesButton"))
            events->SetSelectedGameObject(yes);
    Instance().Service<engine::InputDevices>().ResetHaptics();
    // Time stays stopped and the four buttons stay off when this method returns; neither is undone
    // here.
    Instance().GetTime().SetTimeScale(0.0f);
    for (engine::Button* button : {pauseBtn.Get(), leftCannon.Get(), rightCannon.Get(), mapBtn.Get()})
        SetInteractable(button, false);
}

void PlayerController::PickUp(engine::GameObject& pickup)
{
    // The collider may sit on a child of the pick-up, hence the search through the parents. Either
    // lock being set, or no current ship, ends the attempt before anything changes.
    auto* item = pickup.GetComponentInParent<ConsumableOnMapController>();
    auto* feedback = pickup.GetComponentInParent<Bonus>();
    if (!item || item->IsLocked || (feedback && feedback->isLocked) || !currentShip)
        return;
    if (currentShip->IsItemStocable(item->entityID))
    {
        // Locked before it is stored, so a second trigger from the same pick-up stops at the check
        // above and cannot add the item twice.
        item->IsLocked = true;
        currentShip->AddItemsInStorage(item->entityID);
        // The stack is rebuilt after the storage has changed, so it can show the new item.
        RebuildStack();
        if (feedback)
        {
            feedback->isLocked = true;
            feedback->PickBonus();
        }
        else
        {
            // A bare pick-up (no loot feedback of its own) leaves the sea with a chime.
            if (engine::AudioSource* source = Source(BONUS_SOURCE); source && bonusGold)
                source->PlayOneShot(bonusGold);
            GetScene().Destroy(item->GetObject());
        }
        // Only free mode sends the ship's items on, and only after the storage holds the new one.
        if (GameSettings::Get().SoloMode == SoloMode::FreeMode)
            if (auto* uploader = GetComponent<ShipItemsUploader>())
                uploader->TryUpdateShipOnDataBase();
        return;
    }
    // The item was left unlocked and in place, so the player can make room and touch it again.
    ShowInventoryFull();
}

void PlayerController::ShowInventoryFull()
{
    // While a notice is held in inventoryFull no second one is spawned, so sailing through several
    // pick-ups with a full hold does not pile them up.
    if (inventoryFull || fullInventory.empty() || !Instance().GetResources().HasTemplate(fullInventory))
        return;
    engine::GameObject* panel = GetScene().Find(named::solo_hud::GAME_PANEL);
    engine::GameObject* notice = GetScene().Instantiate(fullInventory, GetTransform().Position(), 0.0f, panel);
    if (!notice)
        return;
    // Only the portrait value is tested; any other orientation gets the landscape offset.
    const int orient = GameConfigurationManager::Get().screenOrient;
    notice->GetTransform().SetLocalPosition(orient == PORTRAIT ? NOTICE_PORTRAIT : NOTICE_LANDSCAPE);
    notice->GetTransform().SetLocalScale({1.0f, 1.0f});
    if (auto* text = notice->GetComponentInChildren<engine::Text>(true))
        text->text = StringExtensions::Localize(INVENTORY_FULL_KEY);
    inventoryFull = notice;
    GetScene().Destroy(*notice, INVENTORY_NOTICE_SECONDS);
}

void PlayerController::OnDestroy(engine::DestroyReason /*reason*/)
{
    // A run ended during a damage boost leaves the contact value unboosted for the next one.
    if (damageBoostActive_)
        DamageBoostPowerEnd();
}

// ---------------------------------------------------------------- gold run and run counters

void PlayerController::AttachGoldRunShip()
{
    // Checked first so that repeated calls leave a single component on the ship.
    if (!GetComponent<PlayerGoldRunShip>())
        GetObject().AddComponent<PlayerGoldRunShip>();
}

// Returns true when the trigger is used up and false when OnTriggerEnter should go on with its own
// checks. A known zone can return true without doing anything, as the lair does when no deposit is
// offered.
bool PlayerController::GoldRunTrigger(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    const std::string& name = object.Name();
    engine::Scene& scene = GetScene();
    if (name == PLAYER_LAIR)
    {
        // The tracker exists only in the gold run; a lair elsewhere is scenery.
        GoldTracker* tracker = GoldTracker::instance();
        // A refused deposit leaves the controls alone. They are locked below only once the offer
        // has been made.
        if (!tracker || !tracker->OfferDeposit())
            return true;
        for (engine::Button* button : {pauseBtn.Get(), leftCannon.Get(), rightCannon.Get(), mapBtn.Get()})
            SetInteractable(button, false);
        if (engine::Button* button = anchorBtn.Get())
            button->SetEnabled(false);
        if (engine::GameObject* mortar = grosseBerthaButton.Get(); mortar && mortar->ActiveSelf())
            mortar->SetActive(false);
        Instance().Service<engine::InputDevices>().ResetHaptics();
        if (engine::AudioSource* voice = Source(PLAYER_VOICE_SOURCE))
            if (const engine::AudioClipPtr* clip = RandomClip(bankerWelcomeClips, Instance().GetRandom()))
                voice->PlayOneShot(*clip);
        return true;
    }
    if (name == "PlayerLairTutorial")
    {
        auto* tutorial = scene.FindObjectOfType<InteractiveTutorial>();
        // The visit counts once, and only after the pillage step. Until then the collider stays
        // enabled, so an early visit does not use it up.
        if (firstTimeBase <= 0 && tutorial && tutorial->pillageDone)
        {
            firstTimeBase += 1;
            other.SetEnabled(false);
        }
        return true;
    }
    if (name == STORE_ZONE)
    {
        StoreManager* store = StoreManager::Find(scene);
        if (!store)
            return false; // no merchant here: the plain question panel, if the scene has one
        if (CanvasController* canvas = Canvas(); canvas && canvas->isStackDisplayed)
            canvas->DisplayStack();
        store->OfferShop();
        Instance().Service<engine::InputDevices>().ResetHaptics();
        return true;
    }
    if (Contains(name, "TreasureChest"))
    {
        if (engine::AudioSource* source = Source(BONUS_SOURCE); source && bonusGold)
            source->PlayOneShot(bonusGold);
        other.SetEnabled(false); // the chest pays once even if the ship touches it again this step
        scene.Destroy(object);
        // The prize is worked out before MoreGold runs: a merchantPrime of 50 with a multiplier of
        // 3 adds 150. Without a tracker no gold is paid, yet the chest still goes and MoreGold is
        // still called.
        if (GoldTracker* tracker = GoldTracker::instance())
            tracker->SetGold(tracker->Gold() + merchantPrime * goldMultiplier);
        MoreGold();
        return true;
    }
    return false;
}

// Gives back a copy, so a summary built from it does not move when the live counters change later.
SoloRunCounters PlayerController::GetSoloRunCounters() const
{
    SoloRunCounters run;
    run.piratesKilled = piratesKilled;
    run.merchantsKilled = merchantsKilled;
    run.guardsKilled = guardsKilled;
    run.DeathNum = DeathNum;
    run.cannonsFired = cannonsFired;
    run.shotsHit = shotsHit;
    run.missedShot = missedShot;
    run.buildingShooted = buildingShooted;
    run.casualtiesKilled = casualtiesKilled;
    run.goldMultiplier = goldMultiplier;
    run.experienceGained = experienceGained;
    return run;
}

} // namespace game

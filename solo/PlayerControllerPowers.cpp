/*
 * Runs the ship's repair cycle, applies the item powers and hands out the challenge upgrades.
 * RepairDisplay fills a timer that Repair checks and empties; Repair then locks the controls and
 * starts RepairTime, which heals after the wait and unlocks the cannons. In the challenge,
 * ChallengeUpgradeCheck starts one RandomPowerUp at a time, guarded by challengeUpgrade. Changes
 * to hull or armour end with lifeDisplayUpdate so that the display follows.
 */
#include "solo/PlayerController.h"
#include "solo/PlayerControllerParts.h"
#include "solo/names/SoloHudNames.h"

// Repairs, the item powers, and the upgrades of the legendary challenge.
namespace game
{
using namespace player_parts;

// ---------------------------------------------------------------- repair and powers

void PlayerController::RepairDisplay(float dt)
{
    HealthController* health = Health();
    PlayerCannonsManager* cannons = Cannons();
    // The cooldowns are copied before the health check, so they stay current even on a ship
    // without health.
    if (cannons)
    {
        leftCanonsCooldown = cannons->leftCanonsCooldown;
        rightCanonsCooldown = cannons->rightCanonsCooldown;
    }
    if (!health)
        return;
    engine::Slider* loader = health->repairLoader.Get();
    // The loader's maximum wins over RepairSpeed when there is a slider. Repair and RepairTime
    // choose in the same way, and the three must agree or the timer and the wait drift apart.
    const float loaderMax = loader ? loader->MaxValue() : health->RepairSpeed;
    const bool stack = IsStackShown();
    engine::Button* button = repairBtn.Get();
    if (health->Health >= health->MaxHealth || stack)
    {
        SetInteractable(button, false);
        if (loader)
            loader->GetObject().SetActive(false);
    }
    if (timeBeforeRepair < loaderMax)
        SetInteractable(button, false);
    if (health->Health < health->MaxHealth && !beginBoarding && !stack)
    {
        SetInteractable(button, true);
        if (loader)
            loader->GetObject().SetActive(true);
    }
    if (loader)
        loader->SetValue(timeBeforeRepair);
    // The timer must pass the maximum, not merely reach it, because Repair refuses while it is
    // equal. With a maximum of 10, it counts on from exactly 10 once more and then stops.
    if (timeBeforeRepair <= loaderMax)
        timeBeforeRepair += dt;
}

void PlayerController::Repair(int repairValue)
{
    HealthController* health = Health();
    if (!health)
        return;
    // The gauges are cleared before the checks below, so this happens even when the repair is then
    // refused.
    if (PlayerCannonsManager* cannons = Cannons())
        cannons->ClearGauges();
    const engine::Slider* loader = health->repairLoader.Get();
    const float loaderMax = loader ? loader->MaxValue() : health->RepairSpeed;
    // A wreck is not patched up: it would sail again behind the end screen.
    if (health->IsDead() || health->Health >= health->MaxHealth || timeBeforeRepair <= loaderMax)
        return;
    if (PlayerCannonsManager* cannons = Cannons())
        cannons->FreezeWeapon();
    if (engine::AudioSource* ui = Source(UI_SOURCE); ui && repairLoop)
    {
        ui->clip = repairLoop;
        ui->loop = true;
        ui->Play();
    }
    // Emptying the timer makes a second press fail the check above until RepairDisplay has filled
    // it again.
    timeBeforeRepair = 0.0f;
    // RepairTime turns the cannons back on at its end, unless the ship has died or a boarding has
    // begun.
    SetInteractable(leftCannon.Get(), false);
    SetInteractable(rightCannon.Get(), false);
    SetInteractable(repairBtn.Get(), false);
    StartRoutine(RepairTime(repairValue));
}

engine::Routine PlayerController::RepairTime(int repaired)
{
    HealthController* health = Health();
    const engine::Slider* loader = health ? health->repairLoader.Get() : nullptr;
    const float wait = loader ? loader->MaxValue() : (health ? health->RepairSpeed : 0.0f);
    co_await engine::WaitSeconds(wait);
    // The loop is stopped before health is looked at, so the repair sound ends even if the ship
    // sank during the wait.
    if (engine::AudioSource* ui = Source(UI_SOURCE))
    {
        ui->loop = false;
        ui->Stop();
        if (repairEnd)
            ui->PlayOneShot(repairEnd);
    }
    // Fetched again because the component seen before the wait may have gone while the routine was
    // suspended.
    health = Health();
    if (!health || health->IsDead())
        co_return;
    // Capped at the maximum: 80 plus a repair of 30 on a hull of 100 gives 100.
    health->Health = std::min(health->Health + repaired, health->MaxHealth);
    lifeDisplayUpdate();
    // A boarding that started during the wait keeps the cannons off.
    if (!beginBoarding)
    {
        SetInteractable(leftCannon.Get(), true);
        SetInteractable(rightCannon.Get(), true);
    }
}

// Changes no value itself; it only refreshes the display.
void PlayerController::HammerPower()
{
    lifeDisplayUpdate();
}

void PlayerController::ArmorPower()
{
    // Adding the whole maximum and then capping fills the armour: 20 of 50 gives min(50, 70), so
    // 50. A dead ship gets nothing.
    if (HealthController* health = Health(); health && !health->IsDead())
        health->Armor = std::min(health->MaxArmor, health->Armor + health->MaxArmor);
    lifeDisplayUpdate();
}

void PlayerController::AdrenalineChoirsPower()
{
    if (HealthController* health = Health(); health && !health->IsDead())
        health->Health = health->MaxHealth;
    lifeDisplayUpdate();
}

void PlayerController::AdrenalineChoirsPowerEnd()
{
    // The hull was capped to the restored maximum already; healing here would make the end of
    // the power a free full repair.
    lifeDisplayUpdate();
}

// Sets two things that belong together: the damage value in the shared configuration, and the flag
// that makes the collision handlers skip contact damage. DamageBoostPowerEnd undoes both, and
// OnDestroy calls it if the boost is still running.
void PlayerController::DamageBoostPower()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    config.currentShipDamage = config.PoweredShipDamage;
    damageBoostActive_ = true;
}

void PlayerController::DamageBoostPowerEnd()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    // Back to the unboosted contact value, which contacts and bots compare against.
    config.currentShipDamage = config.DefaultShipDamage / 2;
    damageBoostActive_ = false;
}

// ---------------------------------------------------------------- challenge upgrades

void PlayerController::ChallengeUpgradeCheck()
{
    if (GameSettings::Get().SoloMode != SoloMode::Challenge || challengeUpgrade)
        return;
    // Reached or passed: several kills in one frame must not skip the upgrade, and with it every
    // later one.
    if (static_cast<float>(goldMultiplier) >= CHALLENGE_KILLS_PER_UPGRADE * killThreshold)
    {
        // Raised here and not in the routine, which waits a frame before it does anything; a check
        // in that gap would otherwise start a second draw.
        challengeUpgrade = true;
        StartRoutine(RandomPowerUp());
    }
}

// The opening draw. It leaves killThreshold alone, so it does not use up an upgrade earned by
// kills, and it lowers challengeUpgrade at the end so that checks can pass again.
engine::Routine PlayerController::BeginPower()
{
    co_await engine::NextFrame();
    // The upper end is exclusive, so the added one makes 4 a possible result.
    const int upgrade = Instance().GetRandom().Range(1, CHALLENGE_OPENING_UPGRADES + 1);
    ShowUpgradePopup(upgrade);
    ApplyChallengeUpgrade(upgrade);
    co_await engine::WaitSeconds(POPUP_SECONDS);
    if (engine::GameObject* popup = upgradeAnim.Get())
        GetScene().Destroy(*popup);
    challengeUpgrade = false;
}

engine::Routine PlayerController::RandomPowerUp()
{
    co_await engine::NextFrame();
    const int upgrade = Instance().GetRandom().Range(1, CHALLENGE_UPGRADES + 1);
    ApplyChallengeUpgrade(upgrade);
    ShowUpgradePopup(upgrade);
    // Moves the goal one step on. If goldMultiplier is 35 when the threshold goes from 2 to 3, the
    // check passes again at 30 once the popup has gone, so passed steps are paid one after
    // another.
    killThreshold += 1.0f;
    co_await engine::WaitSeconds(POPUP_SECONDS);
    if (engine::GameObject* popup = upgradeAnim.Get())
        GetScene().Destroy(*popup);
    challengeUpgrade = false;
}

void PlayerController::ApplyChallengeUpgrade(int upgrade)
{
    HealthController* health = Health();
    if (!health)
        return;
    // One bullet's default damage is the unit for hull, armour and repair upgrades, so each is
    // worth one more such hit.
    const int step = GameConfigurationManager::Get().DefaultBulletDamage;
    switch (upgrade)
    {
    case 1:
        // The maximum is raised before the refill, so the repair reaches the new value.
        health->MaxHealth += step;
        health->FullRepairShip();
        break;
    case 2:
        health->MaxArmor += step;
        health->FullArmor();
        break;
    case 3:
        // Nothing is healed now; RepairButtonUp passes this larger amount to Repair later.
        healthRepaired += step;
        break;
    case 4:
        // The count changes first, so the spawn points are reloaded for the new number of cannons.
        cannonNumber += 2;
        ReloadBulletSpawnsPoint();
        break;
    case 5:
        // Above the minimum, half a second comes off. Otherwise the threshold drops by one here
        // and RandomPowerUp adds it back, so the goal does not move and a new draw follows once
        // the popup has closed.
        if (PlayerCannonsManager::GenericCoolDownForShoooting() > CHALLENGE_MIN_RELOAD)
            PlayerCannonsManager::SetGenericCoolDownForShoooting(PlayerCannonsManager::GenericCoolDownForShoooting() -
                                                                 CHALLENGE_RELOAD_STEP);
        else
            killThreshold -= 1.0f; // nothing left to gain: the next frame draws again
        break;
    case 6:
        health->TurningRadius += Instance().GetRandom().Range(1, CHALLENGE_TURN_MAX + 1);
        break;
    case 7:
        health->ShipSpeed += Instance().GetRandom().Range(CHALLENGE_SPEED_MIN, CHALLENGE_SPEED_MAX);
        break;
    case 8:
        if (currentShip)
        {
            // The stack is rebuilt afterwards so that it takes in the extra place.
            currentShip->SetItemStackNumber(currentShip->ItemStackNumber() + 1);
            RebuildStack();
        }
        break;
    default:
        break;
    }
    lifeDisplayUpdate();
    // The bars show the new maximum reached, as the full repair brings the ship up to it.
    if (upgrade == 1)
        if (engine::Slider* bar = healthSlider.Get())
            bar->SetValue(static_cast<float>(health->MaxHealth));
    if (upgrade == 2)
        if (engine::Slider* bar = armorSlider.Get())
            bar->SetValue(static_cast<float>(health->MaxArmor));
}

void PlayerController::ShowUpgradePopup(int upgrade)
{
    if (engine::GameObject* old = upgradeAnim.Get())
        GetScene().Destroy(*old);
    // Cleared so that, if no new popup can be made, the waiting routine does not find the old one.
    upgradeAnim = {};
    engine::GameObject* panel = GetScene().Find(named::solo_hud::GAME_PANEL);
    if (!genericAnim.empty() && Instance().GetResources().HasTemplate(genericAnim))
        if (engine::GameObject* popup = GetScene().Instantiate(
                genericAnim, panel ? panel->GetTransform().Position() : engine::Vec2{}, 0.0f, panel))
        {
            popup->GetTransform().SetLocalScale({1.0f, 1.0f});
            if (engine::GameObject* damages = popup->FindChild("Damages"))
                damages->SetActive(false);
            if (auto* animator = popup->GetComponent<engine::Animator>())
                animator->SetTrigger("Event");
            upgradeAnim = popup;
        }
    // The image is looked up only while none is held, and after the popup exists, so an image that
    // arrives with it can be found.
    if (!bonusImage)
        if (engine::GameObject* o = GetScene().Find("UpgradeImage"))
            bonusImage = o->GetComponent<engine::Image>();
    // Upgrades count from 1 and sprites from 0. An upgrade of 0 would wrap to a huge index and be
    // turned away by the size check.
    const std::size_t index = static_cast<std::size_t>(upgrade - 1);
    if (engine::Image* image = bonusImage.Get(); image && index < upgradeSprites.size() && upgradeSprites[index])
        image->sprite = upgradeSprites[index];
}

} // namespace game

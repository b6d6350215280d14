/*
 * Sets up the player's ship, moves it frame by frame and ends its run. OnCreate binds the HUD,
 * input and scene objects; OnStart then loads the ship for the chosen mode and resets the run's
 * counters and flags. OnUpdate works out speed and rotateSpeed from the anchor, wind and boarding
 * state, and OnFixedUpdate combines them with direction to drive the rigid body. Sinking, the
 * megalodon and mutiny each set isGameOver and start GameOverDelay, which hands over to the
 * canvas.
 */
#include "solo/PlayerController.h"

#include "solo/PlayerControllerParts.h"
#include "solo/names/SoloHudNames.h"
#include "solo/names/SoloSceneNames.h"

// The ship's set-up, its frame, its life and its look-ups; steering, weapons, anchor and mortar,
// contacts, powers and challenge live in the other PlayerController*.cpp sources.
namespace game
{
using namespace player_parts;
namespace hud = named::solo_hud;

// ---------------------------------------------------------------- set-up

void PlayerController::OnCreate()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    engine::Scene& scene = GetScene();
    const SoloMode mode = GameSettings::Get().SoloMode;

    // Sprite names count from 1 but the vector from 0, so "ChallengeBonus/1" lands at index 0. The
    // result is pushed whatever the look-up returns, which keeps later indices in step with their
    // numbers.
    for (int i = 1; i <= CHALLENGE_UPGRADES; ++i)
        upgradeSprites.push_back(Instance().GetResources().TryGetSprite("ChallengeBonus/" + std::to_string(i)));
    if (config.appDevice == GameConfigurationManager::AppDeviceType::Mobile)
        Instance().Service<engine::InputDevices>().GetTouchscreen().Enable();

    // LoadShipForMode and Ramp use the health component without a null check, so one is added here
    // when the object lacks it.
    HealthController* health = GetComponent<HealthController>();
    if (!health)
        health = &GetObject().AddComponent<HealthController>();
    health->isPlayer = true;

    // Has to come before the reads of data_TutoComplete, deltaAnchor and GrosseBerthaLoading
    // further down, which take their values from the configuration.
    if (!config.lastInputManagerListener)
        config.loadConfiguration();
    InputManagerListener::Of(Instance()).SetCurrentInputListener(this);

    // The cast assigns just the PlayerHud base part of this object and leaves the controller's
    // other fields alone. A HUD already given through SetHud is kept.
    if (!hudSet_)
        static_cast<PlayerHud&>(*this) = PlayerHud::Find(scene, mode == SoloMode::GoldenRun);
    if (mode == SoloMode::GoldenRun && config.data_TutoComplete)
        if (engine::GameObject* lair = FindAny(scene, "PlayerLairTutorial"))
            lair->SetActive(false);

    target = scene.Find(named::solo_scene::MOUSE_TARGET);
    if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
    {
        canvasControl = canvas->GetComponent<CanvasController>();
        // The stack's powers act on this ship.
        if (auto* stack = canvas->GetComponent<BonusAndStackController>())
            stack->healthController = health;
    }
    soundMana = scene.Find("AUDIO_SOURCES");

    if (engine::Slider* loader = repairLoader.Get())
        health->repairLoader = loader;

    // The anchor starts fully raised: the slider's maximum, its value and timeBeforeMove all begin
    // at deltaAnchor. Ramp later counts timeBeforeMove down towards 0 while the anchor is on and
    // back up once it is off.
    const float anchorMax = static_cast<float>(config.deltaAnchor);
    if (engine::Slider* loader = anchorLoader.Get())
    {
        loader->SetMaxValue(anchorMax);
        loader->SetValue(anchorMax);
    }
    timeBeforeMove = anchorMax;

    if (engine::Slider* loader = grosseBerthaLoader.Get())
    {
        loader->SetMaxValue(config.GrosseBerthaLoading);
        loader->SetValue(config.GrosseBerthaLoading);
    }

    WaveParticleState(0);

    AttachGoldRunShip();

    alertAmbush = GetObject().FindChild("Lookout/VigieAlerts");
    alertMerchant = GetObject().FindChild("Lookout/VigieMerchantSpotted");
    // A drop point that is already set wins over the child found by name.
    if (!minesDropPoint.Get())
        minesDropPoint = GetObject().FindChild(MINES_DROP_POINT);
    // The lookout's two alerts are switched off outside the gold run; in the gold run their state
    // is left as it is.
    if (mode != SoloMode::GoldenRun)
    {
        if (engine::GameObject* alert = alertAmbush.Get())
            alert->SetActive(false);
        if (engine::GameObject* alert = alertMerchant.Get())
            alert->SetActive(false);
    }
}

// Must be called before OnCreate to prevent the scene look-up there. A later call still replaces
// the whole HUD part, but the slider set-up done in OnCreate is not repeated for the new sliders.
void PlayerController::SetHud(const PlayerHud& hud)
{
    static_cast<PlayerHud&>(*this) = hud;
    hudSet_ = true;
}

// Picks currentShip and the starting health and armor by game mode. It needs a HealthController on
// the object, which OnStart checks before calling. The development override comes after the switch
// so that it replaces the figures of whichever mode ran.
void PlayerController::LoadShipForMode()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    HealthController& health = *Health();
    // Used by the modes that sail a ship with its own figures. Current and maximum values are
    // copied separately, so a damaged ship starts damaged: 40 health of 100 stays 40 of 100.
    // Without a ship the health component keeps what it had.
    auto copyShipValues = [&]
    {
        if (!currentShip)
            return;
        health.Health = currentShip->health;
        health.Armor = currentShip->shield;
        health.MaxHealth = currentShip->MaxHealth();
        health.MaxArmor = currentShip->MaxShield();
    };
    switch (GameSettings::Get().SoloMode)
    {
    case SoloMode::GoldenRun:
        for (auto* panel : {moneyPanel.Get(), shopPanel.Get(), shopEnterPanel.Get()})
            if (panel)
                panel->SetActive(false);
        // The mode's fixed figures are written after the reload, so they replace any the reload
        // set. Unlike the other three modes, this one leaves goldMultiplier untouched.
        currentShip = health.reloadBasicShip(HealthController::DefaultShipID);
        health.Health = health.MaxHealth = GOLDEN_RUN_HEALTH;
        health.Armor = health.MaxArmor = GOLDEN_RUN_ARMOR;
        break;
    case SoloMode::Challenge:
        currentShip = health.reloadBasicShip(HealthController::ChallengeShipID);
        health.Health = health.MaxHealth = CHALLENGE_HEALTH;
        health.Armor = health.MaxArmor = CHALLENGE_ARMOR;
        // With a multiplier of 0, MoreGold shows "+0" whatever merchantPrime is.
        goldMultiplier = 0;
        StartRoutine(BeginPower());
        break;
    case SoloMode::FreeMode:
        goldMultiplier = 0;
        if (config.CurrentShip)
            currentShip = health.reloadFreeShip(config.CurrentShip->EntityID());
        // The fleet's record is the one sailed: its hold is what an item upload sends.
        if (currentShip)
            config.CurrentShipInGame = currentShip;
        // A current ship missing from the fleet (sold, or a stale save) sails the default one
        // rather than no ship at all.
        if (!currentShip)
            currentShip = health.reloadBasicShip(HealthController::DefaultShipID);
        copyShipValues();
        break;
    case SoloMode::TryShip:
        goldMultiplier = 0;
        if (config.CurrentTryShip)
            currentShip = health.reloadBasicShip(config.CurrentTryShip->EntityID());
        else
        {
            engine::Log::Warning(TAG, "TryShip without a ship to try: sailing the default ship");
            currentShip = health.reloadBasicShip(HealthController::DefaultShipID);
        }
        copyShipValues();
        break;
    }
    if (config.appLaunchType == GameConfigurationManager::AppLaunchType::Dev)
    {
        health.Health = health.MaxHealth = DEV_HEALTH_AND_ARMOR;
        health.Armor = health.MaxArmor = DEV_HEALTH_AND_ARMOR;
        if (GameSettings::Get().SoloMode == SoloMode::GoldenRun)
        {
            goldMultiplier = DEV_GOLD_MULTIPLIER;
            StartRoutine(DevLaunchGold());
        }
    }
}

// The gold tracker zeroes the purse in its own first step; the development purse follows it.
engine::Routine PlayerController::DevLaunchGold()
{
    co_await engine::NextFrame();
    if (GoldTracker* tracker = GoldTracker::instance())
        tracker->SetGold(DEV_GOLD);
}

// Loads the ship first, because the reload time, cannon count and speed read afterwards depend on
// it. Without a HealthController nothing is set up at all.
void PlayerController::OnStart()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    HealthController* health = Health();
    if (!health)
        return;

    // A run left during a damage boost must not carry the boost into this one.
    config.currentShipDamage = config.DefaultShipDamage / 2;
    damageBoostActive_ = false;

    LoadShipForMode();
    Instance().Service<engine::InputDevices>().ResetHaptics();

    // An hourglass still running keeps its halving on the newly loaded reload time.
    PlayerCannonsManager::LoadShipCoolDown(health->ReloadSpeed);
    // Both sides copy the shared reload time, so this has to follow LoadShipCoolDown or they would
    // start with the previous ship's value.
    if (PlayerCannonsManager* cannons = Cannons())
    {
        cannons->leftCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
        cannons->rightCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
    }
    RebuildStack();

    // Stays 0 when no ship could be loaded. It is set before ReloadBulletSpawnsPoint so that the
    // new count is in place when that call runs.
    cannonNumber = currentShip ? currentShip->CannonNumber() : 0;
    engine::Log::Info(TAG, " ReloadShip  cannonNumber : " + std::to_string(cannonNumber));
    ReloadBulletSpawnsPoint();

    speed = health->CurrentSpeed;
    timerNavAudio = 0.0f;
    rb = GetComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* body = rb.Get())
        body->SetVelocity({});

    merchantsPillaged = DeathNum = cannonsFired = piratesKilled = merchantsKilled = guardsKilled = 0;
    experienceGained = 0;
    healthRepaired = config.DefaultBulletDamage;

    if (engine::GameObject* o = simpleTriggers.Get())
        o->SetActive(true);
    if (engine::GameObject* o = doubleTriggers.Get())
        o->SetActive(false);
    if (engine::GameObject* o = grosseBerthaButton.Get())
        o->SetActive(false);
    isBerthaActive = grosseBerthaFired = isAnchorOn = beginBoarding = bonusWindOn = bonusWindSpawn = isOnSand = false;

    lifeDisplayUpdate();

    if (engine::GameObject* rig = GetScene().Find("Main Camera/CM vcam1"))
        if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
            // Unset limits (no orientation chosen yet) keep the rig's own.
            if (config.InGameOrthoSizeMax > 0.0f && config.InGameOrthoSizeMin > 0.0f)
            {
                vcam->minimumOrthoSize = config.InGameOrthoSizeMin;
                vcam->maximumOrthoSize = config.InGameOrthoSizeMax;
            }
}

// ---------------------------------------------------------------- per frame

void PlayerController::OnUpdate(float dt)
{
    InputManagerListener& dispatch = InputManagerListener::Of(Instance());
    dispatch.Update();
    // The dispatch polls clicks only when a touchscreen is there; a desktop player steers with
    // the mouse, so the ship polls it itself then.
    if (!Instance().Service<engine::InputDevices>().GetTouchscreen().IsPresent() &&
        dispatch.CurrentInputListener() == static_cast<InputManagerListenerInterface*>(this))
        ClickOnScreen();

    timerNavAudio += dt;

    if (achievmentMegalodon)
    {
        gameOverTimer += dt;
        if (gameOverTimer >= MEGALODON_GAME_OVER_DELAY)
            isGameOver = true;
    }

    // Boarding stops the ship and zooms in by lowering the camera's minimum size one unit per
    // frame, never below BOARDING_MIN_ORTHO. The zoom waits while the map is displayed; a missing
    // canvas counts as no map.
    if (beginBoarding)
    {
        speed = rotateSpeed = 0.0f;
        CanvasController* canvas = Canvas();
        if (!canvas || !canvas->isMapDislayed)
            if (engine::GameObject* rig = GetScene().Find("Main Camera/CM vcam1"))
                if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
                    vcam->minimumOrthoSize = std::max(BOARDING_MIN_ORTHO, vcam->minimumOrthoSize - 1.0f);
    }

    if (durationSpeed > 0.0f)
        durationSpeed -= dt;
    // This branch runs on every frame without a speed bonus, not just when one expires. ResetSpeed
    // therefore checks bonusWindOn itself and does nothing when no wind is active.
    if (durationSpeed <= 0.0f)
    {
        durationSpeed = 0.0f;
        ResetSpeed();
    }

    RepairDisplay(dt);

    HealthController* health = Health();
    // A ship with no health left skips the anchor, the speed ramp and the mortar loading.
    if (health && health->Health >= 1)
    {
        // The slider is written before Ramp runs, so it shows the anchor time as it stood at the
        // end of the previous frame.
        if (engine::Slider* loader = anchorLoader.Get())
            loader->SetValue(timeBeforeMove);
        if (!beginBoarding)
        {
            Ramp(dt);
            // Ramp lets timeBeforeMove fall to 0 or slightly below, and this test catches it
            // there. isAnchorageDone keeps the call from repeating while the anchor stays down.
            if (timeBeforeMove <= 0.0f && !isAnchorageDone)
                AnchorFinished(0);
            MortarLoader(dt);
        }
    }

    // Clearing the flag here also stops ResetSpeed from giving the ship its CurrentSpeed back in
    // the following boarding frames.
    if (beginBoarding)
        bonusWindOn = false;
    ChallengeUpgradeCheck();
}

// Changes speed and turn rate linearly, so that a full stop or a full start takes deltaAnchor
// seconds. With a Speed of 10 and deltaAnchor of 5, speed changes by 2 per second. The caller must
// have checked that a HealthController exists.
void PlayerController::Ramp(float dt)
{
    HealthController* health = Health();
    const float s = health->Speed;
    const float t = static_cast<float>(health->TurningRadius);
    // At least 1, because it is the divisor of the rates below and a configured 0 would divide by
    // zero.
    const float d = static_cast<float>(std::max(1, GameConfigurationManager::Get().deltaAnchor));
    if (isAnchorOn)
    {
        if (timeBeforeMove >= 0.0f)
            timeBeforeMove -= dt;
        speed -= dt * s / d;
        rotateSpeed -= dt * t / d;
        // Below the threshold both rates snap to 0, so the subtraction cannot leave the ship with
        // a negative speed. The stopped sprite is shown if the ship has one.
        if (speed < MIN_SAILING_SPEED)
        {
            speed = rotateSpeed = 0.0f;
            if (auto* renderer = GetComponent<engine::SpriteRenderer>())
                if (health->spriteStop)
                    renderer->SetSprite(health->spriteStop);
        }
        return;
    }
    // The slider's own maximum is the limit when there is a slider, otherwise deltaAnchor. The
    // value can pass the limit by up to one frame's time.
    const float anchorMax = anchorLoader ? anchorLoader->MaxValue() : d;
    if (timeBeforeMove <= anchorMax)
        timeBeforeMove += dt;
    // While a speed bonus lasts, neither the ramp nor the cap applies; otherwise the cap would cut
    // a boosted speed back to the normal top speed at once.
    if (durationSpeed <= 0.0f)
    {
        if (speed < s)
        {
            speed += dt * s / d;
            rotateSpeed += dt * t / d;
        }
        // Passing the top speed sets both values exactly, which also removes any drift in
        // rotateSpeed built up while ramping.
        if (speed > s)
        {
            speed = s;
            rotateSpeed = t;
        }
    }
}

void PlayerController::OnFixedUpdate(float /*dt*/)
{
    engine::Rigidbody2D* body = rb.Get();
    if (!body)
        return;
    const engine::Vec2 up = GetTransform().Up();
    // The bracket is the cross product of direction and the bow vector. It is 0 when the two lie
    // on one line and changes sign with the side to turn to. With up (0, 1) and direction (1, 0)
    // it is 1, giving -rotateSpeed.
    body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
    // The live top speed already has the sand's friction taken off; taking it off again would
    // halve the speed on sand and sail the ship backwards when slower than the friction.
    body->SetVelocity(up * std::max(speed, 0.0f));
}

// Ends a wind bonus once its time is up and returns the ship to CurrentSpeed. Without an active
// wind it leaves speed alone, so it does not disturb the ramp or the anchor.
void PlayerController::ResetSpeed()
{
    if (durationSpeed <= 0.0f && bonusWindOn)
    {
        bonusWindOn = false;
        if (HealthController* health = Health())
            speed = health->CurrentSpeed;
    }
}

// ---------------------------------------------------------------- life

void PlayerController::loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float newSpeed,
                                             int turningRadius)
{
    // Health and armor are filled to their new maximum. The HUD is not refreshed here;
    // lifeDisplayUpdate does that.
    if (HealthController* health = Health())
    {
        health->Health = health->MaxHealth = maxHealth;
        health->Armor = health->MaxArmor = maxShield;
    }
    speed = newSpeed;
    rotateSpeed = static_cast<float>(turningRadius);
    // Looks the body up directly instead of using rb, which stays unset until OnStart.
    if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>())
        body->SetMass(mass);
}

void PlayerController::lifeDisplayUpdate()
{
    HealthController* health = Health();
    if (!health)
        return;
    // The maximum is set before the value, so that a slider which clamps measures the new value
    // against the new range.
    auto show = [](engine::Slider* slider, int max, int value)
    {
        if (!slider)
            return;
        slider->SetMaxValue(static_cast<float>(max));
        slider->SetValue(static_cast<float>(value));
    };
    show(healthSlider.Get(), health->MaxHealth, health->Health);
    show(armorSlider.Get(), health->MaxArmor, health->Armor);
    // The health component may point at the same slider as the HUD or at one of its own; the
    // comparison avoids writing a shared one twice.
    if (health->HealthSlider.Get() != healthSlider.Get())
        show(health->HealthSlider.Get(), health->MaxHealth, health->Health);
    if (health->ArmorSlider.Get() != armorSlider.Get())
        show(health->ArmorSlider.Get(), health->MaxArmor, health->Armor);
    if (engine::Text* text = healthValue.Get())
        text->text = std::to_string(health->Health);
    if (engine::Text* text = armorValue.Get())
        text->text = std::to_string(health->Armor);
}

// Ends the run when the ship is sunk. isGameOver lets it take effect once and also blocks a later
// Mutiny or MegalodonDeath. Missing sounds or a missing wreck template are skipped without holding
// up the game over.
void PlayerController::ActivateDeath()
{
    if (isGameOver)
        return;
    DeathElements();
    StartRoutine(GameOverDelay(0.0f));
    engine::Log::Info(TAG, "ActivateDeath");
    if (engine::AudioSource* source = Source(PLAYER_SOURCE); source && deathClip)
        source->PlayOneShot(deathClip);
    if (engine::AudioSource* source = Source(ENEMY_VOICE_SOURCE))
        if (const engine::AudioClipPtr* clip = RandomClip(enDeathClip, Instance().GetRandom()))
            source->PlayOneShot(*clip);
    if (!cannonDeath.empty() && Instance().GetResources().HasTemplate(cannonDeath))
        if (engine::GameObject* wreck = GetScene().Instantiate(cannonDeath, GetTransform().Position()))
            if (auto* shift = wreck->GetComponent<ShiftParticleSprite>())
                if (HealthController* health = Health())
                    shift->ShipType = health->ShipType; // the wreck shows this ship's kind
    Rumble(1.0f, 1.0f, 1.5f);
    isGameOver = true;
}

// Sets health to 0 itself, which stops the sailing part of OnUpdate. isGameOver is set at once so
// that no other ending can start, while the canvas is told after MEGALODON_GAME_OVER_DELAY. A ship
// already without health is ignored.
void PlayerController::MegalodonDeath()
{
    HealthController* health = Health();
    if (isGameOver || !health || health->Health <= 0)
        return;
    engine::Log::Info(TAG, "ActivateMegalodonDeath");
    health->megalodonDeath = true;
    health->Health = 0;
    DeathElements();
    Rumble(1.0f, 1.0f, 1.5f);
    achievmentMegalodon = true;
    if (engine::AudioSource* voice = Source(PLAYER_VOICE_SOURCE))
        voice->spatialBlend = 1.0f;
    StartRoutine(GameOverDelay(MEGALODON_GAME_OVER_DELAY));
    isGameOver = true;
}

void PlayerController::Mutiny()
{
    // A lost ship cannot mutiny as well: that would sail a wreck and end the run twice.
    if (isGameOver)
        return;
    // Health is not touched in a mutiny, so OnUpdate goes on calling Ramp outside boarding. With
    // the anchor flag cleared, the ship picks up speed again instead of slowing down.
    isAnchorOn = false;
    StartRoutine(GameOverDelay(0.0f));
    isGameOver = true;
    achievmentMutiny = true;
    if (engine::GameObject* lair = GetScene().Find(PLAYER_LAIR))
        AimAt(lair->GetTransform().Position());
    // Applies the new heading to the body straight away with the same formula as OnFixedUpdate,
    // rather than waiting for the next physics step.
    if (engine::Rigidbody2D* body = rb.Get())
    {
        const engine::Vec2 up = GetTransform().Up();
        body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
        body->SetVelocity(up * speed);
    }
    Rumble(0.5f, 0.75f, 1.0f);
}

// Shared last step of the three endings. DeathNum is already 1 when the canvas receives GameOver;
// without a canvas just the count is set.
engine::Routine PlayerController::GameOverDelay(float delay)
{
    co_await engine::WaitSeconds(delay);
    DeathNum = 1;
    if (CanvasController* canvas = Canvas())
        canvas->GameOver();
}

void PlayerController::DeathElements()
{
    for (const char* name : {"MerchantPointer", "VigieMerchantSpotted", "VigieAlerts"})
        if (engine::GameObject* o = GetScene().Find(name); o && o->ActiveInHierarchy())
            o->SetActive(false);
}

// Shows a short "+25 xP" style popup on the game panel. Nothing appears in TryShip mode, for a
// ship without health, or when the panel or template is missing.
void PlayerController::DisplayExperienceGained(int experience)
{
    HealthController* health = Health();
    if (GameSettings::Get().SoloMode == SoloMode::TryShip || !health || health->Health <= 0)
        return;
    engine::GameObject* panel = GetScene().Find(named::solo_hud::GAME_PANEL);
    if (!panel || genericAnim.empty() || !Instance().GetResources().HasTemplate(genericAnim))
        return;
    // A popup still on screen is destroyed first, so quick gains replace one another instead of
    // stacking.
    if (engine::GameObject* old = upgradeAnim.Get())
        GetScene().Destroy(*old);
    engine::GameObject* popup = GetScene().Instantiate(genericAnim, panel->GetTransform().Position(), 0.0f, panel);
    if (!popup)
        return;
    popup->GetTransform().SetLocalScale({1.0f, 1.0f});
    upgradeAnim = popup;
    if (engine::GameObject* upgrade = popup->FindChild("Upgrade"))
        upgrade->SetActive(false);
    if (auto* animator = popup->GetComponent<engine::Animator>())
        animator->SetTrigger("Event");
    if (engine::GameObject* arrow = popup->FindChild("Damages/DamagesArrow"))
        arrow->SetActive(false);
    if (engine::GameObject* label = popup->FindChild("Damages/DamagesText"))
        if (auto* text = label->GetComponent<engine::Text>())
        {
            text->text = std::string("+").append(std::to_string(experience)).append(" xP");
            text->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
            text->outlineColor = engine::Color{0.0f, 0.5f, 0.0f, 1.0f};
        }
    GetScene().Destroy(*popup, POPUP_SECONDS);
}

// Updates the display only; the purse is not changed here. A merchantPrime of 200 with a
// multiplier of 3 shows "+600".
void PlayerController::MoreGold()
{
    engine::GameObject* anim = goldAnim.Get();
    if (!anim)
        return;
    if (auto* animator = anim->GetComponent<engine::Animator>())
        animator->SetTrigger("Gold");
    if (auto* text = anim->GetComponentInChildren<engine::Text>(true))
        text->text = std::string("+").append(std::to_string(merchantPrime * goldMultiplier));
}

// ---------------------------------------------------------------- look-ups

HealthController* PlayerController::Health() const
{
    // Looked up again on each call and not cached; null when the object has no such component.
    return GetComponent<HealthController>();
}

PlayerCannonsManager* PlayerController::Cannons() const
{
    return GetComponent<PlayerCannonsManager>();
}

CanvasController* PlayerController::Canvas() const
{
    return canvasControl.Get();
}

// Finds a named audio source below the AUDIO_SOURCES object. It gives null if the root, the child
// or its component is missing, so callers must test the result.
engine::AudioSource* PlayerController::Source(const char* name) const
{
    engine::GameObject* root = soundMana.Get();
    engine::GameObject* child = root ? root->FindChild(name) : nullptr;
    return child ? child->GetComponent<engine::AudioSource>() : nullptr;
}

} // namespace game

#include "solo/PlayerController.h"

#include "core/BulletSpawnsPointManager.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/StringExtensions.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Display.h"
#include "engine/EventSystem.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputDevices.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UiInput.h"
#include "engine/VirtualCamera.h"
#include "input/InputManagerListener.h"
#include "solo/CanvasController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace game
{
namespace
{

constexpr const char* TAG = "solo";

constexpr float MARKER_SECONDS = 1.2f;
constexpr float NAV_VOICE_EVERY = 10.0f; // seconds between two navigation voice lines
constexpr float STICK_TURN_DEGREES = 36.0f;
constexpr float ZERO_DIRECTION = 1e-5f;
constexpr float MIN_SAILING_SPEED = 0.01f;
constexpr float BOARDING_MIN_ORTHO = 10.0f;
constexpr float MEGALODON_GAME_OVER_DELAY = 5.0f;
constexpr float INVENTORY_NOTICE_SECONDS = 4.0f;
constexpr float POPUP_SECONDS = 3.0f;
constexpr engine::Vec2 NOTICE_PORTRAIT{0.0f, -800.0f};
constexpr engine::Vec2 NOTICE_LANDSCAPE{0.0f, -200.0f};
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 3;

constexpr int GOLDEN_RUN_HEALTH = 100;
constexpr int GOLDEN_RUN_ARMOR = 50;
constexpr int CHALLENGE_HEALTH = 30;
constexpr int CHALLENGE_ARMOR = 30;
constexpr int DEV_HEALTH_AND_ARMOR = 500;

constexpr int SIMPLE_BALL_LIFE = 3;

constexpr const char* PLAYER_TAG = "Player";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* MERCHANT_TAG = "Merchant";
constexpr const char* GAME_PANEL = "GamePanel";
constexpr const char* PLAYER_LAIR = "PlayerLair";
constexpr const char* STORE_ZONE = "StoreZone";
constexpr const char* BONUS_PREFIX = "Bonus_";
constexpr const char* INVENTORY_FULL_KEY = "Game.InventoryFull";

constexpr const char* UI_SOURCE = "UI_Source";
constexpr const char* PLAYER_SOURCE = "Player_Source";
constexpr const char* ENEMY_VOICE_SOURCE = "EnemyVoice_Source";
constexpr const char* PLAYER_VOICE_SOURCE = "PlayerVoice_Source";
constexpr const char* BONUS_SOURCE = "Bonus_Source";

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

engine::Vec2 NormalisedOrZero(engine::Vec2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < ZERO_DIRECTION)
        return {};
    return {v.x / length, v.y / length};
}

template <class T> T* ComponentOf(engine::GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}

void SetInteractable(engine::Button* button, bool on)
{
    if (button)
        button->SetInteractable(on);
}

bool Usable(engine::Button* button)
{
    return button && button->IsEnabled() && button->Interactable();
}

// The first button under a panel whose name holds the word, pressed as a click would.
void InvokeNamed(engine::GameObject* panel, std::string_view word)
{
    if (!panel)
        return;
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true))
        if (Contains(button->GetObject().Name(), word))
        {
            button->onClick.Invoke();
            return;
        }
}

// By name, shown or hidden: panels are often hidden in the scene until they are needed.
engine::GameObject* FindAny(engine::Scene& scene, std::string_view name)
{
    const auto found = scene.FindAllNamed(name, true);
    return found.empty() ? nullptr : found.front();
}

const engine::AudioClipPtr* RandomClip(const std::vector<engine::AudioClipPtr>& clips, engine::Random& random)
{
    if (clips.empty())
        return nullptr;
    return &clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

} // namespace

// ---------------------------------------------------------------- set-up

void PlayerController::OnCreate()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    engine::Scene& scene = GetScene();
    const SoloMode mode = GameSettings::Get().SoloMode;

    // TODO: the challenge upgrade pictures come with the challenge upgrades themselves.
    if (config.appDevice == GameConfigurationManager::AppDeviceType::Mobile)
        Instance().Service<engine::InputDevices>().GetTouchscreen().Enable();

    HealthController* health = GetComponent<HealthController>();
    if (!health)
        health = &GetObject().AddComponent<HealthController>();
    health->isPlayer = true;

    if (!config.lastInputManagerListener)
        config.loadConfiguration();
    InputManagerListener::GetInstance(Instance()).SetCurrentInputListener(this);

    if (mode == SoloMode::GoldenRun)
    {
        moneyPanel = FindAny(scene, "Money");
        shopPanel = FindAny(scene, "Store");
        shopEnterPanel = FindAny(scene, "Enter");
        goldAnim = FindAny(scene, "goldAnim");
        if (config.data_TutoComplete)
            if (engine::GameObject* lair = FindAny(scene, "PlayerLairTutorial"))
                lair->SetActive(false);
    }

    target = scene.Find("MouseTarget");
    if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
        canvasControl = canvas->GetComponent<CanvasController>();
    soundMana = scene.Find("AUDIO_SOURCES");

    leftCannon = ComponentOf<engine::Button>(scene.Find("LeftFire"));
    rightCannon = ComponentOf<engine::Button>(scene.Find("RightFire"));
    repairBtn = ComponentOf<engine::Button>(scene.Find("Repair"));
    pauseBtn = ComponentOf<engine::Button>(scene.Find("PauseButton"));
    mapBtn = ComponentOf<engine::Button>(scene.Find("MapButton"));
    stackBtn = ComponentOf<engine::Button>(scene.Find("StackButton"));
    anchorBtn = ComponentOf<engine::Button>(scene.Find("StopButton"));
    if (engine::Slider* repairLoader = ComponentOf<engine::Slider>(scene.Find("RepairLoader")))
        health->repairLoader = repairLoader;

    const float anchorMax = static_cast<float>(config.deltaAnchor);
    anchorLoader = ComponentOf<engine::Slider>(scene.Find("StopLoader"));
    if (engine::Slider* loader = anchorLoader.Get())
    {
        loader->SetMaxValue(anchorMax);
        loader->SetValue(anchorMax);
    }
    timeBeforeMove = anchorMax;

    grosseBerthaButton = FindAny(scene, "GrosseBertha");
    grosseBerthaLoader = ComponentOf<engine::Slider>(scene.Find("GBLoader"));
    if (engine::Slider* loader = grosseBerthaLoader.Get())
    {
        loader->SetMaxValue(config.GrosseBerthaLoading);
        loader->SetValue(config.GrosseBerthaLoading);
    }

    if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
    {
        healthSlider =
            ComponentOf<engine::Slider>(canvas->FindChild("GamePanel/Texts/LeftColumn/HealthText/HealthSlider"));
        healthValue =
            ComponentOf<engine::Text>(canvas->FindChild("GamePanel/Texts/LeftColumn/HealthText/HealthDisplayValue"));
        armorSlider =
            ComponentOf<engine::Slider>(canvas->FindChild("GamePanel/Texts/LeftColumn/ArmorText/ArmorSlider"));
        armorValue =
            ComponentOf<engine::Text>(canvas->FindChild("GamePanel/Texts/LeftColumn/ArmorText/ArmorDisplayValue"));
    }

    leftLoader = ComponentOf<engine::Slider>(scene.Find("LeftLoader"));
    rightLoader = ComponentOf<engine::Slider>(scene.Find("RightLoader"));
    simpleTriggers = scene.Find("SimpleTriggers");
    doubleTriggers = scene.Find("DoubleTriggers");

    WaveParticleState(0);

    alertAmbush = GetObject().FindChild("Lookout/VigieAlerts");
    alertMerchant = GetObject().FindChild("Lookout/VigieMerchantSpotted");
    if (mode != SoloMode::GoldenRun)
    {
        if (engine::GameObject* alert = alertAmbush.Get())
            alert->SetActive(false);
        if (engine::GameObject* alert = alertMerchant.Get())
            alert->SetActive(false);
    }
}

void PlayerController::LoadShipForMode()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    HealthController& health = *Health();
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
        currentShip = health.reloadBasicShip(HealthController::DefaultShipID);
        health.Health = health.MaxHealth = GOLDEN_RUN_HEALTH;
        health.Armor = health.MaxArmor = GOLDEN_RUN_ARMOR;
        break;
    case SoloMode::Challenge:
        currentShip = health.reloadBasicShip(HealthController::ChallengeShipID);
        health.Health = health.MaxHealth = CHALLENGE_HEALTH;
        health.Armor = health.MaxArmor = CHALLENGE_ARMOR;
        goldMultiplier = 0;
        // TODO: the opening challenge upgrade comes with the challenge upgrades; a run without it
        // is a plain challenge ship.
        break;
    case SoloMode::FreeMode:
        goldMultiplier = 0;
        if (config.CurrentShip)
            currentShip = health.reloadFreeShip(config.CurrentShip->EntityID());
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
        // TODO: the Dev gold and multiplier of the gold run are set by the gold tracker's side.
    }
}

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

    PlayerCannonsManager::SetGenericCoolDownForShoooting(health->ReloadSpeed);
    if (PlayerCannonsManager* cannons = Cannons())
    {
        cannons->leftCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
        cannons->rightCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
    }
    // TODO: the item stack HUD is rebuilt here once the stack controller is on the canvas.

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
    InputManagerListener& dispatch = InputManagerListener::GetInstance(Instance());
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
    if (durationSpeed <= 0.0f)
    {
        durationSpeed = 0.0f;
        ResetSpeed();
    }

    RepairDisplay(dt);

    HealthController* health = Health();
    if (health && health->Health >= 1)
    {
        if (engine::Slider* loader = anchorLoader.Get())
            loader->SetValue(timeBeforeMove);
        if (!beginBoarding)
        {
            Ramp(dt);
            if (timeBeforeMove <= 0.0f && !isAnchorageDone)
                AnchorFinished(0);
            MortarLoader(dt);
        }
    }

    if (beginBoarding)
        bonusWindOn = false;
    // TODO: the challenge upgrade check joins the challenge upgrades.
}

void PlayerController::Ramp(float dt)
{
    HealthController* health = Health();
    const float s = health->Speed;
    const float t = static_cast<float>(health->TurningRadius);
    const float d = static_cast<float>(std::max(1, GameConfigurationManager::Get().deltaAnchor));
    if (isAnchorOn)
    {
        if (timeBeforeMove >= 0.0f)
            timeBeforeMove -= dt;
        speed -= dt * s / d;
        rotateSpeed -= dt * t / d;
        if (speed < MIN_SAILING_SPEED)
        {
            speed = rotateSpeed = 0.0f;
            if (auto* renderer = GetComponent<engine::SpriteRenderer>())
                if (health->spriteStop)
                    renderer->SetSprite(health->spriteStop);
        }
        return;
    }
    const float anchorMax = anchorLoader ? anchorLoader->MaxValue() : d;
    if (timeBeforeMove <= anchorMax)
        timeBeforeMove += dt;
    if (durationSpeed <= 0.0f)
    {
        if (speed < s)
        {
            speed += dt * s / d;
            rotateSpeed += dt * t / d;
        }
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
    body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
    // The live top speed already has the sand's friction taken off; taking it off again would
    // halve the speed on sand and sail the ship backwards when slower than the friction.
    body->SetVelocity(up * std::max(speed, 0.0f));
}

void PlayerController::ResetSpeed()
{
    if (durationSpeed <= 0.0f && bonusWindOn)
    {
        bonusWindOn = false;
        if (HealthController* health = Health())
            speed = health->CurrentSpeed;
    }
}

// ---------------------------------------------------------------- steering input

bool PlayerController::IsPaused() const
{
    const CanvasController* canvas = Canvas();
    return canvas && canvas->isGamePaused;
}

bool PlayerController::IsStackShown() const
{
    // TODO: read from the item stack controller on the canvas once it is there.
    const CanvasController* canvas = Canvas();
    return canvas && canvas->isStackDisplayed;
}

bool PlayerController::IsPlayerMoveAvailable()
{
    return !IsPaused() && !isBerthaActive;
}

bool PlayerController::IsMenu()
{
    return IsStackShown();
}

void PlayerController::ClickOnScreen()
{
    if (IsPaused() || isBerthaActive)
        return;
    engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    if (GameConfigurationManager::Get().appDevice == GameConfigurationManager::AppDeviceType::Mobile)
    {
        for (const engine::Touch& touch : devices.GetTouchscreen().Touches())
        {
            if (touch.phase != engine::TouchPhase::Began)
                continue;
            if (events && events->IsPointerOverGameObject(touch.id))
                continue;
            SetTargetAtScreen(touch.position);
        }
    }
    else if (devices.GetMouse().WasReleasedThisFrame(engine::MouseButton::Left))
    {
        if (events && events->IsPointerOverGameObject(engine::MOUSE_POINTER_ID))
            return;
        SetTargetAtScreen(devices.GetMouse().Position());
    }
    NavigationVoiceRule();
}

void PlayerController::SetTargetAtScreen(engine::Vec2 screenBottomLeft)
{
    engine::Camera* camera = engine::Camera::Main(Instance());
    if (!camera)
        return;
    const engine::Display& display = Instance().Service<engine::Display>();
    const engine::Vec2 viewport{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    // Devices count pixels from the bottom, the camera from the top.
    const engine::Vec2 world = camera->ScreenToWorld({screenBottomLeft.x, viewport.y - screenBottomLeft.y}, viewport);
    AimAt(world);
    if (!destinationPointer.empty() && Instance().GetResources().HasTemplate(destinationPointer))
        if (engine::GameObject* marker = GetScene().Instantiate(destinationPointer, world))
            GetScene().Destroy(*marker, MARKER_SECONDS);
    if (CanvasController* canvas = Canvas())
    {
        if (canvas->isMapDislayed)
            canvas->DisplayMinimapCamera();
        if (canvas->isStackDisplayed)
            canvas->DisplayStack();
    }
}

void PlayerController::AimAt(engine::Vec2 world)
{
    if (engine::GameObject* t = target.Get())
        t->GetTransform().SetPosition(world);
    direction = NormalisedOrZero(world - GetTransform().Position());
}

void PlayerController::NavigationVoiceRule()
{
    if (timerNavAudio >= NAV_VOICE_EVERY)
    {
        PlayNavigationAudio();
        timerNavAudio = 0.0f;
    }
}

void PlayerController::JoysticLeft()
{
    if (IsPaused() || isBerthaActive)
        return;
    float heading = (rb ? rb->Rotation() : GetTransform().Rotation()) + 90.0f;
    if (heading < 0.0f)
        heading += 360.0f;
    else if (heading > 360.0f)
        heading -= 360.0f;
    ShipDirectionNormalize(heading + STICK_TURN_DEGREES);
}

void PlayerController::JoysticRight()
{
    if (IsPaused() || isBerthaActive)
        return;
    float heading = (rb ? rb->Rotation() : GetTransform().Rotation()) + 90.0f;
    if (heading < 0.0f)
        heading += 360.0f;
    else if (heading > 360.0f)
        heading -= 360.0f;
    ShipDirectionNormalize(heading - STICK_TURN_DEGREES);
}

void PlayerController::ShipDirectionNormalize(float angle)
{
    const float radians = angle * engine::PI / 180.0f;
    AimAt(GetTransform().Position() + engine::Vec2{std::cos(radians), std::sin(radians)});
    NavigationVoiceRule();
}

void PlayerController::PlayNavigationAudio()
{
    engine::AudioSource* source = Source(UI_SOURCE);
    if (const engine::AudioClipPtr* clip = RandomClip(navClips, Instance().GetRandom()); source && clip)
        source->PlayOneShot(*clip);
}

void PlayerController::WaveParticleState(int state)
{
    if (state == 0)
    {
        if (waveParticle.empty() || !Instance().GetResources().HasTemplate(waveParticle))
            return;
        if (engine::GameObject* wave = GetScene().Instantiate(waveParticle, GetTransform().Position(),
                                                              GetTransform().Rotation(), &GetObject()))
            trailParticle = wave;
    }
    else if (state == 1)
    {
        if (engine::GameObject* wave = trailParticle.Get())
            GetScene().Destroy(*wave);
    }
}

// ---------------------------------------------------------------- buttons

void PlayerController::FireOneButtonDown()
{
    Fire(true, true);
}

void PlayerController::FireOneButtonUp()
{
    Fire(true, false);
}

void PlayerController::FireTwoButtonDown()
{
    Fire(false, true);
}

void PlayerController::FireTwoButtonUp()
{
    Fire(false, false);
}

void PlayerController::Fire(bool left, bool pressed)
{
    if (IsPaused() && actionBlocked)
        return;
    engine::Button* button = left ? leftCannon.Get() : rightCannon.Get();
    if (!Usable(button))
        return;
    PlayerCannonsManager* cannons = Cannons();
    if (!cannons)
        return;
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
        return;
    // TODO: the special ammunition armed in the item stack joins with the weapons.
    if (pressed)
    {
        if (left)
            cannons->ChargeLeftFire();
        else
            cannons->ChargeRightFire();
        return;
    }
    if (left)
        cannons->ShootLeftSide(Points(CannonPointsLeft), PlayerCannonsManager::NORMAL);
    else
        cannons->ShootRightSide(Points(CannonPointsRight), PlayerCannonsManager::NORMAL);
}

void PlayerController::RepairButtonUp()
{
    if (IsPaused())
        return;
    if (Usable(repairBtn.Get()))
        Repair(healthRepaired);
}

void PlayerController::OptionsButtonUp()
{
    CanvasController* canvas = Canvas();
    if (!canvas || !pauseBtn || !pauseBtn->Interactable())
        return;
    if (!canvas->isGamePaused)
        canvas->GoToPause();
    else if (GetScene().Find("MainPausePanel")) // found only while shown
        canvas->ReturnToGame();
    else
        PowerStackButtonUp();
}

void PlayerController::PowerStackButtonUp()
{
    CanvasController* canvas = Canvas();
    if (!canvas)
        return;
    if (canvas->isGamePaused)
    {
        InvokeNamed(GetScene().Find("MainPausePanel"), "Resume");
        InvokeNamed(GetScene().Find("OptionsPanel"), "Back");
        InvokeNamed(GetScene().Find("ChangeLangPanel"), "Back");
        return;
    }
    if (stackBtn && stackBtn->Interactable())
        canvas->DisplayStack();
}

void PlayerController::MiniMapButtonUp()
{
    if (IsPaused())
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    if (mortar && mortar->ActiveInHierarchy() && MortarLoaded())
    {
        // TODO: aiming the mortar comes with the weapons; until then the map button does not
        // open the minimap over a loaded mortar either, as players will expect later.
        return;
    }
    if (CanvasController* canvas = Canvas())
        canvas->DisplayMinimapCamera();
}

void PlayerController::SelectPadButtonUp()
{
    engine::Log::Error(TAG, "SelectPadButtonUp is not implemented on the solo ship");
}

// ---------------------------------------------------------------- anchor and mortar loader

void PlayerController::StopButtonUp()
{
    if (IsPaused() || atBase)
        return;
    isAnchorageDone = false;
    if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorageLoop)
    {
        ui->clip = anchorageLoop;
        ui->loop = true;
        ui->Play();
    }
    if (isAnchorOn)
    {
        isAnchorOn = false;
        AnchorFinished(1);
        Rumble(0.1f, 0.1f, 3.0f);
        if (HealthController* health = Health())
            if (auto* renderer = GetComponent<engine::SpriteRenderer>(); renderer && health->spriteSail)
                renderer->SetSprite(health->spriteSail);
    }
    else
    {
        isAnchorOn = true;
        Rumble(0.1f, 0.1f, 3.0f);
    }
}

bool PlayerController::MortarLoaded() const
{
    const engine::Slider* loader = grosseBerthaLoader.Get();
    return loader && loader->Value() >= GameConfigurationManager::Get().GrosseBerthaLoading;
}

void PlayerController::AnchorFinished(int anchorState)
{
    isAnchorageDone = true;
    if (engine::AudioSource* ui = Source(UI_SOURCE))
    {
        ui->loop = false;
        ui->Stop();
    }
    if (atBase)
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    if (anchorState == 1)
    {
        if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorUp)
            ui->PlayOneShot(anchorUp);
        if (mortar)
            mortar->SetActive(false);
        // TODO: weighing anchor while aiming cancels the mortar, with the mortar itself.
        if (MortarLoaded())
            SetInteractable(mapBtn.Get(), true);
    }
    else if (anchorState == 0)
    {
        if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorDown)
            ui->PlayOneShot(anchorDown);
        if (mortar)
            mortar->SetActive(true);
        SetInteractable(mapBtn.Get(), false);
        engine::Button* button = mortar ? mortar->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (MortarLoaded())
        {
            SetInteractable(button, !actionBlocked);
            const float a = actionBlocked ? 0.0f : 1.0f;
            if (engine::GameObject* image = mortar ? mortar->FindChild("BerthaButton/ImageGB") : nullptr)
                if (auto* picture = image->GetComponent<engine::Image>())
                    picture->color = engine::Color{1.0f, a, a, 1.0f};
        }
        else
            SetInteractable(button, false);
    }
}

void PlayerController::MortarLoader(float dt)
{
    engine::Slider* loader = grosseBerthaLoader.Get();
    if (!loader)
        return;
    const float full = GameConfigurationManager::Get().GrosseBerthaLoading;
    if (loader->Value() <= full)
        loader->SetValue(loader->Value() + dt);
    if (actionBlocked || isBerthaActive)
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    engine::Button* button = mortar ? mortar->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (button && !button->Interactable() && MortarLoaded())
        button->SetInteractable(true);
}

// ---------------------------------------------------------------- repair and powers

void PlayerController::RepairDisplay(float dt)
{
    HealthController* health = Health();
    PlayerCannonsManager* cannons = Cannons();
    if (cannons)
    {
        leftCanonsCooldown = cannons->leftCanonsCooldown;
        rightCanonsCooldown = cannons->rightCanonsCooldown;
    }
    if (!health)
        return;
    engine::Slider* loader = health->repairLoader.Get();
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
    if (timeBeforeRepair <= loaderMax)
        timeBeforeRepair += dt;
}

void PlayerController::Repair(int repairValue)
{
    HealthController* health = Health();
    if (!health)
        return;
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
    timeBeforeRepair = 0.0f;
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
    if (engine::AudioSource* ui = Source(UI_SOURCE))
    {
        ui->loop = false;
        ui->Stop();
        if (repairEnd)
            ui->PlayOneShot(repairEnd);
    }
    health = Health();
    if (!health || health->IsDead())
        co_return;
    health->Health = std::min(health->Health + repaired, health->MaxHealth);
    lifeDisplayUpdate();
    if (!beginBoarding)
    {
        SetInteractable(leftCannon.Get(), true);
        SetInteractable(rightCannon.Get(), true);
    }
}

void PlayerController::HammerPower()
{
    lifeDisplayUpdate();
}

void PlayerController::ArmorPower()
{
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

// ---------------------------------------------------------------- life

void PlayerController::loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float newSpeed,
                                             int turningRadius)
{
    if (HealthController* health = Health())
    {
        health->Health = health->MaxHealth = maxHealth;
        health->Armor = health->MaxArmor = maxShield;
    }
    speed = newSpeed;
    rotateSpeed = static_cast<float>(turningRadius);
    if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>())
        body->SetMass(mass);
}

void PlayerController::lifeDisplayUpdate()
{
    HealthController* health = Health();
    if (!health)
        return;
    auto show = [](engine::Slider* slider, int max, int value)
    {
        if (!slider)
            return;
        slider->SetMaxValue(static_cast<float>(max));
        slider->SetValue(static_cast<float>(value));
    };
    show(healthSlider.Get(), health->MaxHealth, health->Health);
    show(armorSlider.Get(), health->MaxArmor, health->Armor);
    if (health->HealthSlider.Get() != healthSlider.Get())
        show(health->HealthSlider.Get(), health->MaxHealth, health->Health);
    if (health->ArmorSlider.Get() != armorSlider.Get())
        show(health->ArmorSlider.Get(), health->MaxArmor, health->Armor);
    if (engine::Text* text = healthValue.Get())
        text->text = std::to_string(health->Health);
    if (engine::Text* text = armorValue.Get())
        text->text = std::to_string(health->Armor);
}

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
    // TODO: the wreck shows the ship's kind once the effect component exists.
    if (!cannonDeath.empty() && Instance().GetResources().HasTemplate(cannonDeath))
        GetScene().Instantiate(cannonDeath, GetTransform().Position());
    Rumble(1.0f, 1.0f, 1.5f);
    isGameOver = true;
}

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
    isAnchorOn = false;
    StartRoutine(GameOverDelay(0.0f));
    isGameOver = true;
    achievmentMutiny = true;
    if (engine::GameObject* lair = GetScene().Find(PLAYER_LAIR))
        AimAt(lair->GetTransform().Position());
    if (engine::Rigidbody2D* body = rb.Get())
    {
        const engine::Vec2 up = GetTransform().Up();
        body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
        body->SetVelocity(up * speed);
    }
    Rumble(0.5f, 0.75f, 1.0f);
}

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

void PlayerController::DisplayExperienceGained(int experience)
{
    HealthController* health = Health();
    if (GameSettings::Get().SoloMode == SoloMode::TryShip || !health || health->Health <= 0)
        return;
    engine::GameObject* panel = GetScene().Find(GAME_PANEL);
    if (!panel || genericAnim.empty() || !Instance().GetResources().HasTemplate(genericAnim))
        return;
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

// ---------------------------------------------------------------- contacts and triggers

void PlayerController::Rumble(float left, float right, float seconds)
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    if (Instance().GetTime().TimeScale() == 0.0f || !config.RumbleSetting)
        return;
    StartRoutine(config.PlayHaptics(left, right, seconds));
}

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
    ContactHit(GameConfigurationManager::Get().DefaultShipDamage / 2);
}

void PlayerController::OnCollisionStay(const engine::Collision& collision)
{
    HealthController* health = Health();
    if (collision.gameObject->CompareTag(MERCHANT_TAG) || damageBoostActive_ || !health || health->Health <= 0)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    if (Instance().GetTime().TimeScale() != 0.0f)
        Rumble(0.5f, 0.5f, 0.25f);
    // Stay runs once per physics step, so the step, not the frame, measures the contact time.
    landAccumulatedDamage += GetTime().fixedDeltaTime * static_cast<float>(config.DefaultShipDamage) * 0.5f;
    const int tick = config.DefaultShipDamage / 2;
    if (landAccumulatedDamage > static_cast<float>(tick))
    {
        ContactHit(tick);
        landAccumulatedDamage -= static_cast<float>(tick);
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    const std::string& name = object.Name();
    if (name == STORE_ZONE)
        EnterStoreZone();
    // TODO: the lair, the tutorial's lair and treasure chests join with the gold tracker.
    else if (Contains(name, BONUS_PREFIX))
        PickUp(object);
}

void PlayerController::OnTriggerExit(engine::Collider& other)
{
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
    if (CanvasController* canvas = Canvas(); canvas && canvas->isStackDisplayed)
        canvas->DisplayStack();
    if (engine::EventSystem* events = engine::EventSystem::Current(Instance()))
        if (engine::GameObject* yes = panel->FindChild("YesButton"))
            events->SetSelectedGameObject(yes);
    Instance().Service<engine::InputDevices>().ResetHaptics();
    Instance().GetTime().SetTimeScale(0.0f);
    for (engine::Button* button : {pauseBtn.Get(), leftCannon.Get(), rightCannon.Get(), mapBtn.Get()})
        SetInteractable(button, false);
}

void PlayerController::PickUp(engine::GameObject& pickup)
{
    auto* item = pickup.GetComponentInParent<ConsumableOnMapController>();
    // TODO: the loot's own lock and pick-up feedback join with the world's loot component.
    if (!item || item->IsLocked || !currentShip)
        return;
    if (currentShip->IsItemStocable(item->entityID))
    {
        item->IsLocked = true;
        currentShip->AddItemsInStorage(item->entityID);
        // TODO: rebuild the stack HUD, and upload the inventory in FreeMode, once those exist.
        return;
    }
    ShowInventoryFull();
}

void PlayerController::ShowInventoryFull()
{
    if (inventoryFull || fullInventory.empty() || !Instance().GetResources().HasTemplate(fullInventory))
        return;
    engine::GameObject* panel = GetScene().Find(GAME_PANEL);
    engine::GameObject* notice = GetScene().Instantiate(fullInventory, GetTransform().Position(), 0.0f, panel);
    if (!notice)
        return;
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

// ---------------------------------------------------------------- shots

void PlayerController::ReloadBulletSpawnsPoint()
{
    CannonPointsLeft.clear();
    CannonPointsRight.clear();
    DbleCannonPointsLeft.clear();
    DbleCannonPointsRight.clear();
    auto groups = GetObject().GetComponentsInChildren<BulletSpawnsPointManager>(true);
    engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  bulletSpawnsPointManagerList : " + std::to_string(groups.size()));
    auto keep = [](const std::vector<engine::Transform*>& points, std::vector<engine::Handle<engine::GameObject>>& out)
    {
        for (engine::Transform* p : points)
            out.emplace_back(&p->Object());
    };
    for (BulletSpawnsPointManager* group : groups)
    {
        engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  cannonNumber : " + std::to_string(cannonNumber));
        engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  bulletSpawnsPointManager : " + group->GetObject().Name());
        engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  LeftSpawnsPointList.Length : " +
                                   std::to_string(group->LeftSpawnsPointList().size()));
        engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  RightSpawnsPointList.Length : " +
                                   std::to_string(group->RightSpawnsPointList().size()));
        // FirstPoints gives what a short side has (and warns), never reads past it.
        const int perSide = group->IsDoubleSpawnsPoint ? cannonNumber : cannonNumber / 2;
        keep(group->FirstPoints(-1, perSide), group->IsDoubleSpawnsPoint ? DbleCannonPointsLeft : CannonPointsLeft);
        keep(group->FirstPoints(1, perSide), group->IsDoubleSpawnsPoint ? DbleCannonPointsRight : CannonPointsRight);
    }
}

std::vector<engine::Transform*>
PlayerController::Points(const std::vector<engine::Handle<engine::GameObject>>& points) const
{
    std::vector<engine::Transform*> out;
    for (const auto& p : points)
        if (engine::GameObject* o = p.Get())
            out.push_back(&o->GetTransform());
    return out;
}

engine::Routine PlayerController::ReloadWeaponFx()
{
    // TODO: the reload signal on the fire buttons joins with the weapons.
    co_return;
}

void PlayerController::CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int /*direction*/,
                                        int /*vitesse*/, const std::string& /*type*/)
{
    // TODO: the ball's flight and damage are set up with the projectiles; the ship only makes it.
    if (!bullet.empty() && Instance().GetResources().HasTemplate(bullet))
        if (engine::GameObject* ball = GetScene().Instantiate(bullet, spawnPoint.Position(), spawnPoint.Rotation()))
            GetScene().Destroy(*ball, static_cast<float>(SIMPLE_BALL_LIFE));
    ++cannonsFired;
}

void PlayerController::CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int /*direction*/,
                                      const std::string& /*type*/)
{
    if (!bullet.empty() && Instance().GetResources().HasTemplate(bullet))
        GetScene().Instantiate(bullet, spawnPoint.Position());
    ++cannonsFired;
}

void PlayerController::CannonBallisticShot(const std::string& /*bullet*/, engine::Transform& /*spawnPoint*/,
                                           engine::Vec2 /*destinationPoint*/, float /*distance*/, float /*directionX*/,
                                           float /*directionY*/)
{
    // TODO: the mortar shell comes with the mortar; nothing is fired until then.
}

void PlayerController::CannonStaticShot(const std::string& /*bullet*/, engine::Transform& /*spawnPoint*/,
                                        float /*life*/, float /*posX*/, float /*posY*/, const std::string& /*type*/)
{
    // TODO: mines and oil slicks come with the projectiles.
}

// ---------------------------------------------------------------- look-ups

HealthController* PlayerController::Health() const
{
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

engine::AudioSource* PlayerController::Source(const char* name) const
{
    engine::GameObject* root = soundMana.Get();
    engine::GameObject* child = root ? root->FindChild(name) : nullptr;
    return child ? child->GetComponent<engine::AudioSource>() : nullptr;
}

} // namespace game

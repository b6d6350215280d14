#include "solo/PlayerController.h"

#include "core/Bonus.h"
#include "core/BonusAndStackController.h"
#include "core/BulletSpawnsPointManager.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/ShiftParticleSprite.h"
#include "core/ShipItemsUploader.h"
#include "core/StringExtensions.h"
#include "core/UIController.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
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
#include "solo/BallisticBulletMove.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/PlayerGoldRunShip.h"
#include "solo/StaticBulletMove.h"
#include "solo/StoreManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace game
{
namespace
{

constexpr const char* TAG = "solo";
constexpr const char* MINES_DROP_POINT = "MinesDropPoint"; // child at the stern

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
constexpr int LONG_BALL_LIFE = 5;
constexpr int FIREBRAND_LIFE = 5;
constexpr float SHELL_LIFE = 5.0f;
constexpr float MINE_LIFE = 10.0f;
constexpr int LONG_SHOT_BALLS = 5;
constexpr float RELOAD_SIGNAL_EARLY = 0.5f;   // seconds before a side is loaded
constexpr float RELOAD_SIGNAL_MARGIN = 0.75f; // a side this close to loaded counts as loaded

constexpr const char* BERTHA_ACTIVATE = "Activate";
constexpr const char* BERTHA_POINTER_OFF = "PointerOff";
constexpr const char* BERTHA_RELOADING = "Reloading";
constexpr const char* BERTHA_DEACTIVATE = "Deactivate";
constexpr float BERTHA_POINTER_DELAY = 0.5f;
constexpr float BERTHA_VIEW_BACK = 1.0f;
constexpr engine::Vec2 BERTHA_POINTER_OFFSET{0.0f, 30.0f};
constexpr float BERTHA_ZOOM_LANDSCAPE = 1.2f;
constexpr float BERTHA_ZOOM_PORTRAIT = 3.0f;

constexpr int CHALLENGE_UPGRADES = 8;
constexpr int CHALLENGE_OPENING_UPGRADES = 4;
constexpr float CHALLENGE_KILLS_PER_UPGRADE = 10.0f;
constexpr float CHALLENGE_MIN_RELOAD = 1.0f;
constexpr float CHALLENGE_RELOAD_STEP = 0.5f;
constexpr int CHALLENGE_TURN_MAX = 5;
constexpr float CHALLENGE_SPEED_MIN = 0.01f;
constexpr float CHALLENGE_SPEED_MAX = 0.11f;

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

// The flight component of a new projectile, or null when the template is missing or has none. A
// projectile without its flight still goes after `life` seconds, rather than pile up.
template <class Move>
Move* SpawnProjectile(engine::Scene& scene, const std::string& bullet, engine::Vec2 at, float rotation, float life)
{
    if (bullet.empty() || !scene.Instance().GetResources().HasTemplate(bullet))
        return nullptr;
    engine::GameObject* projectile = scene.Instantiate(bullet, at, rotation);
    Move* move = ComponentOf<Move>(projectile);
    if (!move && projectile)
        scene.Destroy(*projectile, life);
    return move;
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

    for (int i = 1; i <= CHALLENGE_UPGRADES; ++i)
        upgradeSprites.push_back(Instance().GetResources().TryGetSprite("ChallengeBonus/" + std::to_string(i)));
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
    {
        canvasControl = canvas->GetComponent<CanvasController>();
        // The stack's powers act on this ship.
        if (auto* stack = canvas->GetComponent<BonusAndStackController>())
            stack->healthController = health;
    }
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

    AttachGoldRunShip();

    alertAmbush = GetObject().FindChild("Lookout/VigieAlerts");
    alertMerchant = GetObject().FindChild("Lookout/VigieMerchantSpotted");
    if (!minesDropPoint.Get())
        minesDropPoint = GetObject().FindChild(MINES_DROP_POINT);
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

    // An hourglass still running keeps its halving on the newly loaded reload time.
    PlayerCannonsManager::LoadShipCoolDown(health->ReloadSpeed);
    if (PlayerCannonsManager* cannons = Cannons())
    {
        cannons->leftCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
        cannons->rightCanonsCooldown = PlayerCannonsManager::GenericCoolDownForShoooting();
    }
    RebuildStack();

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
    ChallengeUpgradeCheck();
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
    const engine::Vec2 world = camera->PointerToWorld(screenBottomLeft);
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
    StickTurn(STICK_TURN_DEGREES);
}

void PlayerController::JoysticRight()
{
    StickTurn(-STICK_TURN_DEGREES);
}

void PlayerController::StickTurn(float degrees)
{
    if (IsPaused() || isBerthaActive)
        return;
    float heading = (rb ? rb->Rotation() : GetTransform().Rotation()) + 90.0f;
    if (heading < 0.0f)
        heading += 360.0f;
    else if (heading > 360.0f)
        heading -= 360.0f;
    ShipDirectionNormalize(heading + degrees);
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
    if (!Cannons())
        return;
    if (pressed)
        BroadsidePress(left);
    else
        BroadsideRelease(left);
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
        if (!GBPointer && !isBerthaActive && !actionBlocked)
            GrosseBertha(BERTHA_ACTIVATE);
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
        if (isBerthaActive)
        {
            Instance().Service<engine::InputDevices>().GetMouse().SetCursor("");
            GrosseBertha(BERTHA_DEACTIVATE);
        }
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
    if (!cannonDeath.empty() && Instance().GetResources().HasTemplate(cannonDeath))
        if (engine::GameObject* wreck = GetScene().Instantiate(cannonDeath, GetTransform().Position()))
            if (auto* shift = wreck->GetComponent<ShiftParticleSprite>())
                if (HealthController* health = Health())
                    shift->ShipType = health->ShipType; // the wreck shows this ship's kind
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
    if (GoldRunTrigger(other))
        return;
    if (name == STORE_ZONE)
        EnterStoreZone();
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
    auto* feedback = pickup.GetComponentInParent<Bonus>();
    if (!item || item->IsLocked || (feedback && feedback->isLocked) || !currentShip)
        return;
    if (currentShip->IsItemStocable(item->entityID))
    {
        item->IsLocked = true;
        currentShip->AddItemsInStorage(item->entityID);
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
        if (GameSettings::Get().SoloMode == SoloMode::FreeMode)
            if (auto* uploader = GetComponent<ShipItemsUploader>())
                uploader->TryUpdateShipOnDataBase();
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
    const float reload = PlayerCannonsManager::GenericCoolDownForShoooting();
    // A reload shorter than the signal's lead (hourglass, shop upgrades) signals at once.
    co_await engine::WaitSeconds(std::max(0.0f, reload - RELOAD_SIGNAL_EARLY));
    if (engine::AudioSource* source = Source(PLAYER_SOURCE); source && reloadClip)
        source->PlayOneShot(reloadClip);
    HealthController* health = Health();
    if (!health || health->Health <= 0)
        co_return;
    PlayerCannonsManager::Shared& sides = PlayerCannonsManager::Statics();
    const float threshold = reload - RELOAD_SIGNAL_MARGIN;
    auto signal = [this](const char* button)
    {
        if (engine::GameObject* o = GetScene().Find(button))
            if (auto* animator = o->GetComponent<engine::Animator>())
                animator->SetTrigger("Fire");
    };
    if (sides.fireLeftSide && sides.fireRightSide)
    {
        if (rightCanonsCooldown >= threshold)
        {
            sides.fireRightSide = false;
            signal("RightFire");
        }
        else if (leftCanonsCooldown >= threshold)
        {
            sides.fireLeftSide = false;
            signal("LeftFire");
        }
        co_return;
    }
    if (rightCanonsCooldown >= threshold && sides.fireLeftSide)
    {
        sides.fireLeftSide = false;
        signal("LeftFire");
    }
    if (leftCanonsCooldown >= threshold && sides.fireRightSide)
    {
        sides.fireRightSide = false;
        signal("RightFire");
    }
}

void PlayerController::CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                        int vitesse, const std::string& type)
{
    ++cannonsFired;
    CannonBulletMove* move = SpawnProjectile<CannonBulletMove>(
        GetScene(), bullet, spawnPoint.Position(), spawnPoint.Rotation(), static_cast<float>(SIMPLE_BALL_LIFE));
    if (!move)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    const HealthController* health = Health();
    move->shooterId = health ? health->PlayerId : 0;
    move->bulletSpeed = vitesse + config.LocalDefaultBulletSpeed;
    move->direction = GetTransform().Right() * static_cast<float>(direction);
    move->bulletLife = static_cast<float>(SIMPLE_BALL_LIFE);
    if (type == PlayerCannonsManager::CHAINED)
    {
        move->isChained = true;
        move->damage = bulleteDamage + shopBonusBulleteDamage;
        const engine::AudioClipPtr& clip = direction == 1 ? chainedRightClip : chainedLeftClip;
        if (engine::AudioSource* ui = Source(UI_SOURCE); ui && clip)
            ui->PlayOneShot(clip);
    }
    else if (type == PlayerCannonsManager::FIREBRAND)
    {
        move->bulletLife = static_cast<float>(FIREBRAND_LIFE);
        move->isFirebrand = true;
        move->direction = GetTransform().Up() * static_cast<float>(direction);
        move->bulletSpeed = config.LocalDefaultBulletSpeed;
    }
    else
    {
        move->damage = bulleteDamage + shopBonusBulleteDamage;
        if (BonusAndStackController* stack = Stack())
        {
            bool& doubleFire = direction == 1 ? stack->doubleFireRight : stack->doubleFireLeft;
            if (doubleFire)
            {
                doubleFire = false;
                ReturnToNormalCannons(direction != 1);
            }
        }
    }
}

void PlayerController::CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                      const std::string& type)
{
    ++cannonsFired;
    CannonBulletMove* move = SpawnProjectile<CannonBulletMove>(GetScene(), bullet, spawnPoint.Position(), 0.0f,
                                                               static_cast<float>(LONG_BALL_LIFE));
    if (!move)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    const HealthController* health = Health();
    move->shooterId = health ? health->PlayerId : 0;
    move->bulletLife = static_cast<float>(LONG_BALL_LIFE);
    move->direction = GetTransform().Right() * static_cast<float>(direction);
    move->bulletSpeed = 2 * config.LocalDefaultBulletSpeed;
    if (type == PlayerCannonsManager::DRAGON)
    {
        move->isDragon = true;
        return;
    }
    move->ISLongShot = true;
    move->damage = LONG_SHOT_BALLS * bulleteDamage + (cannonNumber * (bulleteDamage + shopBonusBulleteDamage)) / 2;
    if (BonusAndStackController* stack = Stack())
    {
        bool& doubleFire = direction == 1 ? stack->doubleFireRight : stack->doubleFireLeft;
        if (doubleFire)
        {
            move->damage *= 2;
            doubleFire = false;
            ReturnToNormalCannons(direction != 1);
        }
    }
}

void PlayerController::CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint,
                                           engine::Vec2 destinationPoint, float distance, float directionX,
                                           float directionY)
{
    grosseBerthaFired = true;
    ++cannonsFired;
    BallisticBulletMove* move =
        SpawnProjectile<BallisticBulletMove>(GetScene(), bullet, spawnPoint.Position(), 0.0f, SHELL_LIFE);
    if (!move)
        return;
    const HealthController* health = Health();
    move->isGrosseBertha = true;
    move->bulletLife = SHELL_LIFE;
    move->direction = {directionX, directionY};
    move->shooterId = health ? health->PlayerId : 0;
    move->destinationPoint = destinationPoint;
    // Whole units over whole seconds, so the shell covers about the aimed distance in its life.
    move->bulletSpeed = static_cast<int>(distance) / static_cast<int>(move->bulletLife);
    move->DisplayGroundTarget();
}

void PlayerController::CannonStaticShot(const std::string& bullet, engine::Transform& /*spawnPoint*/, float life,
                                        float /*posX*/, float /*posY*/, const std::string& type)
{
    const bool mines = type == PlayerCannonsManager::MINES;
    const bool oil = type == PlayerCannonsManager::OIL;
    if (!mines && !oil)
        return;
    if (oil)
        engine::Log::Info(TAG, "Oil Instantiated");
    // Mines go over the stern; a ship built without the drop point lays them under itself.
    const engine::GameObject* drop = minesDropPoint.Get();
    const engine::Vec2 at = mines && drop ? drop->GetTransform().Position() : GetTransform().Position();
    StaticBulletMove* move = SpawnProjectile<StaticBulletMove>(GetScene(), bullet, at, 0.0f, mines ? MINE_LIFE : life);
    if (!move)
        return;
    move->isMines = mines;
    move->isOil = oil;
    move->bulletLife = mines ? MINE_LIFE : life;
}

// ---------------------------------------------------------------- broadsides and special ammunition

BonusAndStackController* PlayerController::Stack() const
{
    CanvasController* canvas = Canvas();
    return canvas ? canvas->GetObject().GetComponent<BonusAndStackController>() : nullptr;
}

void PlayerController::RebuildStack()
{
    BonusAndStackController* stack = Stack();
    UIController* hud = stack ? stack->GetObject().GetComponent<UIController>() : nullptr;
    if (stack && hud && currentShip)
        stack->GetStackCases(*currentShip, *hud);
}

void PlayerController::ReturnToNormalCannons(bool left)
{
    BonusAndStackController* stack = Stack();
    UIController* hud = stack ? stack->GetObject().GetComponent<UIController>() : nullptr;
    if (stack && hud)
        stack->ReturnToNormalCannons(left ? "Left" : "Right", *hud);
}

void PlayerController::BroadsidePress(bool left)
{
    PlayerCannonsManager* cannons = Cannons();
    BonusAndStackController* stack = Stack();
    std::string type;
    if (stack)
    {
        bool& mines = left ? stack->minesLeft : stack->minesRight;
        bool& oil = left ? stack->oilLeft : stack->oilRight;
        bool& firebrand = left ? stack->firebrandLeft : stack->firebrandRight;
        bool& dragon = left ? stack->dragonLeft : stack->dragonRight;
        for (auto [flag, name] : {std::pair<bool*, const char*>{&mines, PlayerCannonsManager::MINES},
                                  {&oil, PlayerCannonsManager::OIL},
                                  {&firebrand, PlayerCannonsManager::FIREBRAND},
                                  {&dragon, PlayerCannonsManager::DRAGON}})
            if (*flag)
            {
                *flag = false;
                type = name;
                break;
            }
    }
    if (type.empty())
    {
        const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
        if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
            return;
        if (left)
            cannons->ChargeLeftFire();
        else
            cannons->ChargeRightFire();
        return;
    }
    // Spent even on a side still reloading: the cannons fire only a loaded side.
    ReturnToNormalCannons(left);
    if (left)
        cannons->ShootLeftSide(Points(CannonPointsLeft), type);
    else
        cannons->ShootRightSide(Points(CannonPointsRight), type);
}

void PlayerController::BroadsideRelease(bool left)
{
    PlayerCannonsManager* cannons = Cannons();
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
        return;
    BonusAndStackController* stack = Stack();
    std::string type = PlayerCannonsManager::NORMAL;
    const std::vector<engine::Handle<engine::GameObject>>* points = left ? &CannonPointsLeft : &CannonPointsRight;
    bool* chained = stack ? (left ? &stack->chainedBulletLeft : &stack->chainedBulletRight) : nullptr;
    if (chained && *chained)
    {
        *chained = false;
        ReturnToNormalCannons(left);
        type = PlayerCannonsManager::CHAINED;
    }
    else if (stack && (left ? stack->doubleFireLeft : stack->doubleFireRight))
        points = left ? &DbleCannonPointsLeft : &DbleCannonPointsRight;
    if (left)
        cannons->ShootLeftSide(Points(*points), type);
    else
        cannons->ShootRightSide(Points(*points), type);
}

// ---------------------------------------------------------------- heavy mortar

void PlayerController::GrosseBertha(const std::string& state)
{
    engine::GameObject* mortar = grosseBerthaButton.Get();
    // Without the mortar button nothing is aimed, and steering must not lock up waiting for it.
    if (!mortar)
        return;
    std::vector<engine::Image*> images = mortar->GetComponentsInChildren<engine::Image>(true);
    if (images.empty())
        return;
    engine::Button* button = mortar->GetComponentInChildren<engine::Button>(true);
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    if (state == BERTHA_ACTIVATE)
    {
        const bool loaded = MortarLoaded();
        for (engine::Image* image : images)
            image->color.a = loaded ? 1.0f : 0.5f;
        if (!loaded)
            return;
        isBerthaActive = true;
        SetInteractable(stackBtn.Get(), false);
        SetInteractable(repairBtn.Get(), false);
        SetInteractable(button, false);
        if (CanvasController* canvas = Canvas())
        {
            if (canvas->isMapDislayed)
                canvas->DisplayMinimapCamera();
            if (canvas->isStackDisplayed)
                canvas->DisplayStack();
            engine::Log::Warning(TAG, "InGameOrthoSizeMax " + std::to_string(config.InGameOrthoSizeMax));
            if (config.screenOrient == LANDSCAPE)
                canvas->ChangeCameraZoom(0, config.InGameOrthoSizeMax * BERTHA_ZOOM_LANDSCAPE);
            else if (config.screenOrient == PORTRAIT)
                canvas->ChangeCameraZoom(0, config.InGameOrthoSizeMax * BERTHA_ZOOM_PORTRAIT);
        }
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = StartRoutine(GrosseBerthaPointer());
    }
    else if (state == BERTHA_RELOADING || state == BERTHA_DEACTIVATE)
    {
        // A pointer still on its way must not arrive after the mortar was put away.
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = 0;
        GrosseBertha(BERTHA_POINTER_OFF);
        isBerthaActive = false;
        InputManagerListener::GetInstance(Instance()).SetCurrentInputListener(this);
        StartRoutine(ReturnToPlayerView(BERTHA_VIEW_BACK));
        SetInteractable(mapBtn.Get(), true);
        SetInteractable(stackBtn.Get(), true);
        SetInteractable(repairBtn.Get(), true);
    }
    else if (state == BERTHA_POINTER_OFF)
    {
        if (!GBPointer)
            return;
        if (engine::GameObject* pointer = GBPointer.Get())
            GetScene().Destroy(*pointer);
        if (engine::GameObject* range = GBCanvas.Get())
            GetScene().Destroy(*range);
        GBPointer = {};
        GBCanvas = {};
        if (MortarLoaded())
            SetInteractable(button, true);
    }
}

engine::Routine PlayerController::GrosseBerthaPointer()
{
    co_await engine::WaitSeconds(BERTHA_POINTER_DELAY);
    berthaPointerRoutine_ = 0;
    const engine::Vec2 at = GetTransform().Position();
    engine::Resources& resources = Instance().GetResources();
    if (!grosseBethaPointer.empty() && resources.HasTemplate(grosseBethaPointer))
        GBPointer = GetScene().Instantiate(grosseBethaPointer, at + BERTHA_POINTER_OFFSET);
    if (!grosseBethaCanvas.empty() && resources.HasTemplate(grosseBethaCanvas))
        if (engine::GameObject* range = GetScene().Instantiate(grosseBethaCanvas, at, 0.0f, &GetObject()))
        {
            range->GetTransform().SetPosition(at);
            range->GetTransform().SetRotation(0.0f);
            GBCanvas = range;
        }
}

engine::Routine PlayerController::ReturnToPlayerView(float duration)
{
    co_await engine::WaitSeconds(duration);
    CanvasController* canvas = Canvas();
    if (canvas && !canvas->isMapDislayed)
        canvas->ChangeCameraZoom(1, GameConfigurationManager::Get().InGameOrthoSizeMin);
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
        challengeUpgrade = true;
        StartRoutine(RandomPowerUp());
    }
}

engine::Routine PlayerController::BeginPower()
{
    co_await engine::NextFrame();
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
    const int step = GameConfigurationManager::Get().DefaultBulletDamage;
    switch (upgrade)
    {
    case 1:
        health->MaxHealth += step;
        health->FullRepairShip();
        break;
    case 2:
        health->MaxArmor += step;
        health->FullArmor();
        break;
    case 3:
        healthRepaired += step;
        break;
    case 4:
        cannonNumber += 2;
        ReloadBulletSpawnsPoint();
        break;
    case 5:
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
    upgradeAnim = {};
    engine::GameObject* panel = GetScene().Find(GAME_PANEL);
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
    if (!bonusImage)
        if (engine::GameObject* o = GetScene().Find("UpgradeImage"))
            bonusImage = o->GetComponent<engine::Image>();
    const std::size_t index = static_cast<std::size_t>(upgrade - 1);
    if (engine::Image* image = bonusImage.Get(); image && index < upgradeSprites.size() && upgradeSprites[index])
        image->sprite = upgradeSprites[index];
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

namespace game
{

// ---------------------------------------------------------------- gold run and run counters

void PlayerController::AttachGoldRunShip()
{
    if (!GetComponent<PlayerGoldRunShip>())
        GetObject().AddComponent<PlayerGoldRunShip>();
}

bool PlayerController::GoldRunTrigger(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    const std::string& name = object.Name();
    engine::Scene& scene = GetScene();
    if (name == PLAYER_LAIR)
    {
        // The tracker exists only in the gold run; a lair elsewhere is scenery.
        GoldTracker* tracker = GoldTracker::instance();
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
        if (GoldTracker* tracker = GoldTracker::instance())
            tracker->SetGold(tracker->Gold() + merchantPrime * goldMultiplier);
        MoreGold();
        return true;
    }
    return false;
}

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

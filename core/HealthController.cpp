/*
 * Keeps a ship's hull running: each frame it advances the repair, shows fire according to the
 * health left and works out the speed, and it starts the death once when health falls below 1.
 * Loading a ship definition replaces statistics, physics, sprites, collider and bars in one pass.
 * Damage and powers change the same Health, Armor and MaxHealth between frames. Timed powers take
 * effect at once and are undone by a routine after a wait; counters record what is still
 * outstanding, so that disabling or reloading the ship can settle it. Power effects go to
 * OnlineShipPowers or a network call in a match, and to SoloShipPowers otherwise.
 */
#include "core/HealthController.h"

#include "core/GameConfigurationManager.h"
#include "core/LifeGeneralController.h"
#include "core/MatchPresence.h"
#include "core/OnlineShipPowers.h"
#include "core/SoloShipPowers.h"
#include "core/names/ShipHudNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextHelpers.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Slider.h"
#include "net/NetworkView.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace game
{

namespace
{

constexpr const char* TAG = "ship";
constexpr float REPAIR_TICK_SECONDS = 0.5f;
// The three ratios are shares of MaxHealth. Together with the rates below they make the fire grow
// in steps as the hull weakens.
constexpr float FIRE_START_RATIO = 0.5f;
constexpr float FIRE_STRONG_RATIO = 0.3f;
constexpr float FIRE_BLAZE_RATIO = 0.2f;
constexpr float FIRE_START_RATE = 3.0f;
constexpr float FIRE_STRONG_RATE = 6.0f;
constexpr float FIRE_BLAZE_RATE = 10.0f;
constexpr int PLAYER_ID_END = 100000000; // exclusive: ids run 0..99,999,999
constexpr const char* DAMAGE_BOOST_CALL = "DamageBoostPower";
constexpr const char* PLAYER_FX_CALL = "PlayerFXDisplay";

using engine::text::Split;

using engine::text::ReplaceAll;

// Every effect of the display starts silent; only the one asked for plays.
void StopAllParticles(engine::GameObject& root)
{
    for (engine::ParticleSystem* ps : root.GetComponentsInChildren<engine::ParticleSystem>(true))
    {
        ps->playOnAwake = false;
        ps->Stop(false);
    }
}

} // namespace

// Online, the ship takes its id from the configuration's current ship. Without such a record, or
// with an id of 0 or less, ShipID keeps the value it had.
void HealthController::OnCreate()
{
    if (!MatchPresence::IsOnline())
        return;
    const auto& current = GameConfigurationManager::Get().CurrentShipInGame;
    if (current && current->EntityID() > 0)
        ShipID = current->EntityID();
}

void HealthController::OnStart()
{
    PlayerId = Instance().GetRandom().Range(0, PLAYER_ID_END);
    // Only an online ship gets an effect display up front; in solo play PlayerFXDisplay makes one
    // when an effect is asked for.
    if (MatchPresence::IsOnline() && CanInstantiate(ITEM_FX_TEMPLATE))
    {
        if (engine::GameObject* fx = GetScene().Instantiate(ITEM_FX_TEMPLATE, GetTransform().Position()))
        {
            StopAllParticles(*fx);
            playerFXDisplayer = fx;
        }
    }
    if (engine::GameObject* loader = GetScene().Find(named::ship_hud::REPAIR_LOADER))
        repairLoader = loader->GetComponent<engine::Slider>();
}

void HealthController::OnUpdate(float dt)
{
    // One bad frame must not stop the ship for good: log it and go on next frame.
    try
    {
        // An exception abandons the rest of this frame's step, including the speed update, which
        // comes last.
        Step(dt);
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(TAG, e.what());
        engine::Log::Error(TAG, "Health  : " + std::to_string(Health));
    }
}

// Gives back what running powers still hold: the extra maximum health, the shortened loader time
// and the solo damage boost. The counters end at zero, so a second disable takes nothing back
// twice.
void HealthController::OnDisable()
{
    if (choirsBonus_ > 0)
    {
        MaxHealth -= choirsBonus_;
        Health = std::min(Health, MaxHealth);
        choirsBonus_ = 0;
    }
    // Each pass undoes one halving: a loader at 8 reduced twice stands at 2, and two doublings
    // bring it back to 8.
    if (engine::Slider* loader = repairLoader.Get())
        for (; repairTimerReductions_ > 0; --repairTimerReductions_)
            loader->SetMaxValue(loader->MaxValue() * 2.0f);
    repairTimerReductions_ = 0;
    // The solo boost lives in the configuration, which outlives this ship; the online flag goes
    // with the ship's copy.
    if (damageBoosts_ > 0 && !MatchPresence::IsOnline())
        if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
            solo->DamageBoostPowerEnd();
    damageBoosts_ = 0;
}

// A sunk ship only has its fire and repair cleared and its death started. For a living one the
// repair goes before the fire, so in solo play the fire is judged by the health just restored. The
// speed is worked out in both cases.
void HealthController::Step(float dt)
{
    if (Health < 1)
    {
        fireState = false;
        if (fireShip)
            StopFire(false);
        // A repair running when the ship sank must not carry over to a revived or reloaded hull.
        healStack = -1;
        timer = 0.0f;
        // The death runs once; the ship controller then removes, revives or reloads the ship.
        if (!megalodonDeath && !deathCalled_)
            if (LifeGeneralController* life = Life())
            {
                // Set before the call, so an exception inside ActivateDeath, which OnUpdate
                // catches, does not start the death again on the next frame. A ship without a
                // LifeGeneralController never gets here and keeps the flag clear.
                deathCalled_ = true;
                life->ActivateDeath();
            }
    }
    else
    {
        // A hull back at 1 health or more can die again.
        deathCalled_ = false;
        RepairTick(dt);
        UpdateFire();
        if (engine::GameObject* fx = playerFXDisplayer.Get())
        {
            // The display is made without a parent, so it has to be carried along with the ship
            // each frame.
            fx->GetTransform().SetPosition(GetTransform().Position());
            fx->GetTransform().SetLocalZ(0.0f);
        }
    }
    UpdateSpeed();
}

// Spends healStack in steps of a tenth of the maximum, one per half second. With a maximum of 200,
// FullRepairShip puts in 200 and each tick takes 20, so it lasts ten ticks at most. A stack below
// 1 means no repair is running.
void HealthController::RepairTick(float dt)
{
    if (healStack < 1)
    {
        timer = 0.0f;
        healStack = -1;
        return;
    }
    // The frame that fills the timer only counts; the tick itself falls on the following frame.
    if (timer < REPAIR_TICK_SECONDS)
    {
        timer += dt;
        return;
    }
    timer = 0.0f;
    if (MatchPresence::IsOnline())
    {
        // Online, Health is not touched here: the tick only counts down and hands over to
        // HammerPower. The tenth comes from the same catalogue figure FullRepairShip used for the
        // stack, so the two run out together.
        const int h = CatalogueMaxHealth() / 10;
        healStack -= h;
        // A hull too small to report a whole point per tick would send reports for ever.
        if (h <= 0)
            healStack = -1;
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->HammerPower();
        return;
    }
    const int h = MaxHealth / 10;
    Health += h;
    healStack -= h;
    // An overshoot is cut back and ends the repair early: 195 of 200 plus 20 gives 215, which
    // becomes 200. Landing exactly on the maximum does not stop it, so one more tick follows if
    // any stack is left.
    if (Health > MaxHealth)
    {
        Health = MaxHealth;
        healStack = -1;
    }
    // A hull too small to gain a whole point per tick would repair for ever.
    if (h <= 0)
        healStack = -1;
    if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->HammerPower();
}

void HealthController::StopFire(bool logIt)
{
    if (logIt)
        engine::Log::Info(TAG, "J'éteins le feu");
    // Cleared even when no fire object is left, so that UpdateFire can light a new fire the next
    // time the hull falls to half.
    fireState = false;
    engine::ParticleSystem* fire = fireShip.Get();
    if (!fire)
        return;
    engine::GameObject* smoke = fire->GetObject().FindChild("ShipSmoke");
    fire->Stop(false);
    if (smoke)
    {
        // The last smoke drifts off where it is instead of following the repaired hull.
        smoke->SetParent(nullptr, true);
        if (auto* ps = smoke->GetComponent<engine::ParticleSystem>())
            ps->Stop(true);
    }
}

void HealthController::UpdateFire()
{
    // A hull with no maximum (nothing loaded yet) has nothing to burn.
    if (MaxHealth <= 0)
        return;
    // The casts matter: dividing the integers would give 0 for every damaged hull. With a maximum
    // of 200, fire starts at 100 with rate 3, grows to 6 at 60 and to 10 below 40; exactly 40
    // still burns at 6.
    const float ratio = static_cast<float>(Health) / static_cast<float>(MaxHealth);
    if (ratio > FIRE_START_RATIO && fireState && fireShip)
        StopFire(true);
    if (ratio <= FIRE_START_RATIO && !fireState)
    {
        // Set before the effect is made, so a missing template is not tried again every frame
        // while the hull stays damaged.
        fireState = true;
        engine::GameObject* made = nullptr;
        if (CanInstantiate(fireParticle))
            made = GetScene().Instantiate(fireParticle, GetTransform().Position(), 0.0f, &GetObject());
        if (made)
        {
            made->GetTransform().SetPosition(GetTransform().Position());
            fireShip = made->GetComponent<engine::ParticleSystem>();
            if (engine::ParticleSystem* fire = fireShip.Get())
            {
                fire->emissionRateOverTime = FIRE_START_RATE;
                fire->Play(true);
            }
        }
    }
    // Runs in the same frame as the lighting above, so a hull knocked straight down to 10% burns
    // at the strongest rate at once. Between 30% and 50% no branch applies and the rate stays as
    // it was.
    if (fireState)
        if (engine::ParticleSystem* fire = fireShip.Get())
        {
            if (ratio < FIRE_BLAZE_RATIO)
                fire->emissionRateOverTime = FIRE_BLAZE_RATE;
            else if (ratio <= FIRE_STRONG_RATIO)
                fire->emissionRateOverTime = FIRE_STRONG_RATE;
        }
}

void HealthController::UpdateSpeed()
{
    if (MatchPresence::IsOnline())
    {
        GetCurrentSpeed();
        return;
    }
    SoloShipPowers* solo = GetComponent<SoloShipPowers>();
    if (!solo)
        return;
    // Returning before GetCurrentSpeed means the timed speed changes do not run down while the
    // ship is at its base.
    if (solo->AtBase())
    {
        Friction = 0.0f;
        CurrentSpeed = 0.0f;
        return;
    }
    GetCurrentSpeed();
    // At anchor the speed is worked out first and zeroed afterwards, so the timed speed changes go
    // on expiring, unlike at the base.
    if (solo->IsAnchorOn())
    {
        Friction = 0.0f;
        CurrentSpeed = 0.0f;
    }
}

// Returns nothing despite its name: it rebuilds CurrentSpeed from ShipSpeed, adds the timed
// changes, takes off Friction and copies the result to Speed. A ship speed of 10 with a change of
// +5 and a friction of 4 gives 11.
void HealthController::GetCurrentSpeed()
{
    const float dt = GetTime().deltaTime;
    CurrentSpeed = ShipSpeed;
    std::vector<DeltaSpeed> kept;
    kept.reserve(deltaSpeedList.size());
    for (const DeltaSpeed& d : deltaSpeedList)
    {
        // The value is added before its time is checked, so a change with less time left than this
        // frame still counts once more and is then dropped.
        CurrentSpeed += d.Value;
        const float left = d.Time - dt;
        if (left > 0.0f)
            kept.push_back({d.Value, left});
    }
    // Slowing changes and friction can outweigh the ship's speed; the floor at 0 keeps it from
    // sailing backwards.
    CurrentSpeed = std::max(CurrentSpeed - Friction, 0.0f);
    Speed = CurrentSpeed;
    deltaSpeedList = std::move(kept);
}

// The sliders are picked by object name and must be found before ResetBars, which writes to them.
// With a null canvas the sliders found earlier stay in use and are still reset.
void HealthController::SetPlayerCanvans(engine::GameObject* canvas)
{
    playerCanvas = canvas;
    if (canvas)
        for (engine::Slider* slider : canvas->GetComponentsInChildren<engine::Slider>(true))
        {
            if (slider->GetObject().Name() == "HealthSlider")
                HealthSlider = slider;
            else if (slider->GetObject().Name() == "ArmorSlider")
                ArmorSlider = slider;
        }
    ResetBars();
    AdrenalineHealth = MaxHealth / 2;
}

// The health bar is drawn full from MaxHealth, whatever Health holds, which fits a ship that has
// just been loaded. The armour bar shows the current Armor, since a ship may start below its
// maximum.
void HealthController::ResetBars()
{
    if (engine::Slider* bar = HealthSlider.Get())
    {
        bar->SetMaxValue(static_cast<float>(MaxHealth));
        bar->SetValue(static_cast<float>(MaxHealth));
    }
    if (engine::Slider* bar = ArmorSlider.Get())
    {
        bar->SetMaxValue(static_cast<float>(MaxArmor));
        bar->SetValue(static_cast<float>(Armor));
    }
}

// Builds a new definition instead of searching the player's lists, so the ship need not be owned
// or rented. The record goes back to the caller and is not added to the fleet here.
std::shared_ptr<UpgradableShipDefinition> HealthController::reloadBasicShip(int shipID)
{
    auto ship = std::make_shared<UpgradableShipDefinition>(shipID, 0);
    reloadShip(*ship);
    return ship;
}

// An unknown id returns null and leaves the ship exactly as it was, so the caller has to test the
// result.
std::shared_ptr<UpgradableShipDefinition> HealthController::reloadFreeShip(int shipID)
{
    auto ship = GameConfigurationManager::Get().GetOwnedShipDefinitionById(shipID);
    if (!ship)
    {
        engine::Log::Warning(TAG, "reloadFreeShip: no owned ship " + std::to_string(shipID));
        return nullptr;
    }
    reloadShip(*ship);
    return ship;
}

// Unlike reloadFreeShip, a failed look-up is only logged: the caller gets no sign that the old
// ship is still in place.
void HealthController::reloadRentShip(int shipID)
{
    if (auto ship = GameConfigurationManager::Get().GetRentShipDefinitionById(shipID))
        reloadShip(*ship);
    else
        engine::Log::Warning(TAG, "reloadRentShip: no rent ship " + std::to_string(shipID));
}

void HealthController::reloadOwnedShip(int shipID)
{
    if (auto ship = GameConfigurationManager::Get().GetOwnedShipDefinitionById(shipID))
        reloadShip(*ship);
    else
        engine::Log::Warning(TAG, "reloadOwnedShip: no owned ship " + std::to_string(shipID));
}

// Turns this object into another ship without replacing it. The definition is only read and its
// figures are copied, so a later upgrade of the record shows on the ship only after another load.
void HealthController::reloadShip(const UpgradableShipDefinition& def)
{
    // 1. The match's local ship is the "Player" ship this client owns.
    for (engine::GameObject* candidate : GetScene().FindAllWithTag("Player"))
    {
        const auto* view = candidate->GetComponent<net::NetworkView>();
        // A view whose id is 0 is passed over, even if it counts as this client's. The first match
        // wins.
        if (view && view->ViewId() != 0 && view->IsMine())
        {
            MatchPresence::Get().localPlayer = candidate;
            break;
        }
    }

    // 2. Statistics (already upgraded).
    ShipID = def.EntityID();
    ShipType = def.Type();
    TurningRadius = def.TurningRadius();
    ShipSpeed = def.Speed();
    Mass = def.mass;
    ReloadSpeed = def.ReloadSpeed();
    RepairSpeed = def.RepairSpeed();
    // Must follow the line above, because it reads the new RepairSpeed.
    ApplyRepairLoaderMax();
    // Cuts the new hull off from powers used on the old one: a waiting AdrenalineChoirsEnd sees
    // another generation and gives up, and the cleared choirsBonus_ keeps OnDisable from lowering
    // a maximum that was never raised.
    ++loadGeneration_;
    deathCalled_ = false;
    choirsBonus_ = 0;

    // 3.
    if (LifeGeneralController* life = Life())
        life->loadPhysicsDefinition(def.MaxHealth(), def.MaxShield(), def.mass, def.Speed(), def.TurningRadius());

    // 4.
    engine::Log::Info(TAG, "reloadShip TeamNumber : " + std::to_string(CurrentTeamNumber));

    // 5. Sprite name and team folder.
    std::string name = def.spriteName;
    std::string folder = "Black";
    bool navyLog = false;
    int navyK = 0;
    int navyV = 1;
    if (def.UserType() == ShipDefinition::UserTypeAvailable::NPC)
    {
        // The end of the range is exclusive, so one of four looks, 1 to 4, is drawn at each load.
        navyV = Instance().GetRandom().Range(1, 5);
        const std::vector<std::string> original = Split(name, '_');
        int k = 0;
        // The third field of the sprite name selects the class: "Enemy_Ship_02" gives k = 2, a
        // Corvette. With fewer than three fields k stays 0, which means a Sloop.
        if (original.size() >= 3)
        {
            const std::string& f = original[2];
            // A name without a number in its third field gives a sloop rather than a failure.
            if (std::from_chars(f.data(), f.data() + f.size(), k).ec != std::errc())
                k = 0;
        }
        std::string classWord = "Sloop";
        switch (k)
        {
        case 2:
            classWord = "Corvette";
            break;
        case 3:
            classWord = "Galion";
            break;
        case 4:
            classWord = "Rival";
            break;
        case 5:
            classWord = "Boss";
            // A Boss has a single look, so the number drawn above is overridden.
            navyV = 1;
            break;
        default:
            break;
        }
        const std::vector<std::string> fields =
            Split(ReplaceAll(ReplaceAll(name, "Enemy", "Navy"), "Ship", classWord), '_');
        // Only the first two fields are kept and the drawn look replaces the rest: "Enemy_Ship_02"
        // becomes "Navy_Corvette_02", and with a look of 3 the name is "Navy_Corvette_03".
        const std::string head = fields.size() >= 2 ? fields[0] + "_" + fields[1] : fields[0];
        name = head + "_0" + std::to_string(navyV);
        folder = "Navy";
        // These two values serve the log line after the sprites only; they have no effect on which
        // sprite is loaded.
        navyLog = k <= 4;
        navyK = k == 4 ? 3 : k;
    }
    else if (CurrentTeamNumber == 2)
    {
        // Team 2 uses the red set, where both the folder and the name change. Every other team
        // keeps the definition's own name in the Black folder.
        name = ReplaceAll(name, "Pirate", "Red");
        folder = "Red";
    }

    // 6. Sprites.
    const std::string sailPath = "Ships/" + folder + "Team/";
    // For a navy corvette with look 3 the two sprites are "Ships/NavyTeam/Navy_Corvette_03" and
    // "Ships/NavyTeam/NavyTeam_Parked/Navy_Corvette_03_Parked".
    const std::string parkedPath = sailPath + folder + "Team_Parked/";
    engine::Resources& resources = Instance().GetResources();
    spriteSail = resources.TryGetSprite(sailPath + name);
    spriteStop = resources.TryGetSprite(parkedPath + name + "_Parked");
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->SetSprite(spriteSail);
    engine::Log::Info(TAG, "reloadShip load spritePath : " + sailPath);
    engine::Log::Info(TAG, "reloadShip load spriteStopPath : " + parkedPath);
    engine::Log::Info(TAG, "reloadShip load spriteName : " + name);
    engine::Log::Info(TAG, "reloadShip load : " + sailPath + name);
    if (navyLog)
        engine::Log::Info(TAG, "reloadShip load ship : 100100" + std::to_string(navyK) + "0" + std::to_string(navyV));

    // 7. Hull collider.
    if (auto* capsule = GetComponent<engine::CapsuleCollider2D>())
    {
        capsule->SetSize({def.width, def.length});
        capsule->SetOffset({def.offsetX, def.offsetY});
    }

    // 8. Full hull, the catalogue's starting armour.
    MaxHealth = def.MaxHealth();
    MaxArmor = def.MaxShield();
    Health = MaxHealth;
    Armor = def.shield;

    // 9. Bars.
    ResetBars();
}

// Armour absorbs damage first and only the excess reaches the hull. Health may end below 0; the
// death is not started here but by the next Step.
void HealthController::TreatDamage(int damageTaken)
{
    // A wreck takes no more hits: its death has been decided already.
    if (Health < 1)
        return;
    if (Armor == 0)
        Health -= damageTaken;
    else if (Armor < damageTaken)
    {
        // With 100 health, 30 armour and a hit of 50, the hull takes the remaining 20 and stands
        // at 80. A hit equal to the armour goes to the last branch and costs no health.
        Health = Health + Armor - damageTaken;
        Armor = 0;
    }
    else
        Armor -= damageTaken;
    if (LifeGeneralController* life = Life())
        life->lifeDisplayUpdate();
}

void HealthController::FullArmor()
{
    if (IsDead())
        return;
    if (MatchPresence::IsOnline())
    {
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->ArmorPower();
    }
    else if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->ArmorPower();
}

void HealthController::FullRepairShip()
{
    if (IsDead())
        return;
    // Sets the stack instead of adding to it, so a second use during a repair restarts it and does
    // not double it.
    healStack = MatchPresence::IsOnline() ? CatalogueMaxHealth() : MaxHealth;
    // A full timer makes the first tick fall on the next frame instead of half a second later.
    timer = REPAIR_TICK_SECONDS;
}

// Raises both health and its maximum by half the ship's maximum for a while. With 80 of 200 the
// ship goes to 180 of 300; at the end the maximum returns to 200 and the 180 stays, while 250
// would be cut to 200.
void HealthController::AdrenalineChoirs(int duration)
{
    if (IsDead())
        return;
    const int h = HalfCurrentShipMaxHealth();
    AdrenalineHealth = h;
    Health += h;
    MaxHealth += h;
    choirsBonus_ += h;
    if (MatchPresence::IsOnline())
    {
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->AdrenalineChoirsPower(AdrenalineHealth);
    }
    else if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->AdrenalineChoirsPower();
    // The routine gets its own amount, so overlapping uses each take back their own share.
    StartRoutine(AdrenalineChoirsEnd(duration, h));
}

engine::Routine HealthController::AdrenalineChoirsEnd(int duration, int amount)
{
    const int generation = loadGeneration_;
    co_await engine::WaitSeconds(static_cast<float>(duration));
    // A ship loaded meanwhile came with its own maxima: there is nothing left to take back.
    if (generation != loadGeneration_)
        co_return;
    // Take away exactly what the power gave, so the maximum comes back to where it was.
    AdrenalineHealth = amount;
    MaxHealth -= amount;
    choirsBonus_ = std::max(choirsBonus_ - amount, 0);
    if (Health > MaxHealth)
        Health = MaxHealth;
    if (LifeGeneralController* life = Life())
        life->lifeDisplayUpdate();
    // The solo end fills the hull to the maximum: it must not raise a wreck.
    if (IsDead())
        co_return;
    if (MatchPresence::IsOnline())
    {
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->AdrenalineChoirsPowerEnd();
    }
    else if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->AdrenalineChoirsPowerEnd();
}

void HealthController::DamageBoost(int duration)
{
    if (IsDead())
        return;
    if (MatchPresence::IsOnline())
    {
        if (net::NetworkView* view = GetComponent<net::NetworkView>())
            view->Rpc(DAMAGE_BOOST_CALL, net::Target::All);
        else
            engine::Log::Warning(TAG, "DamageBoost: the ship has no network view");
    }
    else if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->DamageBoostPower();
    // Counted so that OnDisable can tell whether a boost still has to be ended.
    ++damageBoosts_;
    StartRoutine(DamageBoostEnd(duration));
}

engine::Routine HealthController::DamageBoostEnd(int duration)
{
    co_await engine::WaitSeconds(static_cast<float>(duration));
    if (damageBoosts_ > 0)
        --damageBoosts_;
    if (MatchPresence::IsOnline())
    {
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->DamageBoostPowerEnd();
    }
    else if (SoloShipPowers* solo = GetComponent<SoloShipPowers>())
        solo->DamageBoostPowerEnd();
}

void HealthController::PlayerFXPlay(const std::string& fxName)
{
    if (!MatchPresence::IsOnline())
    {
        PlayerFXDisplay(fxName, true);
        return;
    }
    if (net::NetworkView* view = GetComponent<net::NetworkView>())
        view->Rpc(PLAYER_FX_CALL, net::Target::All, fxName, true);
    else
        engine::Log::Warning(TAG, "PlayerFXPlay: the ship has no network view");
}

// Starting makes a new display, plays the one child with the given name and removes the display
// when that effect's duration is over. Stopping makes nothing and searches the displays already
// there.
void HealthController::PlayerFXDisplay(const std::string& fxName, bool play)
{
    if (!play)
    {
        // Stopping acts on the effects already showing; a fresh copy would stop nothing.
        for (const auto& display : soloFxDisplays_)
            if (engine::GameObject* fx = display.Get())
                if (engine::GameObject* child = fx->FindChild(fxName))
                    if (auto* ps = child->GetComponent<engine::ParticleSystem>())
                        ps->Stop(true);
        if (engine::GameObject* fx = playerFXDisplayer.Get())
            if (engine::GameObject* child = fx->FindChild(fxName))
                if (auto* ps = child->GetComponent<engine::ParticleSystem>())
                    ps->Stop(true);
        return;
    }
    // Drops the displays destroyed since the last call, so the list does not grow with every
    // effect played.
    std::erase_if(soloFxDisplays_, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    if (!CanInstantiate(ITEM_FX_TEMPLATE))
        return;
    engine::GameObject* fx = GetScene().Instantiate(ITEM_FX_TEMPLATE, GetTransform().Position());
    if (!fx)
        return;
    StopAllParticles(*fx);
    // Step moves only the display held here, so the latest effect is the one that follows the
    // ship.
    playerFXDisplayer = fx;
    soloFxDisplays_.push_back(fx);
    engine::GameObject* child = fx->FindChild(fxName);
    auto* ps = child ? child->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!ps)
    {
        engine::Log::Warning(TAG, "PlayerFXDisplay: no effect named " + fxName);
        GetScene().Destroy(*fx);
        return;
    }
    ps->Play(true);
    GetScene().Destroy(*fx, ps->duration);
}

void HealthController::PlayerFXStop(const std::string& fxName)
{
    if (MatchPresence::IsOnline())
    {
        if (OnlineShipPowers* online = GetComponent<OnlineShipPowers>())
            online->PlayerFXDisplay(fxName, false);
        return;
    }
    PlayerFXDisplay(fxName, false);
}

// The name is taken by value because the routine outlives the call: a reference could point to a
// destroyed string once the wait is over.
engine::Routine HealthController::PlayerFXStop(std::string fxName, int duration)
{
    co_await engine::WaitSeconds(static_cast<float>(duration));
    PlayerFXStop(fxName);
}

// Halves the loader's time, and each use has its own end that doubles it again, so overlapping
// uses stack: 8 goes to 4, then 2. The count tells OnDisable and ApplyRepairLoaderMax how many
// halvings are in force.
void HealthController::ReduceRepairTimer(float duration)
{
    ++repairTimerReductions_;
    if (engine::Slider* loader = repairLoader.Get())
        loader->SetMaxValue(loader->MaxValue() * 0.5f);
    StartRoutine(ReturnToNormalTimer(duration));
}

engine::Routine HealthController::ReturnToNormalTimer(float duration)
{
    co_await engine::WaitSeconds(duration);
    if (repairTimerReductions_ > 0)
        --repairTimerReductions_;
    if (engine::Slider* loader = repairLoader.Get())
        loader->SetMaxValue(loader->MaxValue() * 2.0f);
}

void HealthController::ApplyRepairLoaderMax()
{
    // A ship loaded while an hourglass runs gets the halved time too, so that the hourglass's
    // end doubles it back to the ship's own time instead of twice that.
    engine::Slider* loader = repairLoader.Get();
    if (!loader)
        return;
    // With a RepairSpeed of 12 and one reduction running the loader gets 6, and the end of the
    // reduction brings it to 12.
    float value = RepairSpeed;
    for (int i = 0; i < repairTimerReductions_; ++i)
        value *= 0.5f;
    loader->SetMaxValue(value);
}

bool HealthController::CanInstantiate(const std::string& templatePath) const
{
    // An effect missing from the resources is skipped quietly: the ship sails on without it.
    return !templatePath.empty() && Instance().GetResources().HasTemplate(templatePath);
}

// True when the sender owns the view or is the master, which is accepted for ships it does not own
// as well.
bool HealthController::IsFromOwnerOrMaster(const net::NetworkView& view, const net::RpcInfo& info)
{
    return info.sender.actorNumber == view.OwnerActor() || info.sender.isMaster;
}

// Null when the ship has no such component; the callers here test for that.
LifeGeneralController* HealthController::Life() const
{
    return GetComponent<LifeGeneralController>();
}

int HealthController::HalfCurrentShipMaxHealth() const
{
    // A guest sails without a current ship record: the loaded hull is the one in use.
    const auto& current = GameConfigurationManager::Get().CurrentShipInGame;
    // Integer division drops the odd point: 205 gives 102. The current ship's record does not
    // include a bonus still running, whereas the fallback MaxHealth does.
    return (current ? current->MaxHealth() : MaxHealth) / 2;
}

// Looks up the catalogue row with the current ship's id instead of using the upgradable record
// itself. Without a current ship or a matching row, the loaded hull's maximum is used.
int HealthController::CatalogueMaxHealth() const
{
    const auto& current = GameConfigurationManager::Get().CurrentShipInGame;
    if (current)
        if (auto row = GameConfigurationManager::Get().GetBddShipDefinitionById(current->EntityID()))
            return row->MaxHealth();
    return MaxHealth;
}

} // namespace game

/*
 * Turns fire button presses into shots, with separate state for the left and right side. The
 * charge calls start a hold, OnUpdate grows it and counts the cool-downs up, and ShootSide checks
 * the cool-down, then picks the shot from the charge and the ammunition type. Salvos and oil run
 * on as routines that may outlast the call, so they hold handles rather than pointers. The reload
 * time sits in Shared, where ship loads and hourglasses change it by halving and doubling, so each
 * halving must be matched by one doubling.
 */
#include "core/PlayerCannonsManager.h"

#include "core/BulletShotControllerInterface.h"
#include "core/FireButtonsListener.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/names/ShipHudNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "net/NetworkView.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr const char* TAG = "cannons";
// This also bounds the salvo formula in CannonSimpleShot: ShootSide sends a charge of this length
// or more down the long shot branch instead.
constexpr float LONG_SHOT_CHARGE = 2.0f; // seconds held for a long shot
constexpr float MIN_STAGGER = 0.03f;
constexpr float MINE_OFFSET = 2.0f;
constexpr float STATIC_LIFE = 20.0f;
constexpr int OIL_DROPS = 5;
constexpr float OIL_SPACING = 2.0f;
constexpr float MARKER_RAISE_LEFT = 50.0f;
constexpr float MARKER_RAISE_RIGHT = 200.0f;
constexpr float MARKER_SIZE_PORTRAIT = 225.0f;
constexpr float MARKER_SIZE_LANDSCAPE = 300.0f;

struct RumbleTriple
{
    float left;
    float right;
    float seconds;
};
constexpr RumbleTriple RUMBLE_SPECIAL{1.5f, 0.0f, 0.25f};
constexpr RumbleTriple RUMBLE_NORMAL_LEFT{1.0f, 0.25f, 0.25f};
constexpr RumbleTriple RUMBLE_NORMAL_RIGHT{0.25f, 1.0f, 0.25f};
constexpr RumbleTriple RUMBLE_LONG_RIGHT{0.0f, 1.5f, 0.25f};

engine::GameObject* ObjectOf(engine::Transform* t)
{
    return t ? &t->Object() : nullptr;
}

} // namespace

PlayerCannonsManager::Shared& PlayerCannonsManager::Shared::Get()
{
    return engine::CurrentInstance().Service<Shared>();
}

PlayerCannonsManager::Shared& PlayerCannonsManager::Shared::Of(engine::GameInstance& instance)
{
    return instance.Service<Shared>();
}

float PlayerCannonsManager::GenericCoolDownForShoooting()
{
    return Shared::Get().genericCoolDownForShoooting;
}

// The counters of the two sides are not touched. Going from 3 s to 1.5 s, a side that has already
// counted 2 s may fire at once, although its bar starts again from zero.
void PlayerCannonsManager::SetGenericCoolDownForShoooting(float value)
{
    Shared& s = Shared::Get();
    s.genericCoolDownForShoooting = value;
    for (engine::Slider* bar : {s.LeftLoader.Get(), s.RightLoader.Get()})
        if (bar)
        {
            bar->SetMaxValue(value);
            bar->SetValue(0.0f);
        }
}

void PlayerCannonsManager::LoadShipCoolDown(float reloadSpeed)
{
    // With a reload of 4 s and two hourglasses running this sets 1 s. The first to end brings it
    // to 2 s, the second back to 4 s.
    float value = reloadSpeed;
    for (int i = 0; i < Shared::Get().timerReductions; ++i)
        value *= 0.5f;
    SetGenericCoolDownForShoooting(value);
}

bool PlayerCannonsManager::RemoveIfNotMine()
{
    // Only the owner of an online ship fires it; other clients see its shots arrive. A view not
    // bound yet (the owner's own ship while it is being made) has no owner to tell.
    const auto* view = GetComponent<net::NetworkView>();
    if (view && view->ViewId() != 0 && !view->IsMine())
    {
        GetScene().Destroy(*this);
        return true;
    }
    return false;
}

void PlayerCannonsManager::OnCreate()
{
    // The view may not be bound this early, so OnStart asks again before it wires anything.
    RemoveIfNotMine();
}

void PlayerCannonsManager::OnStart()
{
    if (RemoveIfNotMine())
        return;
    fireChargeL = GetScene().Find("ChargeLeftFire");
    fireChargeR = GetScene().Find("ChargeRightFire");
    HideGauge(fireChargeL.Get());
    HideGauge(fireChargeR.Get());
    LeftFire = GetScene().Find(named::ship_hud::LEFT_FIRE);
    RightFire = GetScene().Find(named::ship_hud::RIGHT_FIRE);
    WireFireButton(LeftFire.Get(), &FireButtonsListener::FireOneButtonDown, &FireButtonsListener::FireOneButtonUp);
    WireFireButton(RightFire.Get(), &FireButtonsListener::FireTwoButtonDown, &FireButtonsListener::FireTwoButtonUp);
}

void PlayerCannonsManager::WireFireButton(engine::GameObject* buttonObject, void (FireButtonsListener::*down)(),
                                          void (FireButtonsListener::*up)())
{
    // A scene without this button, or an object without a Button component, leaves the side
    // unwired and the rest of the ship working.
    auto* button = buttonObject ? buttonObject->GetComponent<engine::Button>() : nullptr;
    if (!button)
        return;
    // The HUD outlives a sunk ship: the listener is looked up again at every press.
    engine::Handle<engine::GameObject> ship = &GetObject();
    auto call = [ship](void (FireButtonsListener::*op)())
    {
        if (engine::GameObject* o = ship.Get())
            if (auto* listener = o->GetComponent<FireButtonsListener>())
                (listener->*op)();
    };
    button->onPointerDown.AddListener([call, down](const engine::UiEventData&) { call(down); });
    button->onPointerUp.AddListener([call, up](const engine::UiEventData&) { call(up); });
}

void PlayerCannonsManager::OnDisable()
{
    if (ownReductions_ == 0)
        return;
    // Each hourglass of this ship still running is undone by one doubling: two of them at 0.75 s
    // give 3 s again. Those started by other components stay counted. The field is written
    // directly, so the reload bars are not restarted.
    Shared& s = Shared::Of(Instance());
    float value = s.genericCoolDownForShoooting;
    for (; ownReductions_ > 0; --ownReductions_)
    {
        value *= 2.0f;
        if (s.timerReductions > 0)
            --s.timerReductions;
    }
    s.genericCoolDownForShoooting = value;
}

void PlayerCannonsManager::OnUpdate(float dt)
{
    // The counters run upwards and stop once they pass the reload time. A side is ready when its
    // counter has reached that time, so a longer reload set later makes it wait again.
    const float reload = Shared::Get().genericCoolDownForShoooting;
    if (leftCanonsCooldown <= reload)
        leftCanonsCooldown += dt;
    if (rightCanonsCooldown <= reload)
        rightCanonsCooldown += dt;

    engine::Slider* left = fireChargeL ? fireChargeL->GetComponent<engine::Slider>() : nullptr;
    engine::Slider* right = fireChargeR ? fireChargeR->GetComponent<engine::Slider>() : nullptr;
    // The gauges take the charge before this frame's time is added, so the full mark is noticed a
    // frame after the charge itself passes it.
    if (left)
        left->SetValue(timePressedL);
    if (right)
        right->SetValue(timePressedR);

    // Zero means no charge is held. Once a charge call has made the value positive it grows here
    // by itself, until a shot or FreezeWeapon sets it back to zero.
    if (timePressedL > 0.0f)
        timePressedL += dt;
    if (timePressedR > 0.0f)
        timePressedR += dt;

    // The flag lets the marker appear once per full charge instead of on every frame the gauge
    // stays full. ClearGauges lowers it again.
    if (left && left->Value() >= LONG_SHOT_CHARGE && !fullGaugeL)
    {
        fullGaugeL = true;
        ShowMarker(true);
    }
    if (right && right->Value() >= LONG_SHOT_CHARGE && !fullGaugeR)
    {
        fullGaugeR = true;
        ShowMarker(false);
    }
}

void PlayerCannonsManager::ShowMarker(bool left)
{
    engine::GameObject* gauge = left ? fireChargeL.Get() : fireChargeR.Get();
    if (!gauge || pingChargedFire.empty())
        return;
    const engine::Vec2 at =
        gauge->GetTransform().Position() + engine::Vec2{0.0f, left ? MARKER_RAISE_LEFT : MARKER_RAISE_RIGHT};
    engine::GameObject* marker = GetScene().InstantiateAt(pingChargedFire, at, nullptr);
    if (!marker)
        return;
    marker->SetParent(gauge, true);
    marker->GetTransform().SetLocalScale({-1.0f, 1.0f});
    if (auto* rect = marker->GetComponent<engine::RectTransform>())
    {
        // Without a display service the landscape size is taken.
        const auto* display = Instance().FindService<engine::Display>();
        const bool portrait = display && display->Orientation() == engine::ScreenOrientation::Portrait;
        const float size = portrait ? MARKER_SIZE_PORTRAIT : MARKER_SIZE_LANDSCAPE;
        rect->sizeDelta = {size, size};
    }
    (left ? chargedGaugeL : chargedGaugeR) = marker;
}

void PlayerCannonsManager::ShootLeftSide(const std::vector<engine::Transform*>& points, const std::string& type)
{
    ShootSide(-1, points, type);
}

void PlayerCannonsManager::ShootRightSide(const std::vector<engine::Transform*>& points, const std::string& type)
{
    ShootSide(1, points, type);
}

// Fires one side, -1 for left and 1 for right. A full charge is looked at before the ammunition
// type, and the branches meet again at the end, where the gauge is hidden and the cool-down
// restarts.
void PlayerCannonsManager::ShootSide(int direction, const std::vector<engine::Transform*>& points,
                                     const std::string& type)
{
    const bool left = direction < 1;
    float& cooldown = left ? leftCanonsCooldown : rightCanonsCooldown;
    float& charge = left ? timePressedL : timePressedR;
    // A press refused here changes nothing: the charge, the gauge and the counter stay as they
    // are.
    if (cooldown < Shared::Get().genericCoolDownForShoooting)
        return;
    // Null when the ship gives no points or an empty first one. The branches that fire from a
    // single point test it before use.
    engine::Transform* first = points.empty() ? nullptr : points.front();

    if (charge >= LONG_SHOT_CHARGE)
    {
        // Only normal and chained ammunition have a long form, and it leaves from the first point
        // alone, with the same long shot template for both.
        if ((type == NORMAL || type == CHAINED) && first)
        {
            CannonLongShot(BulleteLongShotPrefab, *first, direction, type);
            const RumbleTriple r = left ? RUMBLE_SPECIAL : RUMBLE_LONG_RIGHT;
            Rumble(r.left, r.right, r.seconds);
        }
        charge = 0.0f;
    }
    else if (type == NORMAL)
    {
        CannonSimpleShot(BulletePrefab, points, direction, type);
        const RumbleTriple r = left ? RUMBLE_NORMAL_LEFT : RUMBLE_NORMAL_RIGHT;
        Rumble(r.left, r.right, r.seconds);
    }
    else if (type == MINES)
    {
        if (first)
        {
            // The mine is set 2 units out along the world's x axis, whatever the heading: from a
            // point at x 10 it lands at 8 for the left side and at 12 for the right.
            const engine::Vec2 p = first->Position();
            CannonStaticShot(MinesPrefab, *first, STATIC_LIFE, p.x + (left ? -MINE_OFFSET : MINE_OFFSET), p.y, type);
        }
        Rumble(RUMBLE_SPECIAL.left, RUMBLE_SPECIAL.right, RUMBLE_SPECIAL.seconds);
        if (left)
            Rumble(RUMBLE_SPECIAL.left, RUMBLE_SPECIAL.right, RUMBLE_SPECIAL.seconds);
    }
    else if (type == OIL)
    {
        if (left)
            engine::Log::Warning(TAG, "Oil");
        if (first)
        {
            // The slicks go where the point was when firing, not where the ship sails on to.
            const engine::Vec2 p = first->Position();
            // The five drops come 0, 2, 4, 6 and 8 seconds after the press, each from its own
            // routine.
            for (int i = 0; i < OIL_DROPS; ++i)
                StartRoutine(NextOil(static_cast<float>(i) * OIL_SPACING, ObjectOf(first), p.x, p.y));
        }
        Rumble(RUMBLE_SPECIAL.left, RUMBLE_SPECIAL.right, RUMBLE_SPECIAL.seconds);
    }
    else if (type == CHAINED)
    {
        CannonSimpleShot(chainedBulletsPrefab, points, direction, type);
        const RumbleTriple r = left ? RUMBLE_SPECIAL : RUMBLE_NORMAL_LEFT;
        Rumble(r.left, r.right, r.seconds);
    }
    else if (type == DRAGON)
    {
        if (first)
            CannonLongShot(dragonShotPrefab, *first, direction, type);
        Rumble(RUMBLE_SPECIAL.left, RUMBLE_SPECIAL.right, RUMBLE_SPECIAL.seconds);
    }
    else if (type == FIREBRAND)
    {
        if (first)
            CannonSimpleShot(firebrandPrefab, {first}, 1, type);
        Rumble(RUMBLE_SPECIAL.left, RUMBLE_SPECIAL.right, RUMBLE_SPECIAL.seconds);
    }
    else
        engine::Log::Warning(TAG, "unknown bullet type " + type);

    // These steps run for whichever branch was taken, so a new ammunition type needs no cool-down
    // code of its own. The side flag is only raised here; nothing in this class lowers it.
    HideGauge(left ? fireChargeL.Get() : fireChargeR.Get());
    cooldown = 0.0f;
    (left ? Shared::Get().fireLeftSide : Shared::Get().fireRightSide) = true;
}

void PlayerCannonsManager::CannonSimpleShot(const std::string& bullet, const std::vector<engine::Transform*>& points,
                                            int direction, const std::string& type)
{
    const bool left = direction < 1;
    float& charge = left ? timePressedL : timePressedR;
    const float t = charge;
    const float sd = ShootingDelay();
    const int vitesse = static_cast<int>(t * 5.0f);
    // The floor keeps the random range from turning upside down. A ship delay of 0 makes both ends
    // 0.03 s, so the spacing is then even.
    const float upper = std::max(MIN_STAGGER, sd - sd * t * 0.5f);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        engine::Transform* point = points[i];
        if (!point)
            continue;
        const engine::Vec2 p = point->Position();
        engine::Log::Info(TAG, "CannonSimpleShot  : (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        // The spacing is drawn anew for each point and multiplied by its index, so later balls can
        // overtake earlier ones when the range is wide.
        const float delay = i == 0 ? 0.0f : static_cast<float>(i) * Instance().GetRandom().Range(MIN_STAGGER, upper);
        StartRoutine(NextCannon(delay, bullet, ObjectOf(point), direction, vitesse, type));
    }
    ReloadWeaponFx();
    // Cleared only now, because the speed and the spacing above are worked out from it.
    charge = 0.0f;
}

// The strings are taken by value and the point as a handle, since the caller's references may be
// gone when the wait ends.
engine::Routine PlayerCannonsManager::NextCannon(float delay, std::string bullet,
                                                 engine::Handle<engine::GameObject> point, int direction, int vitesse,
                                                 std::string type)
{
    // The first ball leaves with the press, not a frame later.
    if (delay > 0.0f)
        co_await engine::WaitSeconds(delay);
    engine::GameObject* at = point.Get(); // the hull may have sunk meanwhile
    BulletShotControllerInterface* shots = Shots();
    if (at && shots)
        shots->CannonSimpleShot(bullet, at->GetTransform(), direction, vitesse, type);
}

engine::Routine PlayerCannonsManager::NextOil(float delay, engine::Handle<engine::GameObject> point, float x, float y)
{
    if (delay > 0.0f)
        co_await engine::WaitSeconds(delay);
    engine::Log::Warning(TAG, "Oil");
    // The drop uses the stored position but still needs a living spawn point: once that is gone,
    // the remaining slicks are not laid.
    engine::GameObject* at = point.Get();
    if (at)
        CannonStaticShot(OilPrefab, at->GetTransform(), STATIC_LIFE, x, y, OIL);
}

void PlayerCannonsManager::CannonLongShot(const std::string& bullet, engine::Transform& point, int direction,
                                          const std::string& type)
{
    // Markers of both sides go, not just that of the side that fires. The charge is not reset
    // here; for a full charge ShootSide does it.
    ClearGauges();
    if (BulletShotControllerInterface* shots = Shots())
        shots->CannonLongShot(bullet, point, direction, type);
    ReloadWeaponFx();
}

void PlayerCannonsManager::ChargeLeftFire()
{
    // The first call lifts the charge above zero, which is what lets OnUpdate carry it on.
    timePressedL += GetTime().deltaTime;
    ShowGauge(fireChargeL.Get(), {-1.0f, -1.0f});
}

void PlayerCannonsManager::ChargeRightFire()
{
    timePressedR += GetTime().deltaTime;
    ShowGauge(fireChargeR.Get(), {1.0f, -1.0f});
}

// Drops both charges without firing. The cool-downs run on, and the markers and full flags are
// left to ClearGauges.
void PlayerCannonsManager::FreezeWeapon()
{
    timePressedL = 0.0f;
    timePressedR = 0.0f;
    HideGauge(fireChargeL.Get());
    HideGauge(fireChargeR.Get());
}

void PlayerCannonsManager::ClearGauges()
{
    if (engine::GameObject* marker = chargedGaugeL.Get())
        GetScene().Destroy(*marker);
    if (engine::GameObject* marker = chargedGaugeR.Get())
        GetScene().Destroy(*marker);
    // With the flags down, OnUpdate can show a marker for the next full charge.
    fullGaugeL = false;
    fullGaugeR = false;
}

// Neither reads nor restarts the cool-down of a side, so any limit on how often it fires is up to
// the caller.
void PlayerCannonsManager::ShootBertha(engine::Transform& grosseBerthaSpawnPoint, engine::Vec2 bulletDestPoint,
                                       float distance, float directionX, float directionY)
{
    if (BulletShotControllerInterface* shots = Shots())
        shots->CannonBallisticShot(GrosseBerthaPrefab, grosseBerthaSpawnPoint, bulletDestPoint, distance, directionX,
                                   directionY);
}

void PlayerCannonsManager::CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life,
                                            float posX, float posY, const std::string& type)
{
    if (BulletShotControllerInterface* shots = Shots())
        shots->CannonStaticShot(bullet, spawnPoint, life, posX, posY, type);
}

void PlayerCannonsManager::ReloadWeaponFx()
{
    if (BulletShotControllerInterface* shots = Shots())
        StartRoutine(shots->ReloadWeaponFx());
}

// Halves the reload time and starts the routine that doubles it back. Calls stack: two of them
// take 3 s to 0.75 s. Each is counted twice, in the shared count for ship loads and in this
// component's own count for OnDisable.
void PlayerCannonsManager::ReduceTimers(int duration)
{
    engine::Log::Warning(TAG, "Timers Reduced");
    Shared& s = Shared::Get();
    ++s.timerReductions;
    ++ownReductions_;
    SetGenericCoolDownForShoooting(s.genericCoolDownForShoooting * 0.5f);
    StartRoutine(ReturnToNormalTimers(duration));
}

engine::Routine PlayerCannonsManager::ReturnToNormalTimers(int duration)
{
    engine::Log::Warning(TAG, "Timers Normal");
    co_await engine::WaitSeconds(static_cast<float>(duration));
    // The current value is doubled instead of restoring a remembered one, so a ship load or an
    // upgrade made during the wait is kept and the hourglasses may end in any order.
    Shared& s = Shared::Get();
    if (s.timerReductions > 0)
        --s.timerReductions;
    if (ownReductions_ > 0)
        --ownReductions_;
    SetGenericCoolDownForShoooting(s.genericCoolDownForShoooting * 2.0f);
}

void PlayerCannonsManager::Rumble(float left, float right, float seconds)
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    // The player's rumble setting is read at each shot, so a change takes effect at the next one.
    if (config.RumbleSetting)
        StartRoutine(config.PlayHaptics(left, right, seconds));
}

void PlayerCannonsManager::ShowGauge(engine::GameObject* gauge, engine::Vec2 scale)
{
    if (gauge)
        gauge->GetTransform().SetLocalScale(scale);
}

void PlayerCannonsManager::HideGauge(engine::GameObject* gauge)
{
    // A zero scale hides the gauge while OnUpdate goes on feeding its slider; ShowGauge only has
    // to set a scale again.
    if (gauge)
        gauge->GetTransform().SetLocalScale({0.0f, 0.0f});
}

// Looks up whichever implementation of the interface the ship carries. It is null when there is
// none, and the callers then make no projectile.
BulletShotControllerInterface* PlayerCannonsManager::Shots() const
{
    return GetComponent<BulletShotControllerInterface>();
}

float PlayerCannonsManager::ShootingDelay() const
{
    // A ship missing from the catalogue fires its points at the smallest spacing.
    const auto* health = GetComponent<HealthController>();
    if (!health)
        return 0.0f;
    auto row = GameConfigurationManager::Get().GetBddShipDefinitionById(health->ShipID);
    return row ? row->ShootingDelay() : 0.0f;
}

} // namespace game

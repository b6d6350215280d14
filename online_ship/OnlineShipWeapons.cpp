/*
 * Turns button presses into shots and runs the ship's repair. A press fires armed special
 * ammunition at once or else starts a charge, and the release fires a normal or chained broadside;
 * both pass the spawn points to the cannon manager. The two shot methods create the network ball
 * and give it owner, damage, speed and direction. The ammunition stack is shared state: its flags
 * for each side choose the shot, are cleared as they are spent, and colour the gauges. A repair
 * blocks firing through FireAllowed until its routine has waited out the repair time.
 */
#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/UIController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"

#include <string>

// The broadsides and the special ammunition: the fire buttons ask the ship's cannons, which call
// back here to make each ball as a network object.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
// The reload sound starts this many seconds before the reload ends.
constexpr float RELOAD_SOUND_LEAD = 0.5f;
constexpr int LONG_SHOT_DAMAGE_FACTOR = 5;
constexpr float LONG_SHOT_LIFE = 2.0f;
constexpr float STATIC_SHOT_LIFE = 20.0f;
constexpr int EVENT_REPAIR = 7;
constexpr int NAME_NUMBER_MIN = 10000;
constexpr int NAME_NUMBER_MAX = 9999999;
constexpr int DOUBLE_POINTS_PER_SIDE = 12; // room for the largest upgraded broadside
// Followed by an index from 0 in both AddDoubleCannonPoints and DoubleCannonPoints; the two must
// build the same names or the points are not found.
constexpr const char* LEFT_DOUBLE_POINT = "DbleCannonLeft";
constexpr const char* RIGHT_DOUBLE_POINT = "DbleCannonRight";
// The HUD's fire gauges: the reload bar of each side, its fill and its background.
constexpr const char* LEFT_LOADER = "LeftLoader";
constexpr const char* RIGHT_LOADER = "RightLoader";
constexpr const char* LEFT_FILL = "LeftFill";
constexpr const char* RIGHT_FILL = "RightFill";
constexpr const char* LEFT_FIRE_BACK = "LeftFireBack";
constexpr const char* RIGHT_FIRE_BACK = "RightFireBack";
constexpr engine::Color NORMAL_FILL{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color NORMAL_BACK{0.0f, 0.58f, 1.0f, 0.69f};
constexpr engine::Color DOUBLE_FILL{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color DOUBLE_BACK{0.6f, 0.0f, 0.51f, 0.69f};

// Calls to wait between two idle searches for the ammunition stack.
constexpr int STACK_SEARCH_FRAMES = 60;

// The cannon icon and background of a side go back to plain balls.
void RestoreCannonIcon(engine::Scene& scene, BonusAndStackController* stack, bool left)
{
    // The HUD is looked up only if there is a stack to reset; with either missing the icon is left
    // alone.
    UIController* hud = stack ? scene.FindObjectOfType<UIController>(true) : nullptr;
    if (stack && hud)
        stack->ReturnToNormalCannons(left ? "Left" : "Right", *hud);
}

std::string ShotName(const std::string& type, engine::GameInstance& instance)
{
    // The type comes first so that the kind of shot can be read from the name. The random number
    // makes equal names unlikely, not impossible.
    return type + "_" + std::to_string(instance.GetRandom().Range(NAME_NUMBER_MIN, NAME_NUMBER_MAX));
}

template <class T> T* WidgetNamed(engine::Scene& scene, const char* name)
{
    // Gives null both for a missing object and for one without the component, so callers need a
    // single test.
    engine::GameObject* o = scene.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// A gauge's fill: the named image, or else the bar's own fill.
engine::Image* FillOf(engine::Scene& scene, const char* name, engine::Slider* bar)
{
    if (auto* image = WidgetNamed<engine::Image>(scene, name))
        return image;
    engine::GameObject* fill = bar ? bar->GetObject().FindChild("Fill") : nullptr;
    return fill ? fill->GetComponent<engine::Image>() : nullptr;
}

} // namespace

void AddDoubleCannonPoints(engine::GameObject& root)
{
    // Two rows along each side, outer and inner, bow to stern.
    for (int i = 0; i < DOUBLE_POINTS_PER_SIDE; ++i)
        for (const bool left : {true, false})
        {
            engine::GameObject& point = root.GetScene().CreateObject(
                (left ? LEFT_DOUBLE_POINT : RIGHT_DOUBLE_POINT) + std::to_string(i), &root);
            // Even indices stand in the outer row and odd ones in the inner row, so two neighbours
            // share one place along the hull.
            const float row = i % 2 == 0 ? 1.5f : 1.1f;
            const int k = i / 2;
            // With 12 points k runs from 0 to 5 and y falls from 1.3 to 1.3 - 2.6 * 5 / 5 = -1.3
            // in steps of 0.52. The divisor is the number of pairs less one, so fewer than four
            // points per side would divide by zero.
            point.GetTransform().SetLocalPosition(
                {left ? -row : row, 1.3f - 2.6f * static_cast<float>(k) / (DOUBLE_POINTS_PER_SIDE / 2 - 1)});
        }
}

BonusAndStackController* OnlineShip::AmmunitionStack(bool searchNow)
{
    // The scene is searched by type: each frame would cost, a press may.
    if (!stack_ && (searchNow || --stackSearchIn_ <= 0))
    {
        // Any search restarts the wait, even one that finds nothing, so idle callers try again on
        // the sixtieth call after it.
        stackSearchIn_ = STACK_SEARCH_FRAMES;
        stack_ = GetScene().FindObjectOfType<BonusAndStackController>(true);
    }
    return stack_.Get();
}

void OnlineShip::BindWeaponCalls()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    // The boost of the ship's owner shows on every copy; nobody else may switch it.
    view->On<>(
        "DamageBoostPower",
        [this](const net::RpcInfo& info)
        {
            if (FromOwner(info))
                boatDamagedPowered = true;
        },
        this);
    view->On<>(
        "DamageBoostOff",
        [this](const net::RpcInfo& info)
        {
            if (FromOwner(info))
                boatDamagedPowered = false;
        },
        this);
}

// Asked on the press and again on the release, so a death, deposit or repair that begins between
// the two stops the shot.
bool OnlineShip::FireAllowed() const
{
    // No broadside while a repair runs.
    return IsMine() && !DisableInputs && !IsPuttingGoldInBank && !IsDead && !isRepairing &&
           GameSettings::Of(Instance()).GameStatus == GameStatus::InGame;
}

std::vector<engine::Transform*> OnlineShip::CannonPoints(bool left) const
{
    std::vector<engine::Transform*> points;
    // Half the cannons belong to each side, rounded down but at least one: seven cannons give
    // three points. Points missing from the hull are skipped, so the result can be shorter or
    // empty.
    const int count = std::max(cannonNumber / 2, 1);
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* p = GetObject().FindChild((left ? "CannonLeft" : "CannonRight") + std::to_string(i)))
            points.push_back(&p->GetTransform());
    return points;
}

std::vector<engine::Transform*> OnlineShip::DoubleCannonPoints(bool left) const
{
    std::vector<engine::Transform*> points;
    // Double fire uses the full cannon number on one side: eight cannons give eight points here
    // against four in CannonPoints. Indices beyond the points made on the hull are skipped.
    const int count = std::max(cannonNumber, 1);
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* p =
                GetObject().FindChild((left ? LEFT_DOUBLE_POINT : RIGHT_DOUBLE_POINT) + std::to_string(i)))
            points.push_back(&p->GetTransform());
    return points;
}

// Decides what a press does: nothing on a side that is not ready, a special shot at once, or the
// start of a charge that SideReleased turns into a broadside.
void OnlineShip::SidePressed(bool left)
{
    auto* cannons = GetComponent<PlayerCannonsManager>();
    if (!FireAllowed() || !cannons)
        return;
    bool& frozen = left ? leftCanonsFreeze : rightCanonsFreeze;
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    // The cooldown counts up, so a side is ready once it has reached the full reload time.
    if (frozen || cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
    {
        // Marks the press as spent, so that its release fires nothing even if the side becomes
        // ready in the meantime.
        if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
            frozen = true;
        return;
    }
    BonusAndStackController* stack = AmmunitionStack();
    const bool doubled = stack && (left ? stack->doubleFireLeft : stack->doubleFireRight);
    // Collected before firing, because each ball made by CannonSimpleShot clears the side's double
    // fire.
    const auto points = doubled ? DoubleCannonPoints(left) : CannonPoints(left);
    // Special ammunition fires on the press, mines first, then oil, firebrand and dragon.
    if (stack)
    {
        // Pointers to the flags are kept so that the loop can clear the one it fires. The order of
        // the rows is the order of priority, and other armed kinds wait for later presses.
        const std::pair<bool*, const char*> specials[] = {
            {left ? &stack->minesLeft : &stack->minesRight, PlayerCannonsManager::MINES},
            {left ? &stack->oilLeft : &stack->oilRight, PlayerCannonsManager::OIL},
            {left ? &stack->firebrandLeft : &stack->firebrandRight, PlayerCannonsManager::FIREBRAND},
            {left ? &stack->dragonLeft : &stack->dragonRight, PlayerCannonsManager::DRAGON},
        };
        for (const auto& [armed, type] : specials)
            if (*armed)
            {
                *armed = false;
                RestoreCannonIcon(GetScene(), stack, left);
                if (left)
                    cannons->ShootLeftSide(points, type);
                else
                    cannons->ShootRightSide(points, type);
                return;
            }
    }
    // Nothing special was armed, so the shot is left to the release.
    left ? cannons->ChargeLeftFire() : cannons->ChargeRightFire();
}

void OnlineShip::SideReleased(bool left)
{
    auto* cannons = GetComponent<PlayerCannonsManager>();
    if (!FireAllowed() || !cannons)
        return;
    // A reference, so clearing it below resets the flag of the right side.
    bool& frozen = left ? leftCanonsFreeze : rightCanonsFreeze;
    // A press on a side that was not ready: its release fires nothing.
    if (frozen)
    {
        frozen = false;
        return;
    }
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    // Press and release are separate events, so readiness is tested afresh.
    if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
        return;
    BonusAndStackController* stack = AmmunitionStack();
    // Ammunition that fires on the press is still waiting for it.
    if (stack && (left ? stack->minesLeft || stack->oilLeft || stack->firebrandLeft || stack->dragonLeft
                       : stack->minesRight || stack->oilRight || stack->firebrandRight || stack->dragonRight))
        return;
    const bool doubled = stack && (left ? stack->doubleFireLeft : stack->doubleFireRight);
    const auto points = doubled ? DoubleCannonPoints(left) : CannonPoints(left);
    bool* chained = stack ? (left ? &stack->chainedBulletLeft : &stack->chainedBulletRight) : nullptr;
    // Copied before the flag is cleared, because the shot type and the sound below still depend on
    // it. One broadside uses up the chained ammunition.
    const bool isChained = chained && *chained;
    if (isChained)
        *chained = false;
    const char* type = isChained ? PlayerCannonsManager::CHAINED : PlayerCannonsManager::NORMAL;
    if (left)
        cannons->ShootLeftSide(points, type);
    else
        cannons->ShootRightSide(points, type);
    if (isChained)
        SendSound("PlayOneShot", left ? "chainedLeftClip" : "chainedRightClip");
    // Done after every broadside, whether plain, doubled or chained; without a stack or HUD it has
    // no effect.
    RestoreCannonIcon(GetScene(), stack, left);
}

void OnlineShip::WeaponGaugesStep()
{
    auto* cannons = GetComponent<PlayerCannonsManager>();
    if (!cannons)
        return;
    engine::Scene& scene = GetScene();
    // The widgets are searched by name a single time. A gauge absent on this first pass stays
    // unbound, and each use below tests for that.
    if (!fireGaugesFound_)
    {
        fireGaugesFound_ = true;
        leftLoader = WidgetNamed<engine::Slider>(scene, LEFT_LOADER);
        rightLoader = WidgetNamed<engine::Slider>(scene, RIGHT_LOADER);
        // Has to follow the search for the bars, since FillOf falls back on the bar's own child
        // when no image has the given name.
        leftFireLoader = FillOf(scene, LEFT_FILL, leftLoader.Get());
        rightFireLoader = FillOf(scene, RIGHT_FILL, rightLoader.Get());
        leftFireBack = WidgetNamed<engine::Image>(scene, LEFT_FIRE_BACK);
        rightFireBack = WidgetNamed<engine::Image>(scene, RIGHT_FIRE_BACK);
        // A new ship starts with plain balls on both sides.
        if (BonusAndStackController* stack = AmmunitionStack(false))
            stack->doubleFireLeft = stack->doubleFireRight = false;
    }
    const float reload = PlayerCannonsManager::GenericCoolDownForShoooting();
    const BonusAndStackController* stack = AmmunitionStack(false);
    for (const bool left : {true, false})
    {
        if (engine::Slider* bar = (left ? leftLoader : rightLoader).Get())
        {
            // The full bar equals the reload time, so a full gauge and a side ready to fire are
            // the same condition. It is set on each step to follow changes of that time.
            bar->SetMaxValue(reload);
            bar->SetValueWithoutNotify(left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown);
        }
        // Double fire shows on the side's gauge until its broadside is fired.
        const bool doubled = stack && (left ? stack->doubleFireLeft : stack->doubleFireRight);
        // Colours are written on each step from the current flag, so they return to normal by
        // themselves once double fire is spent.
        if (engine::Image* fill = (left ? leftFireLoader : rightFireLoader).Get())
            fill->color = doubled ? DOUBLE_FILL : NORMAL_FILL;
        if (engine::Image* back = (left ? leftFireBack : rightFireBack).Get())
            back->color = doubled ? DOUBLE_BACK : NORMAL_BACK;
    }
}

// The value is used as a duration, both for how long the button takes to become ready and for how
// long a repair runs. Without a current ship it is 0, so neither causes a wait.
float OnlineShip::RepairTimeOfShip() const
{
    const auto& ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    return ship ? ship->RepairSpeed() : 0.0f;
}

void OnlineShip::RepairButtonUp()
{
    auto* health = GetComponent<HealthController>();
    // timeBeforeRepair counts up towards the repair time, so a smaller value means the button is
    // not ready.
    if (!IsMine() || !health || isRepairing || GameSettings::Of(Instance()).GameStatus != GameStatus::InGame ||
        timeBeforeRepair < RepairTimeOfShip())
        return;
    // A repair at full health does nothing, although the button is ready.
    if (health->Health >= health->MaxHealth)
        return;
    SendSound("PlayOneShot", "repairLoopClip");
    // Reset at the start of the repair, not at its end, and only after the full health test, so a
    // refused press costs no waiting time.
    timeBeforeRepair = 0.0f;
    // Set before the routine starts, because the routine clears it; set afterwards, a wait of zero
    // could leave the ship repairing for good.
    isRepairing = true;
    StartRoutine(RepairTime());
    if (auto* cannons = GetComponent<PlayerCannonsManager>())
    {
        cannons->ClearGauges();
        cannons->FreezeWeapon();
    }
}

engine::Routine OnlineShip::RepairTime()
{
    // Taken by value, so the wait and the healing amount come from the same ship even if the
    // current one changes while the routine is suspended.
    const auto ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    co_await engine::WaitSeconds(ship ? ship->RepairSpeed() : 0.0f);
    // From here FireAllowed no longer holds the broadsides back on account of the repair.
    isRepairing = false;
    // The master's scoring heals the hull; the next broadcast shows it on every copy.
    if (engine::GameObject* manager = GetScene().Find("ScoreManager"))
        if (auto* view = manager->GetComponent<net::NetworkView>())
            view->Rpc("CallEvent", net::Target::All, NetWorkId(), EVENT_REPAIR, NetWorkId(),
                      ship ? ship->repairCapacity : 0);
    // The loop started by RepairButtonUp runs until it is stopped here, ahead of the closing clip.
    SendSound("StopOneShot", "repairLoopClip");
    SendSound("PlayOneShot", "repairEndClip");
}

engine::Routine OnlineShip::ReloadWeaponFx()
{
    const float t = PlayerCannonsManager::GenericCoolDownForShoooting();
    // A reload of 3 seconds plays the clip after 2.5. A reload shorter than the lead would give a
    // negative wait, so it is raised to zero and the clip plays without delay.
    co_await engine::WaitSeconds(std::max(t - RELOAD_SOUND_LEAD, 0.0f));
    SendSound("PlayOneShot", "reloadClip");
}

// Makes one ball of a broadside. A positive direction means the right side and a negative one the
// left, both for the flight and for the double fire flag.
void OnlineShip::CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction, int vitesse,
                                  const std::string& type)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    // An unknown ammunition name falls back on the common ball instead of losing the shot.
    const std::string path = Instance().GetResources().HasTemplate(bullet) ? bullet : Bullet::TEMPLATE;
    // A firebrand is laid along the ship's heading; other shots take the angle of their cannon
    // point.
    const float rotation = type == PlayerCannonsManager::FIREBRAND ? GetTransform().Rotation() : spawnPoint.Rotation();
    engine::GameObject* object = client->Instantiate(path, spawnPoint.Position(), rotation);
    auto* ball = object ? object->GetComponent<Bullet>() : nullptr;
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!ball || !view)
        return;
    const auto& config = GameConfigurationManager::Of(Instance());
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    object->SetName(ShotName(type, Instance()));
    // Zero damage on the ball means unset and brings in the configured default.
    const int damage = ball->bulletDamage != 0 ? ball->bulletDamage : config.DefaultBulletDamage;
    // A moving ball with a speed of its own keeps it. Otherwise the speed is the sum of both
    // parts: 2 from the caller and a default of 10 give 12.
    if (ball->bulletSpeed <= 0.0f || ball->IsStaticBullet)
        ball->bulletSpeed = static_cast<float>(vitesse + config.OnlineDefaultBulletSpeed);
    view->Rpc("TreatRealTimeSound", net::Target::All, damage);
    // A fire boat sails off the bow; a broadside ball leaves the side.
    const float side = static_cast<float>(direction);
    // Tested ahead of the static case, so a ball that is both does not get the static lifetime.
    if (ball->IsBoatBullet)
        ball->direction = GetTransform().Up() * side;
    else if (ball->IsStaticBullet)
    {
        ball->direction = GetTransform().Up() * side;
        ball->durationUpgraded = STATIC_SHOT_LIFE;
    }
    else
        ball->direction = GetTransform().Right() * side;
    if (auto* health = GetComponent<HealthController>())
        ball->teamNumber = health->CurrentTeamNumber;
    // Each ball of a double broadside uses up the side's double fire.
    if (BonusAndStackController* stack = AmmunitionStack())
        (direction > 0 ? stack->doubleFireRight : stack->doubleFireLeft) = false;
}

// Makes a single strong ball that leaves sideways. Unlike CannonSimpleShot it also sends the
// ball's name to the other copies and replaces any speed the ball came with.
void OnlineShip::CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                const std::string& type)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    const std::string path = Instance().GetResources().HasTemplate(bullet) ? bullet : Bullet::TEMPLATE;
    engine::GameObject* object = client->Instantiate(path, spawnPoint.Position(), 0.0f);
    auto* ball = object ? object->GetComponent<Bullet>() : nullptr;
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!ball || !view)
        return;
    const auto& config = GameConfigurationManager::Of(Instance());
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    object->SetName(ShotName(type, Instance()));
    // Without damage of its own the ball grows with the ship: a default of 10 and eight cannons
    // give 10 * 5 + 8 * 10 / 2 = 90.
    int damage = ball->bulletDamage != 0 ? ball->bulletDamage
                                         : config.DefaultBulletDamage * LONG_SHOT_DAMAGE_FACTOR +
                                               cannonNumber * config.DefaultBulletDamage / 2;
    if (BonusAndStackController* stack = AmmunitionStack())
    {
        bool& doubled = direction > 0 ? stack->doubleFireRight : stack->doubleFireLeft;
        if (doubled)
        {
            doubled = false;
            // Double fire here doubles the damage instead of the number of balls, so 90 becomes
            // 180; a ball's own damage is doubled as well.
            damage *= 2;
        }
    }
    // Must follow the doubling, or the copies would be given the single damage.
    view->Rpc("TreatRealTimeSound", net::Target::All, damage);
    // Remote copies keep the template's name otherwise: a chained long shot must read as chained.
    view->Rpc("Rename", net::Target::All, object->Name());
    ball->durationUpgraded = LONG_SHOT_LIFE;
    ball->ISLongShot = true;
    ball->direction = GetTransform().Right() * static_cast<float>(direction);
    ball->bulletSpeed = static_cast<float>(config.OnlineDefaultBulletSpeed);
    if (auto* health = GetComponent<HealthController>())
        ball->teamNumber = health->CurrentTeamNumber;
}

} // namespace game

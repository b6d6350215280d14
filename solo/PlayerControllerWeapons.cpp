/*
 * Finds the ship's cannon muzzles, launches each kind of projectile and turns a press or release
 * of a side's fire button into a broadside. ReloadBulletSpawnsPoint fills four lists of muzzles,
 * and BroadsidePress and BroadsideRelease fire from them, so it has to run before a broadside and
 * again when cannonNumber changes. Those two methods read the ammunition flags of the
 * BonusAndStackController on the canvas and hand muzzles and a type name to PlayerCannonsManager.
 * The shot methods make one projectile per call and fill in its fields.
 */
#include "solo/PlayerController.h"
#include "solo/PlayerControllerParts.h"

// Weapons: the cannon points, each kind of shot, broadsides and special ammunition.
namespace game
{
using namespace player_parts;

// ---------------------------------------------------------------- shots

void PlayerController::ReloadBulletSpawnsPoint()
{
    // Emptied first because the loop below appends; a second call would otherwise keep the old
    // muzzles as well.
    CannonPointsLeft.clear();
    CannonPointsRight.clear();
    DbleCannonPointsLeft.clear();
    DbleCannonPointsRight.clear();
    auto groups = GetObject().GetComponentsInChildren<BulletSpawnsPointManager>(true);
    engine::Log::Info(TAG, " ReloadBulletSpawnsPoint  bulletSpawnsPointManagerList : " + std::to_string(groups.size()));
    // Keeps handles rather than pointers, so a muzzle destroyed later reads as null in Points.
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
        // A double group is asked for cannonNumber muzzles a side, another group for half, rounded
        // down: 7 cannons ask for 7 or 3. The side is -1 for left and 1 for right.
        keep(group->FirstPoints(-1, perSide), group->IsDoubleSpawnsPoint ? DbleCannonPointsLeft : CannonPointsLeft);
        keep(group->FirstPoints(1, perSide), group->IsDoubleSpawnsPoint ? DbleCannonPointsRight : CannonPointsRight);
    }
}

// Resolves the handles at the moment of firing and drops those whose object is gone, so the result
// may be shorter or empty.
std::vector<engine::Transform*>
PlayerController::Points(const std::vector<engine::Handle<engine::GameObject>>& points) const
{
    std::vector<engine::Transform*> out;
    for (const auto& p : points)
        if (engine::GameObject* o = p.Get())
            out.push_back(&o->GetTransform());
    return out;
}

// A coroutine that sleeps until shortly before the reload ends, plays the reload clip, then
// triggers a side button's Fire animation. With a reload of 5 and a lead of 1 it wakes after 4
// seconds.
engine::Routine PlayerController::ReloadWeaponFx()
{
    const float reload = PlayerCannonsManager::GenericCoolDownForShoooting();
    // A reload shorter than the signal's lead (hourglass, shop upgrades) signals at once.
    co_await engine::WaitSeconds(std::max(0.0f, reload - RELOAD_SIGNAL_EARLY));
    if (engine::AudioSource* source = Source(PLAYER_SOURCE); source && reloadClip)
        source->PlayOneShot(reloadClip);
    // Looked up after the wait, since the ship may have sunk meanwhile; the side flags then stay
    // untouched.
    HealthController* health = Health();
    if (!health || health->Health <= 0)
        co_return;
    PlayerCannonsManager::Shared& sides = PlayerCannonsManager::Shared::Get();
    const float threshold = reload - RELOAD_SIGNAL_MARGIN;
    auto signal = [this](const char* button)
    {
        if (engine::GameObject* o = GetScene().Find(button))
            if (auto* animator = o->GetComponent<engine::Animator>())
                animator->SetTrigger("Fire");
    };
    // With both sides flagged, one run clears at most one of them, trying the right first; the
    // other flag stays set.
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

// Launches one ball abeam: direction is 1 for right and -1 for left. The common fields are set
// first, then the type's branch adds or replaces what differs. An unknown type counts as a normal
// ball.
void PlayerController::CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                        int vitesse, const std::string& type)
{
    // Counted before the spawn, so a shot whose projectile could not be made still counts.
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
        // Firebrand replaces the common life, flies along the ship's up axis instead of abeam, and
        // ignores vitesse.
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
            // A reference, so clearing it writes to the stack itself. BroadsideRelease reads this
            // flag to choose the double muzzles but leaves it set; the side's first normal ball
            // clears it here, and later balls find it already spent.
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
    // Dragon leaves before the damage and double fire steps, so the side's double fire is kept for
    // a later shot.
    if (type == PlayerCannonsManager::DRAGON)
    {
        move->isDragon = true;
        return;
    }
    move->ISLongShot = true;
    // One ball carries a broadside's damage: with 6 cannons, bulleteDamage 10 and a shop bonus of
    // 2, the second part is 6 * 12 / 2 = 36, added to LONG_SHOT_BALLS times 10.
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

// Launches a shell along the given direction, which is not normalised here. The whole-number speed
// can leave it a little short: 100.9 units over a 3 second life give 100 / 3 = 33, so 99 units in
// all.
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
    // Must be set before the speed, which divides by it in whole seconds; a life under 1 would
    // divide by zero.
    move->bulletLife = SHELL_LIFE;
    move->direction = {directionX, directionY};
    move->shooterId = health ? health->PlayerId : 0;
    move->destinationPoint = destinationPoint;
    // Whole units over whole seconds, so the shell covers about the aimed distance in its life.
    move->bulletSpeed = static_cast<int>(distance) / static_cast<int>(move->bulletLife);
    move->DisplayGroundTarget();
}

// Lays mines or oil; another type does nothing. Mines last MINE_LIFE whatever life says, while oil
// takes the caller's life. These drops do not add to cannonsFired.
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
    // The stack sits on the canvas object, so without a canvas the result is null.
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

// Special ammunition fires on the press itself, while a normal broadside only starts charging and
// is fired by BroadsideRelease. Charging is refused until the side's timer, which counts up, has
// reached the reload time.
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
        // The order is the priority, and one press spends one kind: with mines and dragon both
        // set, the mines go first and the dragon stays for another press.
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

// Fires a loaded side. A release during the reload returns before the flags are touched, so they
// survive it. With chained and double fire both set, the chained shot goes first from the normal
// muzzles and double fire stays set.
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

} // namespace game

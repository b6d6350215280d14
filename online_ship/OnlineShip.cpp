/*
 * Gives a network ship its identity, binds the calls that revive, sink and reload it, and builds
 * the template that ships are made from. The identity helpers read the network view and the
 * client, and come back empty until the view has an id; the call handlers check the sender against
 * the view's owner or the master. OnCreate needs the view on the object first, then hands over to
 * the other Bind methods for the remaining calls. Report goes the other way, carrying the ship's
 * events to the scoring object's view.
 */
#include "online_ship/OnlineShip.h"

#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Slider.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"

#include <memory>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* SCORE_MANAGER = "ScoreManager";
// The scoring's event numbers the ship reports with.
constexpr int EVENT_REPAIR = 7;
// Upper end of the inclusive range that Report sends to every client: events 7, 8, 9 and 10.
constexpr int EVENT_CHOIRS_END = 10;
constexpr int SHIP_LAYER = 20;
// Must stay above 1, since the spacing of the points divides by this count minus one.
constexpr int CANNON_POINTS_PER_SIDE = 6;

} // namespace

net::NetworkView* OnlineShip::View() const
{
    return GetComponent<net::NetworkView>();
}

bool OnlineShip::FromMaster(const net::RpcInfo& info) const
{
    return info.sender.isMaster;
}

bool OnlineShip::FromOwner(const net::RpcInfo& info) const
{
    const net::NetworkView* view = View();
    return view && info.sender.actorNumber == view->OwnerActor();
}

// Empty while the view is unbound (id 0) or the owner cannot be found, so callers must treat an
// empty result as not known yet.
std::string OnlineShip::NetWorkId() const
{
    const net::NetworkView* view = View();
    const net::Client* client = net::Client::Of(Instance());
    if (!view || !client || view->ViewId() == 0)
        return {};
    if (view->IsMine())
        return client->LocalPlayer().userId;
    // The id received through DefineUserID wins over the client's player list, so the ship keeps
    // its identity even when FindPlayer no longer knows the owner.
    if (!definedId_.empty())
        return definedId_;
    const auto owner = client->FindPlayer(view->OwnerActor());
    return owner ? owner->userId : std::string();
}

std::string OnlineShip::MyName() const
{
    const net::NetworkView* view = View();
    const net::Client* client = net::Client::Of(Instance());
    if (!view || !client || view->ViewId() == 0)
        return {};
    if (view->IsMine())
        return client->LocalPlayer().nickName;
    const auto owner = client->FindPlayer(view->OwnerActor());
    return owner ? owner->nickName : std::string();
}

// An unbound view (id 0) counts as not mine, which keeps owner-only steps from running before the
// ship has its network id.
bool OnlineShip::IsMine() const
{
    const net::NetworkView* view = View();
    return view && view->ViewId() != 0 && view->IsMine();
}

// The view must be on the object before this runs, as in the template; otherwise no call is bound
// and the placeholder setup in BindCalls is skipped too. BindCalls relies on this check, because
// it uses the view without testing it again.
void OnlineShip::OnCreate()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    view->On<>(
        "Revive",
        [this](const net::RpcInfo& info)
        {
            if (FromOwner(info) || FromMaster(info))
                Revive();
        },
        this);
    view->On<std::string>(
        "DieProcess",
        [this](const net::RpcInfo& info, std::string how)
        {
            // A second call for the same death (a repeated broadcast) must not sink it twice.
            if (FromMaster(info) && !IsDead)
                DieProcess(how);
        },
        this);
    view->On<std::string, int>(
        "ReloadShip",
        [this](const net::RpcInfo& info, std::string globalId, int team)
        {
            // The master's spawn, or the owner answering a late joiner's request.
            if (!FromMaster(info) && !FromOwner(info))
                return;
            heard.push_back("ReloadShip:" + std::to_string(team));
            auto* health = GetComponent<HealthController>();
            if (!health)
                return;
            health->CurrentTeamNumber = team;
            // The local player's own copy sails the ship it chose; others build it from the id.
            const auto& current = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
            // A local ship with no chosen definition falls through to the id, like a remote copy.
            // An id that yields no definition leaves the old one in place, while the team is still
            // set and the armour emptied.
            if (IsMine() && current)
            {
                upgradableShipDefinition = current;
                health->reloadShip(*current);
                cannonNumber = current->CannonNumber();
                // A new ship comes with both sides loaded.
                if (auto* cannons = GetComponent<PlayerCannonsManager>())
                {
                    // The cooldown belongs to the class, not to one ship, so it is set on the
                    // local player's path alone. It has to be set before the next statement reads
                    // it back for both sides.
                    PlayerCannonsManager::SetGenericCoolDownForShoooting(current->ReloadSpeed());
                    cannons->leftCanonsCooldown = cannons->rightCanonsCooldown =
                        PlayerCannonsManager::GenericCoolDownForShoooting();
                }
            }
            else if (auto def = UpgradableShipDefinition::FromGlobalId(globalId))
            {
                upgradableShipDefinition = def;
                health->reloadShip(*def);
            }
            // The master's record starts a new ship without armour; every copy starts the same,
            // so the bars agree before the first broadcast and no copy shows armour it lacks.
            health->Armor = 0;
            if (engine::Slider* bar = health->ArmorSlider.Get())
                bar->SetValueWithoutNotify(0.0f);
        },
        this);
    BindTreasureCalls();
    BindCalls();
    BindWeaponCalls();
}

// Current and maximum values are set together, so hull and armour start full. Speed, turning and
// mass are applied even when the ship has no health controller.
void OnlineShip::loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius)
{
    if (auto* health = GetComponent<HealthController>())
    {
        health->Health = health->MaxHealth = maxHealth;
        health->Armor = health->MaxArmor = maxShield;
    }
    currentSpeed = speed;
    rotateSpeed = static_cast<float>(turningRadius);
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetMass(mass);
}

// The scoring object is looked up by name for each report. Without it, or without a view on it,
// the event is dropped silently.
void OnlineShip::Report(int event, int value)
{
    engine::GameObject* manager = GetScene().Find(SCORE_MANAGER);
    auto* view = manager ? manager->GetComponent<net::NetworkView>() : nullptr;
    if (!view)
        return;
    const std::string id = NetWorkId();
    // Event 7 or 10 goes to every client, 6 or 11 to the master alone.
    const bool power = event >= EVENT_REPAIR && event <= EVENT_CHOIRS_END;
    view->Rpc("CallEvent", power ? net::Target::All : net::Target::MasterClient, id, event, id, value);
}

void OnlineShip::EnableInputs()
{
    DisableInputs = false;
}

void OnlineShip::DisableInputsNow()
{
    DisableInputs = true;
}

// The guard makes a repeated call do nothing. It tests the ship's template alone, so the bullet,
// mortar, effect, treasure and death templates count as registered together with it.
void RegisterOnlineShipTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(OnlineShip::TEMPLATE))
        return;
    resources.RegisterTemplate(
        OnlineShip::TEMPLATE,
        [](engine::GameObject& root)
        {
            root.SetTag(OnlineShip::TAG_PLAYER);
            root.SetLayer(engine::layer::Player);
            // Shares the owner's pose with the remote copies, which OnStart makes kinematic so
            // that they follow it.
            root.AddComponent<net::NetworkView>().syncTransform = true;
            auto& hull = root.AddComponent<engine::ShapeRenderer>();
            hull.points = {{0.0f, 2.2f}, {0.9f, 0.4f}, {0.8f, -1.8f}, {-0.8f, -1.8f}, {-0.9f, 0.4f}};
            hull.color = engine::Color::Rgba8(120, 80, 45);
            hull.outlineColor = engine::Color::Rgba8(40, 25, 10);
            hull.outlineWidth = 2.0f;
            hull.sortingLayer = SHIP_LAYER;
            // The child's name is a contract: ReloadSpriteShip and SetHullShown find the sail by
            // it.
            engine::GameObject& sail = root.GetScene().CreateObject("Sail", &root);
            auto& cloth = sail.AddComponent<engine::ShapeRenderer>();
            cloth.points = {{-1.3f, 0.2f}, {1.3f, 0.2f}, {1.1f, -0.6f}, {-1.1f, -0.6f}};
            cloth.color = engine::Color::Rgba8(235, 230, 215);
            cloth.sortingLayer = SHIP_LAYER + 1;
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.SetGravityScale(0.0f);
            body.SetLinearDrag(0.0f);
            root.AddComponent<engine::CircleCollider2D>(1.2f);
            // Broadside points along each side, bow to stern.
            for (int i = 0; i < CANNON_POINTS_PER_SIDE; ++i)
                for (const bool left : {true, false})
                {
                    engine::GameObject& point =
                        root.GetScene().CreateObject((left ? "CannonLeft" : "CannonRight") + std::to_string(i), &root);
                    // With six points, y runs from 1.2 at i = 0 through 0.72 at i = 1 to -1.2 at i
                    // = 5, in steps of 0.48.
                    point.GetTransform().SetLocalPosition(
                        {left ? -1.3f : 1.3f, 1.2f - 2.4f * static_cast<float>(i) / (CANNON_POINTS_PER_SIDE - 1)});
                }
            AddShipEffectParts(root);
            auto& ship = root.AddComponent<OnlineShip>();
            ship.cliffHit = OnlineShip::CLIFF_HIT_TEMPLATE;
            ship.fullInventory = OnlineShip::FULL_INVENTORY_TEMPLATE;
            ship.hidingSpotPointerTemplate = OnlineShip::POINTER_TEMPLATE;
            root.AddComponent<HealthController>();
            SetOnlineShotTemplates(root.AddComponent<PlayerCannonsManager>());
            AddDoubleCannonPoints(root);
        });
    RegisterOnlineBulletTemplate(instance);
    RegisterMortarTemplates(instance);
    RegisterOnlineShipEffectTemplates(instance);
    RegisterOnlineShipTreasureTemplates(instance);
    resources.RegisterTemplate(OnlineShip::DEATH_FX_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetTag(OnlineShip::TAG_DEATH_FX);
                                   root.AddComponent<net::NetworkView>();
                                   auto& smoke = root.AddComponent<engine::ShapeRenderer>();
                                   smoke.points = {{-1.5f, -1.0f}, {0.0f, 1.8f}, {1.5f, -1.0f}};
                                   smoke.color = engine::Color::Rgba8(70, 70, 70, 200);
                                   smoke.sortingLayer = SHIP_LAYER + 3;
                               });
    engine::Log::Info(TAG, "online ship template registered");
}

OnlineShip* OnlineShip::WithId(engine::Scene& scene, const std::string& id)
{
    // An unbound ship also reports an empty id, so without this check an empty search would match
    // it by accident.
    if (id.empty())
        return nullptr;
    for (engine::GameObject* o : scene.FindAllWithTag(TAG_PLAYER))
        if (auto* ship = o->GetComponent<OnlineShip>(); ship && ship->NetWorkId() == id)
            return ship;
    return nullptr;
}

} // namespace game

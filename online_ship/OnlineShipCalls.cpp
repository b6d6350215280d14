/*
 * Ties a ship's copies on the clients together through network calls. BindCalls gives a new copy
 * placeholder values, its floating plate and call handlers. OnStart then splits by ownership: the
 * owner's copy takes the input and announces its user id and actor number, while a remote copy
 * turns kinematic and asks for the hull, which the owner answers with ReloadShip. Sounds go from
 * SendSound over the network to HearSound on the ship's copies. OnUpdate runs the contact,
 * treasure and steering steps and keeps the plate coloured and next to the ship.
 */
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Random.h"
#include "input/InputManagerListener.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/PlayerCanvasView.h"
#include "solo/names/SoloSceneNames.h"

#include <array>
#include <string_view>

// Identity on the network, the skin exchange, the sound calls, the floating canvas, and the
// ship's return after a death.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr std::size_t MIN_USER_ID_LENGTH = 11;
constexpr float CANVAS_OFFSET = 4.0f;
// The type SendSound sends, and also the highest type HearSound accepts.
constexpr int HIT_AUDIO = 3;
constexpr float CHAINED_SLOW_DIVISOR = -10.0f;
constexpr float CHAINED_SLOW_SECONDS = 5.0f;

} // namespace

// Runs from OnCreate, which has already checked that the view exists. The placeholder hull and
// armour stand until a ReloadShip call brings the real ship.
void OnlineShip::BindCalls()
{
    net::NetworkView* view = View();
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity({});
    if (auto* health = GetComponent<HealthController>())
    {
        health->isPlayer = true;
        health->Health = health->MaxHealth = PLACEHOLDER_HEALTH;
        health->Armor = health->MaxArmor = PLACEHOLDER_ARMOR;
        health->fireParticle = FIRE_TEMPLATE;
    }
    sounds = OnlineShipSounds::Generate();
    RegisterPlayerCanvasTemplate(Instance());
    engine::GameObject* canvas = GetScene().Instantiate(PlayerCanvasView::TEMPLATE,
                                                        GetTransform().Position() - engine::Vec2{0.0f, CANVAS_OFFSET});
    // The handle is kept because the ship looks after the plate itself: OnUpdate moves it,
    // SetHullShown hides it and OnDestroy removes it.
    playerCanvas = canvas;
    // The plate's bars follow this ship's hull and armour on every copy.
    if (auto* health = GetComponent<HealthController>())
        health->SetPlayerCanvans(canvas);

    view->On<std::string, int, int>(
        "DefineUserID",
        [this](const net::RpcInfo& info, std::string id, int viewId, int team)
        {
            const net::NetworkView* v = View();
            // The ship's own copy already knows its id, so it ignores the call. A remote copy
            // takes the id only from its owner, for this very view, and with at least 11
            // characters.
            if (IsMine() || !FromOwner(info) || !v || viewId != v->ViewId() || id.size() < MIN_USER_ID_LENGTH)
                return;
            definedId_ = id;
            NameObjects();
            if (auto* health = GetComponent<HealthController>())
                health->CurrentTeamNumber = team;
        },
        this);
    view->On<std::string, int>(
        "DefineActorNumber",
        [this](const net::RpcInfo& info, std::string id, int actor)
        {
            // The id must match what this copy holds, which is why OnStart sends DefineUserID
            // before DefineActorNumber.
            if (FromOwner(info) && id == NetWorkId())
                definedActor_ = actor;
        },
        this);
    view->On<int>(
        "AskReloadSkin",
        [this](const net::RpcInfo&, int viewId)
        {
            const net::NetworkView* v = View();
            if (!IsMine() || !v || viewId != v->ViewId())
                return;
            const auto& ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
            auto* health = GetComponent<HealthController>();
            // The answer goes to all copies, so the owner's own ReloadShip handler runs as well as
            // the asker's. Nothing is sent while no ship is chosen.
            if (ship && health)
                View()->Rpc("ReloadShip", net::Target::All, ship->GetUniqueGlobalId(), health->CurrentTeamNumber);
        },
        this);
    view->On<std::string>(
        "ReloadSpriteShip",
        [this](const net::RpcInfo& info, std::string sprite)
        {
            if (!FromOwner(info) || (sprite != "StopSprite" && sprite != "SailSprite"))
                return;
            // Remembered even while the ship is dead and the sail stays down, so that SetHullShown
            // can restore the right look when the ship is shown again.
            shownSprite = sprite;
            if (engine::GameObject* sail = GetObject().FindChild("Sail"))
                sail->SetActive(sprite == "SailSprite" && !IsDead);
        },
        this);
    for (const char* call : {"PlayOneShot", "StopOneShot"})
    {
        const bool play = std::string_view(call) == "PlayOneShot";
        view->On<std::string, int, std::string>(
            call,
            [this, play](const net::RpcInfo& info, std::string id, int type, std::string clip)
            {
                if (FromOwner(info))
                    HearSound(id, type, clip, play);
            },
            this);
    }
    view->On<std::string>(
        "TreatChainedBullet",
        [this](const net::RpcInfo& info, std::string id)
        {
            // Only the struck ship's own client slows it, each chained ball once more.
            const net::Client* client = net::Client::Of(Instance());
            if (!FromOwner(info) || !client || id != client->LocalPlayer().userId || id != NetWorkId())
                return;
            // The divisor is negative, so the entry is a slow-down: a ShipSpeed of 20 adds -2 for
            // 5 seconds. A second hit appends another entry rather than extending the first.
            if (auto* health = GetComponent<HealthController>())
                health->deltaSpeedList.push_back({health->ShipSpeed / CHAINED_SLOW_DIVISOR, CHAINED_SLOW_SECONDS});
        },
        this);
    view->On<>(
        "PlayerHit",
        [this](const net::RpcInfo& info)
        {
            if (!FromOwner(info))
                return;
            heard.push_back("PlayerHit");
            PlayHitEffect();
            // One hit sound per hit on every client, sent once by the owner.
            if (IsMine())
                SendSound("PlayOneShot", "playerHit");
        },
        this);
    view->On<std::string, bool>(
        "PlayerFXDisplay",
        [this](const net::RpcInfo& info, std::string fxName, bool play)
        {
            if (const net::NetworkView* v = View(); v && HealthController::IsFromOwnerOrMaster(*v, info))
                PlayerFXDisplay(fxName, play);
        },
        this);
    view->On<>(
        "MegalodonDeath",
        [this](const net::RpcInfo& info)
        {
            // Staged by the master, on the word of the client whose ship was taken.
            const net::Client* client = net::Client::Of(Instance());
            if (FromOwner(info) && client && client->IsMasterClient())
                MegalodonKill();
        },
        this);
    view->On<>(
        "ShipForMonsterDeath", [this](const net::RpcInfo&) { heard.push_back("ShipForMonsterDeath"); }, this);
}

// A positive number from DefineActorNumber wins; until it arrives the view's owner is used, and 0
// is returned without a view.
int OnlineShip::ActorNumber() const
{
    if (definedActor_ > 0)
        return definedActor_;
    const net::NetworkView* view = View();
    return view ? view->OwnerActor() : 0;
}

// Runs in OnStart and again when DefineUserID brings the id, since an empty id leaves the names as
// they are. A player Gull with id user1234567 gives the ship the name Gull_user1234567 and the
// plate PlayerCanvas_user1234567.
void OnlineShip::NameObjects()
{
    const std::string id = NetWorkId();
    if (id.empty())
        return;
    GetObject().SetName(MyName() + "_" + id);
    if (engine::GameObject* canvas = playerCanvas.Get())
    {
        canvas->SetName(CANVAS_PREFIX + id);
        if (engine::GameObject* label = canvas->FindChild("PlayerName"))
            if (auto* text = label->GetComponent<engine::TextRenderer>())
                text->text = MyName();
    }
}

void OnlineShip::OnStart()
{
    NameObjects();
    FirstFrameEffects();
    net::NetworkView* view = View();
    net::Client* client = net::Client::Of(Instance());
    if (!view || view->ViewId() == 0)
        return;
    if (IsMine())
    {
        InputManagerListener::Of(Instance()).SetCurrentInputListener(this);
        // An existing steering point is reused, so a ship created later in the same scene does not
        // add a second one.
        if (engine::GameObject* t = GetScene().Find(named::solo_scene::MOUSE_TARGET))
            target = t;
        else
            target = &GetScene().CreateObject(named::solo_scene::MOUSE_TARGET);
        // The configured value replaces the class default of 3, and timeBeforeMove has to be set
        // after it to start at the same value.
        deltaAnchor = static_cast<float>(GameConfigurationManager::Of(Instance()).deltaAnchor);
        timeBeforeMove = deltaAnchor;
        isAnchorOn = false;
        const int team = GetComponent<HealthController>() ? GetComponent<HealthController>()->CurrentTeamNumber : 1;
        view->Rpc("DefineUserID", net::Target::OthersBuffered, NetWorkId(), view->ViewId(), team);
        if (client)
            view->Rpc("DefineActorNumber", net::Target::OthersBuffered, NetWorkId(), client->LocalPlayer().actorNumber);
        // Sets the first course dead ahead: from (3, 4) with up (0, 1) the point is (3, 14), so
        // the ship does not start by turning toward an old steering point.
        SteerToward(GetTransform().Position() + GetTransform().Up() * 10.0f);
    }
    else
    {
        // Remote copies follow the owner's pose; physics must not push them about.
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetBodyType(engine::BodyType::Kinematic);
        view->Rpc("AskReloadSkin", net::Target::All, view->ViewId());
    }
}

// Contacts are stepped on every copy, treasure on the owner's, and OwnerStep there too while
// actions are available. Treasure is thus handled even when OwnerStep is skipped.
void OnlineShip::OnUpdate(float dt)
{
    ContactsStep();
    if (IsMine())
        TreasureStep();
    if (IsMine() && IsAnyButtonActionAvailable())
        OwnerStep(dt);
    // Teams arrive with the definitions and the stats broadcasts: the plates follow. A change of
    // the local player's own team recolours every ship it sees.
    if (const auto* health = GetComponent<HealthController>(); health && health->CurrentTeamNumber != colouredTeam_)
    {
        // The field starts at -1, so a first team of 0 or more colours the plate. Storing the team
        // here means the work is done once per change, not each frame.
        colouredTeam_ = health->CurrentTeamNumber;
        if (IsMine())
        {
            for (engine::GameObject* o : GetScene().FindAllWithTag(TAG_PLAYER))
                if (auto* ship = o->GetComponent<OnlineShip>())
                    ship->ColourPlate();
        }
        else
            ColourPlate();
    }
    if (engine::GameObject* canvas = playerCanvas.Get())
        canvas->GetTransform().SetPosition(GetTransform().Position() - engine::Vec2{0.0f, CANVAS_OFFSET});
}

void OnlineShip::OnDestroy(engine::DestroyReason)
{
    if (engine::GameObject* canvas = playerCanvas.Get())
        if (!canvas->IsDestroyed())
            GetScene().Destroy(*canvas);
}

void OnlineShip::SetHullShown(bool shown)
{
    for (auto* r : GetObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        r->SetEnabled(shown);
    // Showing the ship does not raise the sail by itself: with StopSprite it stays hidden.
    if (engine::GameObject* sail = GetObject().FindChild("Sail"))
        sail->SetActive(shown && shownSprite == "SailSprite");
    // Hiding also switches off the colliders on the ship's own object, so a hidden hull blocks
    // nothing.
    for (auto* c : GetObject().GetComponents<engine::Collider>())
        c->SetEnabled(shown);
    if (engine::GameObject* canvas = playerCanvas.Get())
        canvas->SetActive(shown);
}

void OnlineShip::SendSound(const char* call, const std::string& clip)
{
    if (net::NetworkView* view = View())
        view->Rpc(call, net::Target::All, NetWorkId(), HIT_AUDIO, clip);
}

// Drops calls for another ship's id, types outside 0 to 3 and clip names that yield no clip.
// Accepted calls are noted in heard even when no sound service exists.
void OnlineShip::HearSound(const std::string& id, int audioType, const std::string& clipName, bool play)
{
    if (id != NetWorkId() || audioType < 0 || audioType > HIT_AUDIO)
        return;
    const engine::AudioClipPtr clip =
        play ? sounds.ForPlay(clipName, Instance().GetRandom()) : sounds.ForStop(clipName);
    if (!clip)
        return;
    heard.push_back(std::string(play ? "PlayOneShot:" : "StopOneShot:") + clipName);
    SoundPlayerManager* service = SoundService();
    // Whether a sound loops is read from its name, case-sensitively, so a looping clip must have
    // Loop in it to take the shared source.
    const bool loop = clipName.find("Loop") != std::string::npos;
    if (!loop)
    {
        // Heard at this client's copy of the ship: the distance from this client's own ship
        // sets the volume and the pan.
        if (!service)
            return;
        if (play)
            service->PlayOneShot(static_cast<SoundPlayerManager::AudioType>(audioType), clip, GetObject());
        else
            service->FindSourceAndStop(GetObject(), clip);
        return;
    }
    engine::Log::Warning(TAG, "Loop");
    if (play)
    {
        loopingClip = clipName;
        if (service)
            service->Play(clip, GetObject());
        return;
    }
    // Every ship shares the one loop source: it is stopped only while it still plays this ship's
    // loop, so the end of one ship's anchor manoeuvre does not cut another ship's repair.
    if (loopingClip != clipName)
        return;
    // Cleared first, so this ship has no loop any more even if another ship's clip now holds the
    // shared source. The comparison below then leaves that other clip running.
    loopingClip.clear();
    engine::GameObject* holder = GetScene().Find(SoundPlayerManager::PLAYER_SOURCE_NAME);
    auto* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
    if (service && source && source->clip == clip)
        service->StopLoop(&GetObject());
}

// Looked up by name at each call; null means there is no sound service, and callers must check for
// it.
SoundPlayerManager* OnlineShip::SoundService() const
{
    engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    return hub ? hub->GetComponent<SoundPlayerManager>() : nullptr;
}

} // namespace game

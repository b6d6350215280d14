/*
 * Builds several complete games in one process and moves them forward together over one in-process
 * hub. AddPeer gives each game its own seed, save record and room client, and Round steps them all
 * before the hub passes their messages on. Every wait goes through Round, so game time moves just
 * as far as a test asks. A match is set up in order, StartMatch and then SpawnAll, and both return
 * false when a wait runs out, which callers must check.
 */
#include "tests/online/OnlineFixture.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "online/GameManager.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "scenes/GameScenes.h"

namespace online_tests
{

// May be null, as scenes without the menu manager have none.
game::OnlineMenuManager* OnlineFixture::Peer::Menu() const
{
    engine::GameObject* o = Find(game::online::MENU_MANAGER);
    return o ? o->GetComponent<game::OnlineMenuManager>() : nullptr;
}

std::string OnlineFixture::Peer::TextOf(const std::string& name) const
{
    engine::GameObject* o = Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
}

// Dereferences without a test, so call it just while the peer is in a scene with an active
// GameManager. Sm has the same condition.
game::GameManager& OnlineFixture::Peer::Gm() const
{
    return *Find(game::GameManager::OBJECT_NAME)->GetComponent<game::GameManager>();
}

game::ScoreManager& OnlineFixture::Peer::Sm() const
{
    return *Find(game::ScoreManager::OBJECT_NAME)->GetComponent<game::ScoreManager>();
}

// Built anew from the scene at each call. The pointers are good until a ship is destroyed, so do
// not keep them across rounds in which one may go.
std::vector<game::OnlineShip*> OnlineFixture::Peer::Ships() const
{
    std::vector<game::OnlineShip*> out;
    for (engine::GameObject* o : GetScene().FindAllWithTag(game::OnlineShip::TAG_PLAYER))
        if (auto* ship = o->GetComponent<game::OnlineShip>())
            out.push_back(ship);
    return out;
}

game::OnlineShip* OnlineFixture::Peer::ShipOf(const std::string& id) const
{
    for (game::OnlineShip* s : Ships())
        if (s->NetWorkId() == id)
            return s;
    return nullptr;
}

// Members must not be empty: the first becomes the room's creator and master.
bool OnlineFixture::StartMatch(const std::vector<Peer*>& members, const net::Properties& props, int maxPlayers,
                               const std::string& room)
{
    for (Peer* p : members)
    {
        net::ConnectSettings settings;
        settings.fixedRegion = "eu";
        settings.nickName = p->name;
        // A peer that is already connected is left as it is, so members may have been connected
        // earlier.
        if (!p->Net().IsConnected() && !p->Net().ConnectUsingSettings(settings))
            return false;
    }
    if (!RoundsUntil(
            [&]
            {
                for (Peer* p : members)
                    if (!p->Net().IsConnectedAndReady())
                        return false;
                return true;
            }))
        return false;
    Peer& master = *members.front();
    net::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.customProperties = props;
    if (!master.Net().CreateRoom(room, options) || !RoundsUntil([&] { return master.Net().InRoom(); }))
        return false;
    // The level is opened before the others join. They load no scene themselves and are just
    // waited for, since a client follows the room's level.
    master.Net().LoadLevel(game::online::MATCH_SCENE);
    if (!RoundsUntil([&] { return master.SceneName() == game::online::MATCH_SCENE; }))
        return false;
    // One at a time, each waited for, so the order of joining is the order of the list. Tests of a
    // hand-over count on the second member being next.
    for (std::size_t i = 1; i < members.size(); ++i)
    {
        Peer& p = *members[i];
        p.Net().JoinRoom(room);
        if (!RoundsUntil([&] { return p.Net().InRoom() && p.SceneName() == game::online::MATCH_SCENE; }))
            return false;
    }
    Round(2);
    return true;
}

bool OnlineFixture::SpawnAll(const std::vector<Peer*>& members)
{
    // All are made ready before the wait begins. Each client must then show one ship for each
    // member, so eight members mean 64 copies, within 900 rounds or 15 seconds.
    for (Peer* p : members)
        p->Gm().PlayerReady();
    return RoundsUntil(
        [&]
        {
            for (Peer* p : members)
                if (!p->Gm().localPlayer || p->Ships().size() != members.size())
                    return false;
            return true;
        },
        900);
}

void OnlineFixture::SetUp()
{
    HeadlessFixture::SetUp();
    hub = std::make_unique<net::InProcessHub>(hubDef);
}

void OnlineFixture::TearDown()
{
    // The runner refers to its game and so goes first. The games, with their clients, go before
    // the hub that made their transports.
    for (auto& p : peers)
    {
        p->runner.reset();
        p->game.reset();
    }
    peers.clear();
    hub.reset();
    HeadlessFixture::TearDown();
}

OnlineFixture::Peer& OnlineFixture::AddPeer(const std::string& name, const std::string& savedRegion)
{
    auto p = std::make_unique<Peer>();
    p->name = name;
    // Each peer's seed lies 7919 past the last one's, so the games do not draw the same random
    // numbers.
    p->game = MakeInstance(seed + peers.size() * 7919, name);
    p->runner = std::make_unique<engine::HeadlessRunner>(*p->game);
    engine::GameInstance& g = *p->game;
    engine::GameInstance::Scope scope(g);
    game::RegisterGameScenes(g);
    // An empty scene takes the main menu's place just when the real scenes did not bring one.
    if (!g.Scenes().Has(game::online::MAIN_MENU_SCENE))
        g.Scenes().Register(game::online::MAIN_MENU_SCENE, 2, [](engine::Scene&) {});
    g.Scenes().Register("Boot", 99, [](engine::Scene&) {});
    game::InputManagerListener::InstallConfigurationHooks(g);
    game::SaveDataManager& saves = game::SaveDataManager::Of(g);
    saves.InitializeSaveDatas();
    game::SaveData& save = saves.LoadDatas();
    save.data_CaptName = name;
    if (!savedRegion.empty())
        save.data_CurrentRegion = savedRegion;
    (void)saves.SaveData(save);
    // Comes after the save is written, so the configuration loads with this captain's name and
    // region on record.
    game::GameConfigurationManager::Of(g).loadConfiguration();
    net::Client::Install(g, hub->MakeTransport()).SetNickName(name);
    g.Scenes().LoadNow("Boot");
    peers.push_back(std::move(p));
    // The peer lives on the heap, so this reference stays good while the vector grows.
    return *peers.back();
}

void OnlineFixture::Round(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The hub is pumped once all have stepped, so what a peer sends in a round is passed on
        // after the whole round.
        for (auto& p : peers)
            p->runner->Step();
        if (hub)
            hub->Pump();
    }
}

bool OnlineFixture::OpenLobby(Peer& p)
{
    p.game->Scenes().LoadScene(game::online::LOBBY_SCENE);
    return RoundsUntil([&] { return p.SceneName() == game::online::LOBBY_SCENE && p.Net().InLobby(); });
}

bool OnlineFixture::CreateFromOptions(Peer& p, const std::string& room)
{
    game::OnlineMenuManager* menu = p.Menu();
    if (!menu)
        return false;
    // The options screen is opened before the name is filled in. The peer must be in a scene with
    // the menu, or the result is false.
    menu->CreateRoomOptions();
    menu->createRoomInput->SetTextWithoutNotify(room);
    menu->CreateRoom();
    return RoundsUntil([&] { return p.SceneName() == game::online::MATCH_SCENE && p.Net().InRoom(); });
}

} // namespace online_tests

#include "tests/online/OnlineFixture.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "input/InputManagerListener.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"
#include "scenes/GameScenes.h"

namespace online_tests
{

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

void OnlineFixture::SetUp()
{
    HeadlessFixture::SetUp();
    hub = std::make_unique<net::InProcessHub>(hubDef);
}

void OnlineFixture::TearDown()
{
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
    p->game = MakeInstance(seed + peers.size() * 7919, name);
    p->runner = std::make_unique<engine::HeadlessRunner>(*p->game);
    engine::GameInstance& g = *p->game;
    engine::GameInstance::Scope scope(g);
    game::RegisterGameScenes(g);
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
    game::GameConfigurationManager::Of(g).loadConfiguration();
    net::Client::Install(g, hub->MakeTransport());
    g.Scenes().LoadNow("Boot");
    peers.push_back(std::move(p));
    return *peers.back();
}

void OnlineFixture::Round(int count)
{
    for (int i = 0; i < count; ++i)
    {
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
    menu->CreateRoomOptions();
    menu->createRoomInput->SetTextWithoutNotify(room);
    menu->CreateRoom();
    return RoundsUntil([&] { return p.SceneName() == game::online::MATCH_SCENE && p.Net().InRoom(); });
}

} // namespace online_tests

#include "scenes/OnlineMapScene.h"

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "net/Client.h"
#include "online/OnlineNames.h"
#include "scenes/OnlineUiKit.h"

#include <string>

namespace game
{
namespace
{

using engine::GameObject;
namespace ui = online_ui;

// Until the match runs here: who is in the room, and the way back to the lobby.
class RoomMembersView final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        const net::Client* client = net::Client::Of(Instance());
        engine::Text* text = list.Get();
        if (!client || !text)
            return;
        std::string lines = client->RoomName() + "\n";
        for (const net::Player& p : client->Players())
            lines += "\n" + p.nickName + (p.isMaster ? "  *" : "");
        text->text = lines;
        if (!client->InRoom() && !left_)
        {
            left_ = true;
            Instance().Scenes().LoadScene(online::LOBBY_SCENE);
        }
    }
    void Leave()
    {
        if (net::Client* client = net::Client::Of(Instance()))
            (void)client->LeaveRoom();
    }
    engine::Handle<engine::Text> list;

private:
    bool left_ = false;
};

} // namespace

void BuildOnlineMapScene(engine::Scene& scene)
{
    scene.BeginBatch();
    GameObject& canvas = ui::Canvas(scene, "CanvasHUDOnline");
    ui::Group(scene, "Background", canvas).AddComponent<engine::Image>().color = engine::Color::Rgba8(20, 70, 110);
    GameObject& manager = scene.CreateObject("GameManager");
    auto& view = manager.AddComponent<RoomMembersView>();
    view.list = &ui::Label(scene, "Players", canvas, {0.5f, 0.5f}, {0, 60}, {600, 400}, "", 26.0f);
    engine::Handle<RoomMembersView> h(&view);
    ui::Button(scene, "leaveBtn", canvas, {0.5f, 0.0f}, {0, 80}, {300, 56}, ui::Tr(scene, "Multi.Leave"),
               [h]
               {
                   if (RoomMembersView* v = h.Get())
                       v->Leave();
               });
    scene.EndBatch();
}

void RegisterOnlineMapScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(online::MATCH_SCENE, buildIndex, BuildOnlineMapScene);
}

} // namespace game

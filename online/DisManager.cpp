/*
 * Counts down while the device has no internet and leaves the match when the count runs out.
 * OnUpdate refills timerDeco whenever the internet is reachable; otherwise it subtracts the frame
 * time and shows the warning. At zero it disconnects the client, loads the disconnected scene and
 * removes itself.
 */
#include "online/DisManager.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "online/OnlineNames.h"

#include <cstdio>

namespace game
{

void DisManager::OnCreate()
{
    // A second watchdog in the same scene would count the same outage twice.
    for (DisManager* other : GetScene().FindObjectsOfType<DisManager>(true))
        if (other != this)
        {
            GetScene().Destroy(*this);
            return;
        }
    if (engine::GameObject* ui = DisUi.Get())
        ui->SetActive(false);
}

void DisManager::OnUpdate(float dt)
{
    if (fired_)
        return;
    if (Instance().Service<engine::Application>().InternetReachable())
    {
        // Short outages do not add up over a whole session.
        timerDeco = GRACE_SECONDS;
        if (engine::GameObject* ui = DisUi.Get())
            ui->SetActive(false);
        return;
    }
    timerDeco -= dt;
    if (engine::GameObject* ui = DisUi.Get())
        ui->SetActive(true);
    if (engine::Text* t = StatusText.Get())
    {
        char buffer[16];
        // Rounds to whole seconds, 2.6 to "3" and 0.4 to "0"; the clamp keeps a last step just
        // below zero from printing as "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", timerDeco > 0.0f ? timerDeco : 0.0f);
        t->text = Instance().Service<engine::Localisation>().Text("Multi.ConnectionLost") + buffer;
    }
    if (timerDeco > 0.0f)
        return;
    // Set before the rest so that the shutdown runs once, even if OnUpdate is called again before
    // the component is gone.
    fired_ = true;
    if (net::Client* client = net::Client::Of(Instance()))
        client->Disconnect();
    Instance().Scenes().LoadScene(online::DISCONNECTED_SCENE);
    GetScene().Destroy(*this);
}

} // namespace game

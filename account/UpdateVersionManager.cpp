#include "account/UpdateVersionManager.h"

#include "account/AccountScenes.h"
#include "account/ApplicationVersion.h"
#include "account/GuestIdentity.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"

namespace game
{
namespace
{
constexpr const char* LOG_HEADER = "[SaveData  Header]  ";
constexpr const char* OBSOLETE_TEXT_KEY = "Version.Obsolete";

std::string Replace(std::string text, std::string_view mark, std::string_view value)
{
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}
} // namespace

void UpdateVersionManager::OnStart()
{
    isRunningInbackground = true;
    if (engine::GameObject* text = GetScene().Find(UPDATE_TEXT))
        updateText = text->GetComponent<engine::Text>();
    updatePanel = GetScene().Find(UPDATE_PANEL);
    ReplaceText();
    LoadGameSettingApplicationDefinition();
}

void UpdateVersionManager::LoadGameSettingApplicationDefinition()
{
    const std::string url = VersionRequestUrl(Instance(), false);
    engine::Log::Info("version", LOG_HEADER + MaskRequestForLog(url));
    StartRoutine(DownLoad(url));
}

void UpdateVersionManager::OnUpdate(float)
{
    if (!requestReponseTreated || !statusRequest)
        return;
    requestReponseTreated = false;
    bddVersion = StringValue;
    ReplaceText();
}

void UpdateVersionManager::ReplaceText()
{
    engine::Text* text = updateText.Get();
    if (!text)
        return;
    std::string shown = Instance().Service<engine::Localisation>().Text(OBSOLETE_TEXT_KEY);
    shown = Replace(shown, "#version#", engine::Application::Version());
    std::string released = bddVersion;
    for (char& c : released)
        if (c == '|')
            c = ' ';
    text->text = Replace(shown, "#released#", released.empty() ? "-" : released);
}

void UpdateVersionManager::StartOffLineMod()
{
    (void)MakeGuestIdentity(Instance());
    LoadMainMenuScene(Instance());
}

void UpdateVersionManager::Quit()
{
    Instance().Service<engine::Application>().Quit();
}

} // namespace game

#pragma once
// The "MainMenu" scene as the game builds it, opened headless for a guest or a logged-in player,
// with a scripted backend and a stand-in for the account screens that share its canvas (in place
// of the real top bar, whose own link to the menu the account tests cover).
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "engine/core/GameInstance.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/input/Keyboard.h"
#include "menu/MenuHubServices.h"
#include "menu/MenuManager.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace menu_testing
{

constexpr const char* BACKEND = "http://backend.test/";

struct MenuOpenDef
{
    game::GameConfigurationManager::AppUserType user = game::GameConfigurationManager::AppUserType::Guest;
    game::GameConfigurationManager::AppDeviceType device = game::GameConfigurationManager::AppDeviceType::PC;
    std::string email = "captain@example.com";
    std::optional<std::string> language;
    game::SoloMode soloMode = game::SoloMode::GoldenRun;
    bool lobby = false; // registers a stand-in "OnlineLobby" scene
};

// Records what the menu asks of the account screens.
class FakeHub final : public engine::Component, public game::MenuHubServices
{
public:
    void HideMainPanels() override { calls.push_back("HideMainPanels"); }
    void OpenPlayerInfos() override { calls.push_back("OpenPlayerInfos"); }
    void OpenGoldTransactionPanel() override { calls.push_back("OpenGold"); }
    void OpenIngotTransactionPanel() override { calls.push_back("OpenIngot"); }
    void SwitchPage(std::string_view list, bool next) override
    {
        calls.push_back(std::string(list) + (next ? "+" : "-"));
    }
    game::KeyboardScript* Keyboard() override { return nullptr; }
    bool IsVirtualKeyboardOn() const override { return false; }
    void SetVirtualKeyboardOn(bool) override {}
    bool IsFriendSearchActive() const override { return false; }
    std::size_t FriendSearchLength() const override { return 0; }
    void CancelFriendSearch() override { calls.push_back("CancelFriendSearch"); }
    void CheckNameLength() override {}
    bool CloseOpenSubPanel() override { return false; }
    bool IsIngotMarkerShown(int index) const override { return index == ingotMarker; }
    void SendOfflineStatus() override { calls.push_back("Offline"); }

    std::vector<std::string> calls;
    int ingotMarker = 0;
};

class MainMenuFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "MainMenu" and runs one frame, so the opening and the first frame have run.
    void Open(MenuOpenDef def = {});
    void Answer(engine::FakeHttpAnswer answer) { http_->Queue(BACKEND, std::move(answer)); }

    game::MenuManager& Menu();
    FakeHub& Hub();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    game::SaveData& Record();
    engine::FakeHttpTransport& Http() { return *http_; }
    engine::GameObject* Find(const std::string& name);
    engine::Button* ButtonNamed(const std::string& name);
    bool Shown(const std::string& name);
    // The requests sent for one backend action.
    std::vector<engine::FakeHttpCall> CallsOf(const std::string& action) const;
    // Presses a key for one frame and releases it the next (two frames).
    void TapKey(engine::Key key);

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    std::shared_ptr<engine::FakeHttpTransport> http_;
};

} // namespace menu_testing

#pragma once
// A headless game with every scene of the game registered, a small stand-in for the main menu at
// build index 2, scripted reachability, and either a scripted HTTP transport or the stand-in
// backend on a loopback port.
#include "engine/http/FakeHttpTransport.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace game
{
class LoginController;
}

namespace testing_support
{

class AccountFixture : public HeadlessFixture
{
protected:
    void SetUp() override;

    // Scripted answers instead of the network.
    void UseFakeHttp();
    // The stand-in backend on a free port; false when it did not start.
    bool UseBackend();

    void Load(std::string_view scene);
    std::string ActiveScene();
    void PressKey(int key);
    void PressEnter();
    void Type(const std::string& path, const std::string& text);
    void Click(const std::string& path);
    game::LoginController* Login();
    // Steps until the login scene's definition chain has shown the main screen.
    bool WaitForMainScreen(int maxFrames = 1200);

    bool reachable = true;
    std::string deviceLanguage = "en";
    std::shared_ptr<engine::FakeHttpTransport> http;
    std::unique_ptr<LoopbackBackend> backend;
};

} // namespace testing_support

// The controls page in the window runner: a key rebound by key presses sent to the window, and
// the saved frame shows the new key on the row. Under Xvfb (DISPLAY set) the real X11 window is
// used; elsewhere SDL's dummy driver stands in.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowRunner.h"
#include "engine/input/InputDevices.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "input/ControlsManager.h"
#include "tests/input/ControlsPage.h"
#include "tests/support/HeadlessFixture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace
{

using engine::Key;

constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
constexpr int FRAMES = 16;
// Where the first row shows its key (screen pixels from the top left).
constexpr int KEY_LEFT = 380;
constexpr int KEY_RIGHT = 570;
constexpr int KEY_TOP = 112;
constexpr int KEY_BOTTOM = 166;

// Plays a list of actions, each at its frame, from inside the running game.
class FrameScript final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        ++frame;
        if (auto it = steps.find(frame); it != steps.end())
            it->second();
    }
    std::map<int, std::function<void()>> steps;
    int frame = 0;
};

class ControlsPageWindow : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        HeadlessFixture::SetUp();
    }

    // Runs a fresh page in a window; script gets the page and the instance's devices.
    std::optional<engine::FrameImage>
    Run(engine::GameInstance& game, const std::string& shot,
        const std::function<void(FrameScript&, testing_support::ControlsPage&, engine::InputDevices&)>& script)
    {
        engine::GameInstance::Scope scope(game);
        testing_support::ControlsPage page = testing_support::BuildControlsPage(game.GetScene());
        auto& driver = game.GetScene().CreateObject("Script").AddComponent<FrameScript>();
        engine::Handle<engine::GameObject> row(&page.rows[0]->GetObject());
        engine::InputDevices& devices = game.Service<engine::InputDevices>();
        driver.steps[2] = [&game, row]
        {
            engine::EventSystem::Current(game)->SetSelectedGameObject(row.Get()); // the row has the focus
        };
        script(driver, page, devices);
        engine::WindowRunnerDef def;
        def.width = WINDOW_WIDTH;
        def.height = WINDOW_HEIGHT;
        def.frames = FRAMES;
        def.screenshot = DataFolder() / shot;
        if (engine::WindowRunner(game, def).Run() != 0)
            return std::nullopt;
        return engine::FrameCapture::LoadPng(def.screenshot);
    }

    static bool SameKeyArea(const engine::FrameImage& a, const engine::FrameImage& b)
    {
        for (int y = KEY_TOP; y < KEY_BOTTOM; ++y)
            for (int x = KEY_LEFT; x < KEY_RIGHT; ++x)
                if (a.pixels[static_cast<std::size_t>(y * a.width + x)] !=
                    b.pixels[static_cast<std::size_t>(y * b.width + x)])
                    return false;
        return true;
    }
};

TEST_F(ControlsPageWindow, KeyReboundByKeyPressesShowsOnTheRow)
{
    std::string shownAfter;
    auto rebound = Run(Game(), "rebound.png",
                       [&](FrameScript& s, testing_support::ControlsPage& page, engine::InputDevices& devices)
                       {
                           s.steps[3] = [&devices] { devices.InjectKeyDown(Key::Enter); }; // opens the row
                           s.steps[5] = [&devices] { devices.InjectKeyUp(Key::Enter); };
                           s.steps[8] = [&devices] { devices.InjectKeyDown(Key::P); };
                           s.steps[10] = [&devices] { devices.InjectKeyUp(Key::P); };
                           engine::Handle<game::ControlsManager> row = page.rows[0];
                           s.steps[FRAMES] = [row, &shownAfter] { shownAfter = row->Text(); };
                       });
    ASSERT_TRUE(rebound.has_value());
    ASSERT_EQ(rebound->width, WINDOW_WIDTH);
    EXPECT_EQ(shownAfter, "P");

    // The same page with "P" written on the row by hand, and the untouched page showing "E".
    auto reference = MakeInstance(7, "reference");
    auto drawn = Run(*reference, "reference.png",
                     [](FrameScript& s, testing_support::ControlsPage& page, engine::InputDevices&)
                     {
                         engine::Handle<engine::Text> key = page.rows[0]->bindingText();
                         s.steps[4] = [key] { key->text = "P"; };
                     });
    auto untouched = MakeInstance(8, "untouched");
    auto original =
        Run(*untouched, "untouched.png", [](FrameScript&, testing_support::ControlsPage&, engine::InputDevices&) {});
    ASSERT_TRUE(drawn.has_value());
    ASSERT_TRUE(original.has_value());
    EXPECT_TRUE(SameKeyArea(*rebound, *drawn)) << "the row does not show P";
    EXPECT_FALSE(SameKeyArea(*rebound, *original)) << "the row still shows E";
}

} // namespace

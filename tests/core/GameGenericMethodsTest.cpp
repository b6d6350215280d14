/*
 * Checks the static button helpers in a headless scene: how a grid is wired for directional
 * navigation, which object takes the focus, and which controls are switched on or off. The fixture
 * supplies an event system, a sentinel button and numbered buttons whose four links start at the
 * sentinel. Each test calls a helper and reads the result back from the buttons or the event
 * system. The sentinel tells a link that was left alone from one that was set to null.
 */
#include "core/GameGenericMethods.h"

#include "core/GameConfigurationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using game::GameConfigurationManager;
using game::GameGenericMethods;

namespace
{

class NavigationFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        events_ = &GetScene().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        // Sits outside the panels that the tests build, so it also shows that a call on a panel
        // leaves other controls alone.
        sentinel_ = &GetScene().CreateObject("Sentinel").AddComponent<engine::Button>();
    }

    // n buttons whose four neighbours all start as the sentinel, so "kept" can be told apart.
    std::vector<engine::Button*> Grid(int n)
    {
        std::vector<engine::Button*> buttons;
        for (int i = 1; i <= n; ++i)
        {
            auto& b = GetScene().CreateObject("Button" + std::to_string(i)).AddComponent<engine::Button>();
            b.navigation.selectOnUp = sentinel_;
            b.navigation.selectOnDown = sentinel_;
            b.navigation.selectOnLeft = sentinel_;
            b.navigation.selectOnRight = sentinel_;
            buttons.push_back(&b);
        }
        return buttons;
    }

    engine::EventSystem* events_ = nullptr;
    engine::Button* sentinel_ = nullptr;
};

// Buttons are numbered from 1 in the expected table, which leaves -1 and 0 free to mark a link
// still on the sentinel and a link set to null.
constexpr int KEPT = -1;
constexpr int NONE = 0;

// Full and partly filled grids wrap differently: with 8 by 3, button 1 goes up to 7, in its own
// column, while with 6 by 3 it goes up to 6, the last button. Where the short last row does not
// reach a column, the last button stands in, so with 7 by 3 button 5 goes down to 7. A single row
// shorter than the row length gets null above and below.
TEST_F(NavigationFixture, GridNeighboursOfTheWorkedExamples)
{
    // Neighbours as (up, down, left, right), buttons numbered from 1.
    struct Case
    {
        int n;
        int perRow;
        std::vector<std::vector<int>> want;
    };
    const Case cases[] = {
        {7, 3, {{7, 4, 3, 2}, {7, 5, 1, 3}, {7, 6, 2, 1}, {1, 7, 6, 5}, {2, 7, 4, 6}, {3, 7, 5, 4}, {4, 1, 7, KEPT}}},
        {6, 3, {{6, 4, 3, 2}, {6, 5, 1, 3}, {6, 6, 2, 1}, {1, 6, 6, 5}, {2, 6, 4, 6}, {3, 6, 5, 4}}},
        {8,
         3,
         {{7, 4, 3, 2},
          {8, 5, 1, 3},
          {8, 6, 2, 1},
          {1, 7, 6, 5},
          {2, 8, 4, 6},
          {3, 8, 5, 4},
          {4, 1, 8, 8},
          {5, 2, 7, 7}}},
        {2, 3, {{NONE, NONE, 2, 2}, {NONE, NONE, 1, 1}}},
        {4, 4, {{4, 1, 4, 2}, {4, 2, 1, 3}, {4, 3, 2, 4}, {4, 4, 3, 1}}},
        {1, 3, {{NONE, NONE, KEPT, 1}}},
        {4, 3, {{4, 4, 3, 2}, {4, 2, 1, 3}, {4, 3, 2, 1}, {1, 1, 4, KEPT}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<engine::Button*> buttons = Grid(c.n);
        GameGenericMethods::BuildButtonNavigation(buttons, c.perRow);
        // Turns the 1-based number into an index and names grid, button and side in the trace, so
        // that one failed link can be found among the seven grids.
        auto expect = [&](const engine::Handle<engine::Selectable>& got, int want, const char* side, int i)
        {
            SCOPED_TRACE(std::to_string(c.n) + " by " + std::to_string(c.perRow) + ", button " + std::to_string(i) +
                         " " + side);
            if (want == KEPT)
                EXPECT_EQ(got.Get(), sentinel_);
            else if (want == NONE)
                EXPECT_EQ(got.Get(), nullptr);
            else
                EXPECT_EQ(got.Get(), buttons[static_cast<std::size_t>(want - 1)]);
        };
        for (int i = 1; i <= c.n; ++i)
        {
            const engine::Navigation& nav = buttons[static_cast<std::size_t>(i - 1)]->navigation;
            const std::vector<int>& w = c.want[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(nav.mode, engine::NavigationMode::Explicit);
            expect(nav.selectOnUp, w[0], "up", i);
            expect(nav.selectOnDown, w[1], "down", i);
            expect(nav.selectOnLeft, w[2], "left", i);
            expect(nav.selectOnRight, w[3], "right", i);
        }
    }
}

TEST_F(NavigationFixture, EmptyGridsAndBadRowLengthsChangeNothing)
{
    GameGenericMethods::BuildButtonNavigation({}, 3);
    const std::vector<engine::Button*> buttons = Grid(3);
    // A row length of 0 or less leaves the buttons as they were: the mode stays Automatic and the
    // up link still points at the sentinel.
    GameGenericMethods::BuildButtonNavigation(buttons, 0);
    GameGenericMethods::BuildButtonNavigation(buttons, -2);
    for (engine::Button* b : buttons)
    {
        EXPECT_EQ(b->navigation.mode, engine::NavigationMode::Automatic);
        EXPECT_EQ(b->navigation.selectOnUp.Get(), sentinel_);
    }
    // A missing button is passed over; the others still get their neighbours.
    std::vector<engine::Button*> holed = Grid(3);
    // The gap keeps its place in the row: button 1 still wraps left to button 3, and its right
    // link becomes null instead of skipping ahead or keeping the sentinel.
    holed[1] = nullptr;
    GameGenericMethods::BuildButtonNavigation(holed, 3);
    EXPECT_EQ(holed[0]->navigation.selectOnLeft.Get(), holed[2]);
    EXPECT_EQ(holed[0]->navigation.selectOnRight.Get(), nullptr);
}

TEST_F(NavigationFixture, FocusGoesToTheFirstSelectableOnPcOnly)
{
    engine::GameObject& panel = GetScene().CreateObject("Panel");
    engine::GameObject& hidden = GetScene().CreateObject("Hidden", &panel);
    hidden.AddComponent<engine::Button>();
    // Comes first in the panel but is inactive, so the search has to pass it by.
    hidden.SetActive(false);
    engine::GameObject& first = GetScene().CreateObject("First", &panel);
    first.AddComponent<engine::Button>();
    GetScene().CreateObject("Second", &panel).AddComponent<engine::Button>();

    auto& config = GameConfigurationManager::Of(Game());
    config.appDevice = GameConfigurationManager::AppDeviceType::Mobile;
    GameGenericMethods::SelectGameObject(&panel);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);

    config.appDevice = GameConfigurationManager::AppDeviceType::PC;
    GameGenericMethods::SelectGameObject(&panel);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), &first);
    // A null panel must not clear the focus that is already set.
    GameGenericMethods::SelectGameObject(nullptr);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), &first);
}

// The switch covers the panel's own button as well as its child, while the inactive child keeps
// the state it had.
TEST_F(NavigationFixture, InteractibilitySwitchesActiveControlsOnly)
{
    engine::GameObject& panel = GetScene().CreateObject("Panel");
    auto& own = panel.AddComponent<engine::Button>();
    auto& child = GetScene().CreateObject("Child", &panel).AddComponent<engine::Button>();
    engine::GameObject& inactive = GetScene().CreateObject("Inactive", &panel);
    auto& hidden = inactive.AddComponent<engine::Button>();
    inactive.SetActive(false);

    GameGenericMethods::SwitchSelectableInteractibility(&panel, false);
    EXPECT_FALSE(own.Interactable());
    EXPECT_FALSE(child.Interactable());
    EXPECT_TRUE(hidden.Interactable());
    EXPECT_TRUE(sentinel_->Interactable());
    GameGenericMethods::SwitchSelectableInteractibility(&panel, true);
    EXPECT_TRUE(own.Interactable());
    EXPECT_TRUE(child.Interactable());
}

} // namespace

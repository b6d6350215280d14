// The request cycle the fleet screens share, with a scripted backend and the fixed step, and the
// ship displays they fill.
#include "menu/FleetScreen.h"

#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;

// A fleet screen that sends one shop action on demand and records what its answers said.
class ProbeScreen final : public game::FleetScreen
{
public:
    // The real SendShopAction runs here, so the request, its time out and its answer follow the
    // same path as on the fleet screens.
    void Send() { SendShopAction("RepairShip", {{"EntityID", "100100201"}}, true); }
    // One handled answer, copied at the moment it was handled.
    struct Seen
    {
        bool status;
        std::string information;
        int integer;
        // Game time of the handling, read from the same clock the tests read before sending, so
        // the difference is the waiting time.
        float atSeconds;
    };
    // One entry for each time the screen handled an answer, so the size shows whether a request
    // was answered once, twice or not yet.
    std::vector<Seen> answers;

protected:
    void OnFleetAnswer() override
    {
        // The values are copied because the screen reuses these fields and clears them for its
        // next request.
        answers.push_back({statusRequest, informationRequest, IntegerValue, static_cast<float>(GetTime().time)});
    }
};

class FleetCycle : public MainMenuFixture
{
protected:
    // The first call opens the menu and adds the probe to its scene. Later calls hand back the
    // same probe, so a test that loops over cases keeps one screen and has to clear its recorded
    // answers itself.
    ProbeScreen& Probe()
    {
        if (!probe_)
        {
            Open();
            probe_ = &GetScene().CreateObject("Probe").AddComponent<ProbeScreen>();
        }
        return *probe_.Get();
    }
    engine::Handle<ProbeScreen> probe_;
};

// Answer delays are counted in frames, so this has to agree with the fixed step for the delays
// below to mean seconds.
constexpr int FRAMES_PER_SECOND = 60;

TEST_F(FleetCycle, ASuccessJustInsideTheWindowIsHandledOnceAndNoTimeOutFollows)
{
    ProbeScreen& probe = Probe();
    auto answer = engine::FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>1740</IntegerValue>");
    // Multiplying first keeps the tenths in whole numbers: 60 * 49 is 2940, a tenth of it is 294,
    // less 2 gives 292 frames or about 4.87 s. With 49 / 10 worked out first, the delay would
    // shrink to 4 s less two frames.
    answer.delayFrames = FRAMES_PER_SECOND * 49 / 10 - 2; // arrives at about 4.9 s
    Answer(answer);
    probe.Send();
    // The status is 1 as soon as the request is sent, before a frame has run, and goes back to 0
    // once the answer is handled.
    EXPECT_EQ(probe.RequestStatus(), 1);
    // Seven seconds runs well past the five-second limit, so a timer still alive after the success
    // would add a second entry.
    StepSeconds(7.0f);
    ASSERT_EQ(probe.answers.size(), 1u);
    EXPECT_TRUE(probe.answers[0].status);
    EXPECT_EQ(probe.answers[0].integer, 1740);
    EXPECT_EQ(probe.RequestStatus(), 0);
}

TEST_F(FleetCycle, NoAnswerFailsOnceAtFiveSecondsAndALateAnswerIsDropped)
{
    struct Case
    {
        const char* name;
        engine::FakeHttpAnswer answer;
    };
    auto late = engine::FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>99</IntegerValue>");
    // 360 frames is 6 s, one second after the screen has given up on the request.
    late.delayFrames = FRAMES_PER_SECOND * 6;
    const Case cases[] = {{"never", engine::FakeHttpAnswer::NoAnswer()},
                          {"after six seconds", late},
                          {"refused", engine::FakeHttpAnswer::Refused()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The expectation has to stand before the request is sent, and the other two cases log no
        // such error.
        if (c.answer.kind == engine::HttpResult::ConnectionError)
            ExpectErrors("backend"); // a refused connection is logged as an error
        ProbeScreen& probe = Probe();
        // The probe is shared by the three cases, so the previous case's time out has to go before
        // the count starts again.
        probe.answers.clear();
        Answer(c.answer);
        // The clock runs on from case to case, so the waiting time is measured from here and not
        // from zero.
        const double sent = Game().GetTime().time;
        probe.Send();
        StepSeconds(4.9f);
        // This holds for the refused connection too: the screen does not report it early but lets
        // the five seconds run out.
        EXPECT_TRUE(probe.answers.empty());
        // The total is now 7.9 s, beyond the late answer at 6 s. One entry therefore means that
        // the late success, with its 99, was dropped.
        StepSeconds(3.0f);
        ASSERT_EQ(probe.answers.size(), 1u);
        EXPECT_FALSE(probe.answers[0].status);
        EXPECT_EQ(probe.answers[0].information, "Time out");
        EXPECT_EQ(probe.answers[0].integer, 0);
        // 0.05 s is three frames at 60 a second, which leaves room for the step in which the limit
        // is noticed.
        EXPECT_NEAR(probe.answers[0].atSeconds - sent, 5.0, 0.05);
        EXPECT_EQ(probe.RequestStatus(), 0);
    }
}

TEST_F(FleetCycle, EachRequestStartsFromAClearAnswer)
{
    ProbeScreen& probe = Probe();
    Answer(engine::FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>500</IntegerValue>"));
    probe.Send();
    // Half a second is plenty for an answer without a delay and far from the time out, so the next
    // request starts with this one settled.
    StepSeconds(0.5f);
    // An error page without tags must not pass for the last purchase.
    Answer(engine::FakeHttpAnswer::Status(502, "<html>Bad gateway</html>"));
    probe.Send();
    StepSeconds(0.5f);
    Answer(engine::FakeHttpAnswer::Ok(
        "<Status>Failure</Status><Information>Login.System.IncorrectPassword</Information>"));
    probe.Send();
    // Six seconds covers the time out of this last request as well, so exactly three entries also
    // shows that no answered request timed out afterwards.
    StepSeconds(6.0f);
    ASSERT_EQ(probe.answers.size(), 3u);
    EXPECT_TRUE(probe.answers[0].status);
    EXPECT_EQ(probe.answers[0].integer, 500);
    EXPECT_FALSE(probe.answers[1].status);
    // A value left over from the first request would show as 500 here.
    EXPECT_EQ(probe.answers[1].integer, 0);
    EXPECT_FALSE(probe.answers[2].status);
    // The backend sends a text key, and the screen keeps the sentence the player reads.
    EXPECT_EQ(probe.answers[2].information, "Wrong e-mail or password.");
}

TEST(TierLabel, RomanNumeralsWithTheScreensColours)
{
    struct Case
    {
        int tier;
        bool inLair;
        const char* text;
        engine::Color color;
    };
    // Tier 4 is listed twice because its colour depends on the place: 0.75 for red and blue in the
    // lair, full strength in the shop.
    const Case cases[] = {{1, true, "i", {0, 0, 0, 1}},      {2, false, "ii", {0, 1, 0, 1}},
                          {3, true, "iii", {0, 0.5f, 1, 1}}, {4, true, "iv", {0.75f, 0, 0.75f, 1}},
                          {4, false, "iv", {1, 0, 1, 1}},    {5, false, "v", {1, 0.325f, 0, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.tier) + (c.inLair ? " lair" : " shop"));
        auto label = game::FleetScreen::TierLabel(c.tier, c.inLair);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->first, c.text);
        EXPECT_EQ(label->second, c.color);
    }
    // Tiers run from 1 to 5. The values just outside, 0 and 6, give no label at all instead of an
    // empty text.
    EXPECT_FALSE(game::FleetScreen::TierLabel(0, true));
    EXPECT_FALSE(game::FleetScreen::TierLabel(6, false));
}

TEST_F(MainMenuFixture, StorageSlotsShowHalfTheSlotsWithCountsAndIcons)
{
    Open();
    game::GameConfigurationManager& config = Config();
    // Definitions that the configuration already holds are left alone, so no id ends up in the
    // list twice.
    for (int id : {100101101, 100101104})
        if (!config.IsConsumableDefinitionById(id))
        {
            auto item = std::make_shared<game::ConsumableDefinition>(id);
            item->SetType(game::ConsumableDefinition::ConsumableType::BulletWeapon);
            item->spriteName = "Item" + std::to_string(id);
            config.consumableDefinitionList.push_back(item);
        }
    engine::GameObject& panel = GetScene().CreateObject("StackPanel", GetScene().FindWithTag("Canvas"));
    panel.AddComponent<engine::RectTransform>();
    // Three slots of each kind are built although the ship fills two, so that the third can show
    // how a surplus slot is hidden.
    for (const char* kind : {"Weapon0", "Bonus0"})
        for (int n = 1; n <= 3; ++n)
        {
            engine::GameObject& slot = GetScene().CreateObject(kind + std::to_string(n), &panel);
            slot.AddComponent<engine::Image>();
            GetScene().CreateObject("Image", &slot).AddComponent<engine::Image>();
            GetScene().CreateObject("Count", &slot).AddComponent<engine::Text>();
        }
    game::UpgradableShipDefinition ship;
    // Half of 5 in whole numbers is 2, so slots 1 and 2 of each kind show and slot 3 does not.
    ship.itemSlotNumber = 5;
    ship.SetItemStackNumber(4);
    // Three pieces of a stack of 4 read "3/4" in Weapon01. The item with none leaves Weapon02 at
    // "0/4" with its icon off, and the bonus slots have no items at all.
    ship.StorageWeaponItemList = {{100101104, 3}, {100101101, 0}};
    game::FleetScreen::LoadShipStackAvailable(&panel, ship, config);

    auto count = [&](const char* slot)
    { return panel.FindChild(std::string(slot) + "/Count")->GetComponent<engine::Text>(); };
    auto icon = [&](const char* slot)
    { return panel.FindChild(std::string(slot) + "/Image")->GetComponent<engine::Image>(); };
    EXPECT_EQ(count("Weapon01")->text, "3/4");
    EXPECT_TRUE(icon("Weapon01")->IsEnabled());
    EXPECT_TRUE(icon("Weapon01")->sprite);
    EXPECT_EQ(count("Weapon02")->text, "0/4");
    EXPECT_FALSE(icon("Weapon02")->IsEnabled());
    EXPECT_EQ(count("Bonus02")->text, "0/4");
    for (const char* hidden : {"Weapon03", "Bonus03"})
    {
        EXPECT_FALSE(count(hidden)->IsEnabled()) << hidden;
        EXPECT_FALSE(panel.FindChild(hidden)->GetComponent<engine::Image>()->IsEnabled()) << hidden;
    }
}

TEST_F(MainMenuFixture, ShopSlidersNamedMaxEndAtZero)
{
    Open();
    engine::GameObject& panel = GetScene().CreateObject("RightMenu", GetScene().FindWithTag("Canvas"));
    panel.AddComponent<engine::RectTransform>();
    auto& hp = GetScene().CreateObject("Slider_CurrentHP", &panel).AddComponent<engine::Slider>();
    auto& hpMax = GetScene().CreateObject("Slider_HPMax", &panel).AddComponent<engine::Slider>();
    auto& reload = GetScene().CreateObject("Slider_CurrentReload", &panel).AddComponent<engine::Slider>();
    // With true, the shop's case, a slider whose name ends in Max gets 0 as its maximum while the
    // Current ones get the configured limits.
    game::FleetScreen::GetMaxValueSliders(&panel, Config(), true);
    EXPECT_FLOAT_EQ(hp.MaxValue(), Config().MaxSliderHP);
    EXPECT_FLOAT_EQ(hpMax.MaxValue(), 0.0f);
    EXPECT_FLOAT_EQ(reload.MaxValue(), Config().MaxSliderReload);
    // The same sliders are filled again, so the 0 from the first call has to be overwritten.
    game::FleetScreen::GetMaxValueSliders(&panel, Config(), false);
    EXPECT_FLOAT_EQ(hpMax.MaxValue(), Config().MaxSliderHP) << "the lair keeps the named maximum";
}

} // namespace

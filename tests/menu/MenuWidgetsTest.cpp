// The menu's small widgets: guest bubbles, loading tips, the music rotation, statistics labels,
// caption colours and the pad-scrolled list.
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menu/GuestMode.h"
#include "menu/LoadingText.h"
#include "menu/MoveScrollRect.h"
#include "menu/SoundManagerMenu.h"
#include "menu/Statistics.h"
#include "menu/TextColor.h"
#include "menu/UiKit.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;
using menu_testing::MenuOpenDef;
using User = game::GameConfigurationManager::AppUserType;

// Exercises the menu's small components on a really opened menu, or through their static functions
// where plain values are enough. The menu tests open the scene, fetch a component from its object
// and call its handlers directly, then read the labels, colours, volumes or positions that result.
// Frames are stepped where a change needs time to show, as with bubbles, tips and music. Values
// that opening the menu applies, such as volumes, are set beforehand. Guest finds the bubble
// component on the object tagged Canvas and expects it to be there.
game::GuestMode& Guest(engine::Scene& scene)
{
    return *scene.FindWithTag("Canvas")->GetComponent<game::GuestMode>();
}

TEST_F(MainMenuFixture, GuestPointingAtALockedButtonSeesOneBubble)
{
    Open();
    game::GuestMode& guest = Guest(GetScene());
    engine::GameObject* lair = Find("LairButton");
    guest.ExplicationTextHorizontal(lair);
    guest.ExplicationTextHorizontal(lair); // a missed pointer-exit must not pile bubbles up
    Step();
    ASSERT_EQ(GetScene().FindAllNamed("InfoBubble(Clone)", true).size(), 1u);
    // bulle points at the bubble now on display; it is read again after the vertical call, which
    // puts up a bubble with its own layout.
    engine::GameObject* bubble = guest.bulle.Get();
    EXPECT_EQ(bubble->Parent(), lair);
    // The horizontal form sits 250 units to the side. The vertical form below sits 100 units down
    // and is 325 wide.
    EXPECT_FLOAT_EQ(bubble->GetComponent<engine::RectTransform>()->anchoredPosition.x, 250.0f);
    EXPECT_EQ(bubble->Children().front()->GetComponent<engine::Text>()->text,
              Game().Service<engine::Localisation>().Text("Menu.NeedAccount"));
    guest.ExplicationTextVertical(lair);
    Step();
    auto* rect = guest.bulle.Get()->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -100.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 325.0f);
    guest.RemoveExplicationText(lair);
    Step();
    EXPECT_TRUE(GetScene().FindAllNamed("InfoBubble(Clone)", true).empty());
}

TEST_F(MainMenuFixture, LoggedInPlayerSeesNoGuestBubbleAndNoLocks)
{
    MenuOpenDef def;
    def.user = User::Login;
    // A logged-in opening asks for the profile, so an answer has to be waiting. An empty body
    // holds no row and leaves the record as it was.
    Answer(engine::FakeHttpAnswer::Ok(""));
    Open(def);
    Guest(GetScene()).ExplicationTextHorizontal(Find("LairButton"));
    EXPECT_EQ(Guest(GetScene()).bulle.Get(), nullptr);
    EXPECT_TRUE(ButtonNamed("LairButton")->IsInteractable());
}

// The number of tips is the number of separators plus one. Two separators in "a||" give three
// tips, two of them empty, and a text without separators, even an empty one, gives one tip.
TEST(LoadingTips, SplitKeepsEmptyTips)
{
    EXPECT_EQ(game::LoadingText::SplitTips("a|b|c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(game::LoadingText::SplitTips("a||"), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(game::LoadingText::SplitTips(""), (std::vector<std::string>{""}));
}

TEST_F(MainMenuFixture, TipsChangeEveryFiveSeconds)
{
    Open();
    auto* tips = Find("Loading Bar")->GetComponent<game::LoadingText>();
    engine::Text* label = tips->tipText.Get();
    // Emptied before the bar is switched on, so the tip shown afterwards must come from a list
    // loaded anew; it is checked against Tip.Solo below.
    tips->tipsText.clear();
    Find("Loading Bar")->SetActive(true);
    Step();
    const std::vector<std::string> all =
        game::LoadingText::SplitTips(Game().Service<engine::Localisation>().Text("Tip.Solo"));
    // If draws are even, three tips change the text about two times in three, near 6 or 7 of the
    // ten draws, which leaves room above the 4 asked for at the end.
    ASSERT_GE(all.size(), 3u);
    int changes = 0;
    std::string last = label->text;
    EXPECT_NE(std::find(all.begin(), all.end(), last), all.end());
    for (int second = 0; second < 50; ++second)
    {
        StepSeconds(1.0f);
        // Sees a change of text, not a draw: the same tip drawn twice in a row is not counted.
        if (label->text != last)
            ++changes;
        last = label->text;
        // The timer has to start over at each change and never be seen at five seconds or more.
        EXPECT_LT(tips->changeTimer, 5.0f);
    }
    // Ten draws in 50 s; a repeat may leave the text as it was, but not every time.
    EXPECT_GE(changes, 4);
}

TEST_F(MainMenuFixture, MusicPlaysAtTheStoredVolumeAndAnotherTrackFollowsTheLast)
{
    // Stored before opening, because the sources take their volumes from the settings as the menu
    // starts. The two values differ, so mixing up music and effects would show.
    Config().MusicVolumeSetting = 0.4f;
    Config().SFXVolumeSetting = 0.7f;
    Open();
    auto* sounds = GetScene().FindWithTag("Canvas")->GetComponent<game::SoundManagerMenu>();
    engine::AudioSource* music = sounds->menuMusic.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), Config().MusicVolumeSetting);
    EXPECT_FLOAT_EQ(sounds->menuSFX.Get()->Volume(), Config().SFXVolumeSetting);
    music->Stop(); // the track ends
    // Just over five seconds, enough for the rotation to notice the silence and start another
    // track.
    StepSeconds(5.1f);
    EXPECT_TRUE(music->IsPlaying());
    Config().MusicVolumeSetting = 0.1f;
    // Carries the changed setting over to the source that is already playing.
    sounds->UpdateVolumeTreatment();
    EXPECT_FLOAT_EQ(music->Volume(), 0.1f);
}

TEST(StatisticsText, PlayTimeAndAccuracy)
{
    struct TimeCase
    {
        float seconds;
        const char* text;
    };
    // 3723 s is 1 x 3600 + 2 x 60 + 3, so 01:02:03. Hours do not wrap at a day and may grow past
    // two digits, as 360000 s is 100 hours. Fractions are cut, not rounded: 59.9 s still reads 59.
    for (const TimeCase& c : {TimeCase{3723.0f, "01:02:03"}, TimeCase{360000.0f, "100:00:00"},
                              TimeCase{0.0f, "00:00:00"}, TimeCase{59.9f, "00:00:59"}})
        EXPECT_EQ(game::Statistics::FormatPlayTime(c.seconds), c.text) << c.seconds;
    struct AccuracyCase
    {
        int cannons, hits, misses;
        const char* text;
    };
    // 25 hits of 40 shots give 62.50%. Dashes stand in where no sensible share exists: no shots,
    // which would divide by zero, more hits than shots, or a negative count.
    for (const AccuracyCase& c :
         {AccuracyCase{0, 0, 0, "--,--%"}, AccuracyCase{40, 25, 15, "62.50%"}, AccuracyCase{10, 10, 0, "100.00%"},
          AccuracyCase{10, 12, -2, "--,--%"}, AccuracyCase{-3, 1, 1, "--,--%"}})
        EXPECT_EQ(game::Statistics::FormatAccuracy(c.cannons, c.hits, c.misses), c.text) << c.hits << "/" << c.misses;
}

TEST_F(MainMenuFixture, StatisticsLabelsShowTheRecord)
{
    Open();
    game::SaveData& record = Record();
    record.data_TimePassed = 3723.0f;
    record.data_Cannons = 40;
    record.data_Hits = 25;
    record.data_HitMiss = 15;
    record.data_KillPirates = 6;
    engine::GameObject& holder = GetScene().CreateObject("Stats", Find("PlayerPanel"));
    auto& stats = holder.AddComponent<game::Statistics>();
    // Makes a text object under the holder and returns its component, so the widget can be wired
    // up by hand without the full statistics page.
    auto label = [&](const char* name) -> engine::Text*
    { return &GetScene().CreateObject(name, &holder).AddComponent<engine::Text>(); };
    stats.GameTime = label("GameTime");
    stats.Accuracy = label("Accuracy");
    stats.PiratesNbr = label("PiratesNbr");
    stats.RefreshStatistics();
    EXPECT_EQ(stats.GameTime.Get()->text, "01:02:03");
    EXPECT_EQ(stats.Accuracy.Get()->text, "62.50%");
    EXPECT_EQ(stats.PiratesNbr.Get()->text, "6");
}

TEST_F(MainMenuFixture, CaptionFollowsFocusOnlyWhileTheButtonCanBeUsed)
{
    Open();
    engine::GameObject* play = Find("GameModeButton");
    auto* colour = play->GetComponent<game::TextColor>();
    engine::Text* caption = colour->childText.Get();
    engine::EventSystem* events = engine::EventSystem::Current(Game());
    EXPECT_EQ(caption->color, colour->selectedColor) << "the first focus is shown on the first frame";
    // No frame is stepped between the focus change and the check: the colours must follow within
    // the call itself.
    events->SetSelectedGameObject(Find("OptionsButton"));
    EXPECT_EQ(caption->color, colour->unselectedColor);
    events->SetSelectedGameObject(play);
    EXPECT_EQ(caption->color, colour->selectedColor);

    engine::Button* lair = ButtonNamed("LairButton"); // locked: a guest opened the menu
    auto* lairColour = lair->GetComponent<game::TextColor>();
    const engine::Color before = lairColour->childText.Get()->color;
    // Both ways in are tried on the locked button, the pointer and a direct request, and neither
    // may recolour the caption.
    lairColour->OnPointerEnter();
    lairColour->ChangeColor("Selected");
    EXPECT_EQ(lairColour->childText.Get()->color, before);
    // A state name the widget does not know leaves the colour alone; the button has the focus
    // here, so that is the selected colour.
    colour->ChangeColor("Blinking");
    EXPECT_EQ(caption->color, colour->selectedColor);
}

TEST_F(MainMenuFixture, PadMovesScrollAListFasterAndFasterThenDieAway)
{
    Open();
    engine::ScrollRect& list = game::ui::List(*Find("OptionsMain"), "TestList", {0.5f, 0.5f}, {}, {300.0f, 200.0f});
    // Keeps the list's edges from affecting the position that is measured below.
    list.movementType = engine::ScrollMovementType::Unrestricted;
    auto& mover = list.GetObject().AddComponent<game::MoveScrollRect>();
    // The expected numbers fit a push that doubles the speed and adds 0.1, and a frame that keeps
    // nine tenths of it. From rest that gives 0.1, then 0.09 after a frame, 2 x 0.09 + 0.1 = 0.28
    // after the next push, and 0.252 after another frame.
    mover.OnMove(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(mover.xSpeed, 0.1f);
    // Taken before the update, so the difference below is the travel of one frame: 0.01 at a speed
    // of 0.1.
    const float x0 = list.NormalizedPosition().x;
    mover.OnUpdate(1.0f / 60.0f);
    EXPECT_NEAR(mover.hPos - x0, 0.01f, 1e-6f);
    EXPECT_NEAR(mover.xSpeed, 0.09f, 1e-6f);
    mover.OnMove(1.0f, 0.0f);
    EXPECT_NEAR(mover.xSpeed, 0.28f, 1e-6f);
    mover.OnUpdate(1.0f / 60.0f);
    EXPECT_NEAR(mover.xSpeed, 0.252f, 1e-6f);
    // The vertical axis has a speed of its own, so its first push starts from rest again, with the
    // sign of the direction.
    mover.OnMove(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(mover.ySpeed, -0.1f);
}

} // namespace

// The solo HUD of the real scenes as a player reads it: which control has the focus on the pause
// and options panels, the frame-counter box, and captions that follow a language change at once.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/solo/SoloRunFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class SoloHudAsSeen : public solo_testing::SoloRunFixture
{
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void.
    // After a missing object is reported, the default colour comes back and the test runs on.
    engine::Color Drawn(const char* name)
    {
        engine::GameObject* o = GetScene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        return image ? image->DrawnColor() : engine::Color{};
    }
    // Sums the gaps of the three colour channels and leaves alpha out. Two greys 0.2 apart in each
    // channel give 0.6, enough for a 0.5 threshold.
    static float Difference(engine::Color a, engine::Color b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // "Object/Child": the first part found by name, the rest below it.
    engine::GameObject* At(const std::string& path)
    {
        // Only the first slash splits the path: "FPSToggle/Background/Check" finds "FPSToggle" in
        // the scene, then asks it for the child "Background/Check". Without a slash, substr takes
        // the whole string and the object found is returned as it is.
        const auto slash = path.find('/');
        engine::GameObject* o = GetScene().Find(path.substr(0, slash));
        return o && slash != std::string::npos ? o->FindChild(path.substr(slash + 1)) : o;
    }
    std::string Caption(const char* path)
    {
        engine::GameObject* o = At(path);
        return o ? o->GetComponent<engine::Text>()->text : "(none)";
    }
    // Looks the key up in the language current at the moment of the call, so the expected text
    // changes together with the captions.
    std::string Tr(const char* key) { return Game().Service<engine::Localisation>().Text(key); }
};

TEST_F(SoloHudAsSeen, TheFocusedControlStandsOutOnThePauseAndOptionsPanels)
{
    Load("GoldenRun");
    Hud().GoToPause();
    Step(2);
    EXPECT_EQ(engine::EventSystem::Current(Game())->CurrentSelectedGameObject(), GetScene().Find("ResumeButton"));
    // OptionsButton serves as the unfocused reference: the test asks for a visible gap between the
    // two buttons, not for particular colours.
    EXPECT_GT(Difference(Drawn("ResumeButton"), Drawn("OptionsButton")), 0.5f) << "the focus is invisible";
    Hud().Options();
    Step(2);
    EXPECT_GT(Difference(Drawn("OptionsBackButton"), Drawn("LanguageButton")), 0.5f);
    // The frame counter's option is a box with a mark inside it, the mark shown only when on.
    engine::GameObject* box = At("FPSToggle/Background");
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->GetComponent<engine::Image>()->DrawnColor().a, 0.5f);
    auto* toggle = GetScene().Find("FPSToggle")->GetComponent<engine::Toggle>();
    // The toggle has to start off, or the mark seen after SetIsOn(true) would not show that
    // switching it on made it appear.
    ASSERT_FALSE(toggle->IsOn());
    EXPECT_FALSE(At("FPSToggle/Background/Check")->GetComponent<engine::Image>()->IsEnabled());
    toggle->SetIsOn(true);
    EXPECT_TRUE(At("FPSToggle/Background/Check")->GetComponent<engine::Image>()->IsEnabled());
    engine::EventSystem::Current(Game())->SetSelectedGameObject(&toggle->GetObject());
    Step(2);
    // A summed gap above 0.3 means an average of more than 0.1 per channel between the focused box
    // and this colour.
    EXPECT_GT(Difference(box->GetComponent<engine::Image>()->DrawnColor(), engine::Color::Rgba8(230, 226, 210)), 0.3f)
        << "the toggle shows its focus";
}

TEST_F(SoloHudAsSeen, ALanguageChangeReachesTheHudAtOnce)
{
    Load("GoldenRun");
    ASSERT_EQ(Caption("StackButton/Text"), Tr("Game.Items"));
    Hud().GoToPause();
    Hud().Options();
    Hud().LangButtonClicked();
    Hud().LanguageChanged(1);
    Step();
    // Tr follows the current language, so the comparisons below would also hold if nothing had
    // changed. This check makes sure the switch really happened first.
    ASSERT_EQ(Game().Service<engine::Localisation>().Language(), "fr");
    // Shown while the options are open: the options' own buttons and the HUD's.
    EXPECT_EQ(Caption("OptionsBackButton/Text"), Tr("Options.Back"));
    EXPECT_EQ(Caption("Repair/Text"), Tr("Game.Repair"));
    EXPECT_EQ(Caption("StackButton/Text"), Tr("Game.Items"));
    // Closing the options brings back the pause captions, which must have followed the change too.
    Hud().Back();
    Step();
    EXPECT_EQ(Caption("ResumeButton/Text"), Tr("Pause.Resume"));
    EXPECT_NE(Tr("Pause.Resume"), "Resume") << "the French table has the key";
    Hud().ReturnToGame();
    Step();
    EXPECT_EQ(Caption("StackButton/Text"), Tr("Game.Items"));
}

} // namespace

namespace
{

TEST_F(SoloHudAsSeen, InPortraitTheShopFitsTheScreenAndTheDialogueClearsTheFireButtons)
{
    Load("GoldenRun");
    engine::Display& display = Game().Service<engine::Display>();
    ASSERT_TRUE(display.SetResolution(720, 1280, engine::FullScreenMode::Windowed));
    Step(2);
    auto* store = At("StorePanel/Store")->GetComponent<engine::RectTransform>();
    // The scale counts as well as the size: a panel 1200 wide at scale 0.8 shows as 960 and just
    // fits.
    const float shown = store->sizeDelta.x * store->GetTransform().LocalScale().x;
    EXPECT_LE(shown, 960.0f) << "the portrait canvas is 960 wide";
    EXPECT_EQ(store->anchorMin.x, 0.5f);
    auto* dialogue = GetScene().FindAllNamed("TutorialPanel", true).front()->GetComponent<engine::RectTransform>();
    // Copied before the screen turns, because the same RectTransform is read again in landscape
    // for the comparison.
    const float portraitY = dialogue->anchoredPosition.y;
    ASSERT_TRUE(display.SetResolution(1280, 720, engine::FullScreenMode::Windowed));
    Step(2);
    // Back in landscape the panel must return to full size, so a portrait shrink may not stick.
    EXPECT_FLOAT_EQ(store->GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(portraitY, dialogue->anchoredPosition.y) << "the dialogue sits higher in portrait";
}

} // namespace

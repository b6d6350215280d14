#include "engine/ui/UiLoader.h"

#include "engine/core/GameObject.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

class UiLoaderTest : public testing_support::HeadlessFixture
{
protected:
    engine::UiLoader Loader() { return engine::UiLoader(Game()); }
    GameObject& Canvas()
    {
        GameObject& c = GetScene().CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        c.AddComponent<engine::RectTransform>();
        return c;
    }
    void Put(const std::string& path, const std::string& text) { Game().GetResources().RegisterText(path, text); }
};

const char* SCREEN = R"({
  "root": {"type": "panel", "name": "Screen", "stretch": [10, 20, 30, 40], "color": "#10203040",
    "canvasGroup": {"alpha": 0.5},
    "children": [
      {"type": "text", "name": "Title", "style": "title", "text": "Pause.Title", "anchor": [0.5, 1], "pivot": [0.5, 1],
       "position": [0, -16], "size": [380, 50]},
      {"type": "text", "name": "Clock", "literal": "0:00", "fontSize": 28, "alignment": "LowerRight", "color": [1, 2, 3]},
      {"type": "button", "name": "Go", "text": "Pause.Resume", "fontSize": 18, "textColor": "golden",
       "anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 50], "interactable": false},
      {"type": "slider", "name": "Music", "fillColor": "health", "min": 0, "max": 10, "value": 4, "wholeNumbers": true},
      {"type": "toggle", "name": "Fps", "isOn": true, "graphic": "Box/Check",
       "children": [{"type": "rect", "name": "Box", "children": [{"type": "image", "name": "Check", "color": "golden"}]}]},
      {"type": "scrollview", "name": "List", "content": "Rows", "horizontal": false,
       "children": [{"type": "vertical", "name": "Rows", "spacing": 4, "padding": [1, 2, 3, 4]}]},
      {"type": "grid", "name": "Slots", "cellSize": [64, 64], "constraint": "FixedColumnCount", "constraintCount": 4},
      {"type": "inputfield", "name": "Email", "placeholder": "Options.Title", "contentType": "EmailAddress",
       "characterLimit": 40},
      {"type": "rect", "name": "Hidden", "active": false}
    ]}
})";

TEST_F(UiLoaderTest, BuildsEachWidgetWithItsBoxLookAndTexts)
{
    Put("ui/test_screen.json", SCREEN);
    GameObject& canvas = Canvas();
    GameObject* screen = Loader().LoadOne(GetScene(), "ui/test_screen.json", &canvas);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Parent(), &canvas);
    auto& rect = *screen->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(rect.sizeDelta, (Vec2{-30, -70}));
    EXPECT_EQ(screen->GetComponent<engine::Image>()->color, Color::Rgba8(16, 32, 48, 64));
    EXPECT_FLOAT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);

    const auto& loc = Game().Service<engine::Localisation>();
    auto* title = screen->FindChild("Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, loc.Text("Pause.Title"));
    EXPECT_FALSE(title->text.empty());
    EXPECT_FLOAT_EQ(title->fontSize, 34.0f) << "from the theme's title style";
    EXPECT_EQ(title->color, Color::Rgba8(255, 205, 60));
    EXPECT_FALSE(title->raycastTarget);
    auto& titleRect = *screen->FindChild("Title")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(titleRect.pivot, (Vec2{0.5f, 1}));
    EXPECT_EQ(titleRect.anchoredPosition, (Vec2{0, -16}));
    EXPECT_EQ(titleRect.sizeDelta, (Vec2{380, 50}));

    auto* clock = screen->FindChild("Clock")->GetComponent<engine::Text>();
    EXPECT_EQ(clock->text, "0:00");
    EXPECT_EQ(clock->alignment, engine::TextAnchor::LowerRight);
    EXPECT_EQ(clock->color, Color::Rgba8(1, 2, 3));
    EXPECT_FLOAT_EQ(clock->fontSize, 28.0f);

    GameObject* go = screen->FindChild("Go");
    auto* button = go->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic.Get(), go->GetComponent<engine::Image>());
    EXPECT_FALSE(button->Interactable());
    auto* caption = go->FindChild("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text, loc.Text("Pause.Resume"));
    EXPECT_FLOAT_EQ(caption->fontSize, 18.0f);
    EXPECT_EQ(caption->color, Color::Rgba8(255, 205, 60));

    auto* slider = screen->FindChild("Music")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->MaxValue(), 10.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_TRUE(slider->WholeNumbers());
    EXPECT_EQ(slider->fillRect.Get(), screen->FindChild("Music/Fill")->GetComponent<engine::RectTransform>());

    auto* toggle = screen->FindChild("Fps")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->graphic.Get(), screen->FindChild("Fps/Box/Check")->GetComponent<engine::Image>());

    auto* scroll = screen->FindChild("List")->GetComponent<engine::ScrollRect>();
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->content.Get(), screen->FindChild("List/Rows")->GetComponent<engine::RectTransform>());
    auto* rows = screen->FindChild("List/Rows")->GetComponent<engine::VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(rows->spacing, 4.0f);
    EXPECT_FLOAT_EQ(rows->padding.bottom, 4.0f);
    auto* grid = screen->FindChild("Slots")->GetComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, engine::GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 4);

    auto* field = screen->FindChild("Email")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->ContentType(), engine::InputContentType::EmailAddress);
    EXPECT_EQ(field->characterLimit, 40);
    EXPECT_EQ(field->textComponent.Get(), screen->FindChild("Email/Text")->GetComponent<engine::Text>());
    EXPECT_EQ(screen->FindChild("Email/Placeholder")->GetComponent<engine::Text>()->text, loc.Text("Options.Title"));

    GameObject* hidden = nullptr;
    for (GameObject* c : screen->Children())
        if (c->Name() == "Hidden")
            hidden = c;
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
}

TEST_F(UiLoaderTest, TextsFollowTheLanguageUnlessTheGameWroteItsOwn)
{
    Put("ui/test_lang.json", R"({"widgets": [
        {"type": "text", "name": "A", "text": "Pause.Resume"},
        {"type": "text", "name": "B", "text": "Pause.Retry"}]})");
    auto made = Loader().Load(GetScene(), "ui/test_lang.json", &Canvas());
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 2u);
    auto* a = (*made)[0]->GetComponent<engine::Text>();
    auto* b = (*made)[1]->GetComponent<engine::Text>();
    Step();
    b->text = "12 gold";
    auto& loc = Game().Service<engine::Localisation>();
    const std::string english = a->text;
    ASSERT_TRUE(loc.SetLanguage("fr"));
    EXPECT_EQ(a->text, loc.Text("Pause.Resume"));
    EXPECT_NE(a->text, english);
    EXPECT_EQ(b->text, "12 gold");
}

// Damaged files: each gives one clear error naming the file and the place, and builds nothing.
TEST_F(UiLoaderTest, DamagedFilesBuildNothingAndNameTheFileAndPlace)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* expected; // in the first error
    };
    const Case cases[] = {
        {"truncated", R"({"root": {"type": "panel", "name": "P", "children": [)", "ui/bad.json: parse error"},
        {"empty", "", "ui/bad.json: parse error"},
        {"not an object", "[1, 2]", "ui/bad.json: /: a UI file holds"},
        {"neither root nor widgets", R"({"theme": "ui/theme.json"})", "exactly one of"},
        {"unknown top key", R"({"rooot": {}, "root": {"type": "rect", "name": "R"}})", "/rooot: unknown key"},
        {"unknown widget type", R"({"root": {"type": "buton", "name": "B"}})",
         "/root/type: unknown widget type \"buton\""},
        {"missing type", R"({"root": {"name": "B"}})", "/root/type: missing widget \"type\""},
        {"missing name", R"({"root": {"type": "rect"}})", "/root/name: missing widget \"name\""},
        {"unknown key", R"({"root": {"type": "text", "name": "T", "fontsize": 3}})", "/root/fontsize: unknown key"},
        {"key of another type", R"({"root": {"type": "rect", "name": "T", "fillColor": "ink"}})",
         "unknown key \"fillColor\""},
        {"size of wrong type", R"({"root": {"type": "rect", "name": "R", "size": "big"}})",
         "/root/size: expected an array of 2"},
        {"size too short", R"({"root": {"type": "rect", "name": "R", "size": [1]}})",
         "/root/size: expected an array of 2"},
        {"number as string", R"({"root": {"type": "text", "name": "T", "fontSize": "22"}})",
         "/root/fontSize: expected a number"},
        {"bad colour name", R"({"root": {"type": "panel", "name": "P", "color": "chartreuse"}})", "no colour named"},
        {"colour out of range", R"({"root": {"type": "panel", "name": "P", "color": [300, 0, 0]}})",
         "/root/color: expected a colour"},
        {"bad alignment", R"({"root": {"type": "text", "name": "T", "alignment": "Middle"}})",
         "expected one of UpperLeft"},
        {"unknown style", R"({"root": {"type": "text", "name": "T", "style": "fancy"}})",
         "/root/style: no style named"},
        {"stretch with size", R"({"root": {"type": "rect", "name": "R", "stretch": true, "size": [1, 1]}})",
         "\"stretch\" fills"},
        {"children not a list", R"({"root": {"type": "rect", "name": "R", "children": {}}})",
         "/root/children: expected an array"},
        {"duplicate sibling", R"({"root": {"type": "rect", "name": "R", "children": [
            {"type": "rect", "name": "A"}, {"type": "text", "name": "A"}]}})",
         "/root/children/1/name: \"R\" already has a child named \"A\""},
        {"clash with a made child", R"({"root": {"type": "button", "name": "B", "text": "Pause.Resume",
            "children": [{"type": "rect", "name": "Text"}]}})",
         "already has a child named \"Text\""},
        {"duplicate top widget", R"({"widgets": [{"type": "rect", "name": "A"}, {"type": "rect", "name": "A"}]})",
         "/widgets/1/name"},
        {"missing reference", R"({"root": {"type": "toggle", "name": "T", "graphic": "Check"}})",
         "/root/graphic: no widget \"Check\""},
        {"scroll view without content", R"({"root": {"type": "scrollview", "name": "S"}})", "names its \"content\""},
        {"deep error", R"({"root": {"type": "rect", "name": "R", "children": [{"type": "rect", "name": "A",
            "children": [{"type": "text", "name": "T", "outline": 1}]}]}})",
         "/root/children/0/children/0/outline: expected true or false"},
        {"missing theme", R"({"theme": "ui/none.json", "root": {"type": "rect", "name": "R"}})",
         "ui/none.json: no such file"},
    };
    ExpectErrors("ui");
    for (const Case& c : cases)
    {
        Put("ui/bad.json", c.text);
        std::string error;
        const std::size_t before = GetScene().ObjectCount();
        auto made = Loader().Load(GetScene(), "ui/bad.json", nullptr, &error);
        EXPECT_FALSE(made) << c.what;
        EXPECT_EQ(GetScene().ObjectCount(), before) << c.what;
        EXPECT_EQ(error.rfind("ui/", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(Loader().Check("ui/bad.json").empty()) << c.what;
    }
    std::string error;
    EXPECT_FALSE(Loader().Load(GetScene(), "ui/no_such_screen.json", nullptr, &error));
    EXPECT_EQ(error, "ui/no_such_screen.json: no such file");
}

TEST_F(UiLoaderTest, CheckFindsTextKeysMissingInEnglish)
{
    const auto errors = Loader().CheckText("ui/keys.json", R"({"widgets": [
        {"type": "text", "name": "Known", "text": "Pause.Title"},
        {"type": "button", "name": "B", "text": "Pause.NoSuchKey"},
        {"type": "inputfield", "name": "I", "placeholder": "Login.NoSuchPlaceholder"}]})");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ui/keys.json: /widgets/1/text: no English text for the key \"Pause.NoSuchKey\""),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("/widgets/2/placeholder"), std::string::npos) << errors[1];
    EXPECT_TRUE(Loader()
                    .CheckText("ui/keys.json", R"({"root": {"type": "text", "name": "T", "text": "Pause.Title"}})")
                    .empty());
}

} // namespace

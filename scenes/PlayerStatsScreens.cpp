// The player panel's statistics screen (personal figures, the gold-run top list, the online mode
// tabs) and its experience purchase with the confirmation, built with the menu kit.
#include "account/PlayerStatsController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/Statistics.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"

#include <array>
#include <functional>
#include <string>

namespace game::account_ui
{
namespace
{
using engine::GameObject;
using P = PlayerStatsController;

// Rows step down from a top anchor, so offsets grow more negative by this height.
constexpr float ROW_HEIGHT = 40.0f;
// The tab strip is 50 high and starts at 0, which leaves a gap of 14 above the content.
constexpr float UNDER_TABS = -64.0f; // the tab panels' content starts below the tab buttons

// The string is fetched once, while the screen is built, and copied into the label. Nothing in
// these builders looks it up again later.
std::string Tr(engine::Scene& scene, const char* key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

// The button may outlive the player controller, so the listener holds a handle instead of a
// reference and asks for the pointer at the moment of the click. When the controller is gone, Get
// returns null and the click does nothing.
void Click(engine::Button& button, P& player, std::function<void(P&)> action)
{
    engine::Handle<P> handle(&player);
    ui::OnClick(button,
                [handle, action]
                {
                    if (P* p = handle.Get())
                        action(*p);
                });
}

// This joins the two steps that the screens repeat: a button with a translated caption, then a
// guarded call on the controller. The action receives the controller as an argument, so the
// lambdas passed in need not capture it and cannot bypass the handle check in Click.
engine::Button& Action(engine::Scene& scene, GameObject& parent, const char* name, const char* captionKey,
                       engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, P& player,
                       std::function<void(P&)> action, ui::ButtonStyle style = ui::ButtonStyle::Normal)
{
    engine::Button& button = ui::Button(parent, name, Tr(scene, captionKey), anchor, offset, size, style);
    Click(button, player, std::move(action));
    return button;
}

// The personal figures: one label per statistic, in two columns of name and value.
void BuildPersonal(engine::Scene& scene, GameObject& panels)
{
    GameObject& personal = ui::Group(panels, "PersonalPanel");
    auto& statistics = personal.AddComponent<Statistics>();
    struct Line
    {
        const char* key;
        const char* name;
        // A pointer to member lets one loop fill a different handle of Statistics per row, instead
        // of fourteen separate assignments.
        engine::Handle<engine::Text> Statistics::*field;
    };
    // The order here is the order on screen: the first seven rows go to the left column and the
    // rest to the right. The array size must match the list, because a larger one would leave null
    // strings at the end, which std::string cannot be built from.
    const std::array<Line, 14> lines = {{
        {"PlayerPanel.Stat.GameTime", "GameTime", &Statistics::GameTime},
        {"PlayerPanel.Stat.Pirates", "PiratesNbr", &Statistics::PiratesNbr},
        {"PlayerPanel.Stat.Merchants", "MerchantsNbr", &Statistics::MerchantsNbr},
        {"PlayerPanel.Stat.Guards", "GuardsNbr", &Statistics::GuardsNbr},
        {"PlayerPanel.Stat.Deaths", "DeathsNbr", &Statistics::DeathsNbr},
        {"PlayerPanel.Stat.Cannons", "CannonsFired", &Statistics::CannonsFired},
        {"PlayerPanel.Stat.Hits", "ShotsHit", &Statistics::ShotsHit},
        {"PlayerPanel.Stat.Missed", "ShotsMissed", &Statistics::ShotsMissed},
        {"PlayerPanel.Stat.Accuracy", "Accuracy", &Statistics::Accuracy},
        {"PlayerPanel.Stat.Buildings", "BuildingShooted", &Statistics::BuildingShooted},
        {"PlayerPanel.Stat.Casualties", "CasualtiesKilled", &Statistics::CasualtiesKilled},
        {"PlayerPanel.Stat.Multiplier", "BestMultiplier", &Statistics::BestMultiplier},
        {"PlayerPanel.Stat.GoldRecord", "GoldRecord", &Statistics::GoldRecord},
        {"PlayerPanel.Stat.BestRun", "BestGoldInOneRun", &Statistics::BestGoldInOneRun},
    }};
    // The two columns hold 14 rows together. A fifteenth, index 14, would get the right column and
    // row 0 again and so land on top of the eighth.
    constexpr std::size_t PER_COLUMN = 7;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // This is the left edge of the column, measured from the centre of the panel. The name
        // takes the first 260 units and the value the next 140, so the columns span -410 to -10
        // and 20 to 420, inside the 880 wide box.
        const float x = i < PER_COLUMN ? -410.0f : 20.0f;
        // Index 9, for example, is in the right column at row 9 % 7 = 2, so y is -64 - 80 = -144.
        const float y = UNDER_TABS - ROW_HEIGHT * static_cast<float>(i % PER_COLUMN);
        ui::Label(personal, std::string(lines[i].name) + "Label", Tr(scene, lines[i].key), ui::theme::BODY_SIZE,
                  {0.5f, 1.0f}, {x + 130.0f, y}, {260.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleLeft);
        // The value starts empty; its text is written later through the handle stored in
        // Statistics below.
        engine::Text& value = ui::Label(personal, lines[i].name, "", ui::theme::BODY_SIZE, {0.5f, 1.0f},
                                        {x + 330.0f, y}, {140.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleRight);
        value.color = ui::theme::GOLD;
        statistics.*(lines[i].field) = &value;
    }
}

// The gold-run top list: a refresh button and one row (place and name, gold, time) per place.
void BuildTopList(engine::Scene& scene, GameObject& panels, P& player)
{
    GameObject& board = ui::Group(panels, "LeaderboardPanel");
    GameObject& buttons = ui::Box(board, "Buttons", {0.5f, 0.0f}, {0.0f, 0.0f}, {300.0f, ui::theme::BUTTON_HEIGHT});
    // The button sits in the list's own group, so it is shown and hidden together with the rows it
    // refreshes.
    Action(scene, buttons, "Top5", "PlayerPanel.Refresh", {0.5f, 0.5f}, {}, {300.0f, ui::theme::BUTTON_HEIGHT}, player,
           [](P& p) { p.SwitchToGoldenRunTop5(); });
    // The header takes the first row. Its columns run from -390 to 70, 90 to 250 and 260 to 400,
    // and the rows below repeat the same offsets and widths, so a change to one must be made to
    // both.
    const float top = UNDER_TABS;
    ui::Label(board, "CaptainHeader", Tr(scene, "PlayerPanel.Top.Captain"), ui::theme::SMALL_SIZE, {0.5f, 1.0f},
              {-160.0f, top}, {460.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleLeft)
        .color = ui::theme::INK_DIM;
    ui::Label(board, "GoldHeader", Tr(scene, "PlayerPanel.Top.Gold"), ui::theme::SMALL_SIZE, {0.5f, 1.0f},
              {170.0f, top}, {160.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleRight)
        .color = ui::theme::INK_DIM;
    ui::Label(board, "TimeHeader", Tr(scene, "PlayerPanel.Top.Time"), ui::theme::SMALL_SIZE, {0.5f, 1.0f},
              {330.0f, top}, {140.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleRight)
        .color = ui::theme::INK_DIM;
    for (int i = 0; i < P::TOP_ROWS; ++i)
    {
        // The extra 1 skips the header: place 1 is at -64 - 40 = -104 and place 2 at -144.
        const float y = top - ROW_HEIGHT * static_cast<float>(i + 1);
        const std::string n = std::to_string(i + 1);
        // The name, score and time handles are appended in step, so one index means the same place
        // in the three lists. They are not cleared here, so index i stands for place i + 1 only
        // when the lists were empty before the build.
        player.highscoreFieldName.emplace_back(&ui::Label(board, "Name" + n, "", ui::theme::BODY_SIZE, {0.5f, 1.0f},
                                                          {-160.0f, y}, {460.0f, ROW_HEIGHT},
                                                          engine::TextAnchor::MiddleLeft));
        engine::Text& score = ui::Label(board, "Score" + n, "", ui::theme::BODY_SIZE, {0.5f, 1.0f}, {170.0f, y},
                                        {160.0f, ROW_HEIGHT}, engine::TextAnchor::MiddleRight);
        score.color = ui::theme::GOLD;
        player.highscoreFieldScore.emplace_back(&score);
        player.highscoreFieldTime.emplace_back(&ui::Label(board, "Time" + n, "", ui::theme::BODY_SIZE, {0.5f, 1.0f},
                                                          {330.0f, y}, {140.0f, ROW_HEIGHT},
                                                          engine::TextAnchor::MiddleRight));
    }
}

} // namespace

// The tab contents share one box and lie over each other. Nothing here decides which of them is
// visible; that is left to the controller, which the tabs call. The panel takes its name from the
// controller's constant, so both sides agree on it.
void BuildStatisticsScreen(engine::Scene& scene, GameObject& playerPanel, P& player)
{
    GameObject& screen = ui::Panel(playerPanel, P::STATS_PANEL, {920.0f, 620.0f});
    ui::Title(screen, Tr(scene, "PlayerPanel.Statistics"));
    GameObject& panels = ui::Box(screen, "Panels", {0.5f, 0.5f}, {0.0f, 20.0f}, {880.0f, 440.0f});
    GameObject& tabs = ui::Box(panels, "Buttons", {0.5f, 1.0f}, {0.0f, 0.0f}, {880.0f, 50.0f});
    struct Tab
    {
        const char* name;
        const char* key;
        const char* panel;
    };
    // The third column is the argument for SwitchToStatsPanel and not an object name: "FFA" goes
    // with the group "FFAPanel", and "GoldenRun" with "LeaderboardPanel". Renaming a group or a
    // tab therefore means checking the controller as well.
    const std::array<Tab, 5> list = {{{"Personal", "PlayerPanel.Tab.Personal", "Personal"},
                                      {"GoldenRun", "PlayerPanel.Tab.GoldenRun", "GoldenRun"},
                                      {"FFA", "PlayerPanel.Tab.FFA", "FFA"},
                                      {"OnlineGNR", "PlayerPanel.Tab.OnlineGNR", "OnlineGNR"},
                                      {"TDM", "PlayerPanel.Tab.TDM", "TDM"}}};
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::string panel = list[i].panel;
        // The panel name is captured by value, because the click comes long after this loop
        // variable is gone.
        std::function<void(P&)> open = [panel](P& p) { p.SwitchToStatsPanel(panel); };
        // The personal tab has its own call on the controller, so its panel string is used for
        // this comparison and never passed on.
        if (panel == "Personal")
            open = [](P& p) { p.SwitchToModesStats(); };
        // Tabs are 170 wide with a gap of 6. The last one starts at 176 * 4 + 2 = 706 and ends at
        // 876, just inside the 880 wide strip.
        Action(scene, tabs, list[i].name, list[i].key, {0.0f, 0.5f}, {176.0f * static_cast<float>(i) + 2.0f, 0.0f},
               {170.0f, 46.0f}, player, open, ui::ButtonStyle::Tab);
    }
    BuildPersonal(scene, panels);
    BuildTopList(scene, panels, player);
    // The online modes show a single notice and have no figures to fill, so they need no handles.
    for (const char* mode : {"FFAPanel", "OnlineGNRPanel", "TDMPanel"})
    {
        GameObject& modePanel = ui::Group(panels, mode);
        ui::Label(modePanel, "Text", Tr(scene, "PlayerPanel.Mode.Nothing"), ui::theme::BODY_SIZE, {0.5f, 0.5f}, {},
                  {800.0f, 80.0f})
            .color = ui::theme::INK_DIM;
    }
    // Back belongs to the screen and not to the tab contents, so it stays in place whichever tab
    // is open.
    Action(scene, screen, "Back", "Friends.Back", {0.5f, 0.0f}, {0.0f, 14.0f}, {240.0f, ui::theme::BUTTON_HEIGHT},
           player, [](P& p) { p.ClosePlayerStatsPanel(); });
}

// Two sibling panels are built under the player panel: the purchase itself and its confirmation.
// Unlike the top list, no label or slider is stored in the controller here, so the object names
// and their nesting are what a later lookup has to go by. Keep both when moving widgets around.
void BuildExperiencePurchase(engine::Scene& scene, GameObject& playerPanel, P& player)
{
    GameObject& panel = ui::Panel(playerPanel, P::XP_PANEL, {760.0f, 540.0f});
    ui::Title(panel, Tr(scene, "PlayerPanel.BuyXP.Title"));
    GameObject& background = ui::Box(panel, P::XP_BACKGROUND, {0.5f, 1.0f}, {0.0f, -70.0f}, {720.0f, 380.0f});
    GameObject& sliders = ui::Box(background, "Slider", {0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, 120.0f});
    ui::Label(sliders, "Now", Tr(scene, "PlayerPanel.BuyXP.Now"), ui::theme::SMALL_SIZE, {0.0f, 1.0f}, {0.0f, -4.0f},
              {150.0f, 36.0f}, engine::TextAnchor::MiddleLeft);
    engine::Slider& current =
        ui::Slider(sliders, "CurrentXPSlider", {0.0f, 1.0f}, {160.0f, -8.0f}, {540.0f, 28.0f}, false);
    // The level text is a child of the slider, not of the row, so it is centred on the bar and
    // moves with it.
    ui::Label(current.GetObject(), P::XP_LEVEL_TEXT, "", ui::theme::SMALL_SIZE, {0.5f, 0.5f}, {}, {540.0f, 28.0f});
    ui::Label(sliders, "After", Tr(scene, "PlayerPanel.BuyXP.After"), ui::theme::SMALL_SIZE, {0.0f, 1.0f},
              {0.0f, -54.0f}, {150.0f, 36.0f}, engine::TextAnchor::MiddleLeft);
    ui::Slider(sliders, "UpdateXPSlider", {0.0f, 1.0f}, {160.0f, -58.0f}, {540.0f, 28.0f}, false);

    // The blocks are stacked from the top of the background: sliders from 0 to -120, this row to
    // -180, and the buttons from -200.
    GameObject& convert = ui::Box(background, "Convert", {0.5f, 1.0f}, {0.0f, -120.0f}, {720.0f, 60.0f});
    ui::Label(convert, "IngotLabel", Tr(scene, "PlayerPanel.BuyXP.Ingots"), ui::theme::BODY_SIZE, {0.0f, 0.5f},
              {0.0f, 0.0f}, {160.0f, 50.0f}, engine::TextAnchor::MiddleLeft);
    // The confirmation below has an "IngotText" too, so a search by name must start from the right
    // panel. Both show 0 until the controller writes an amount.
    ui::Label(convert, "IngotText", "0", ui::theme::HEADING_SIZE, {0.0f, 0.5f}, {160.0f, 0.0f}, {120.0f, 50.0f}).color =
        ui::theme::GOLD;
    ui::Label(convert, "XPLabel", Tr(scene, "PlayerPanel.BuyXP.Experience"), ui::theme::BODY_SIZE, {0.0f, 0.5f},
              {330.0f, 0.0f}, {200.0f, 50.0f}, engine::TextAnchor::MiddleLeft);
    ui::Label(convert, "XPText", "0", ui::theme::HEADING_SIZE, {0.0f, 0.5f}, {530.0f, 0.0f}, {180.0f, 50.0f}).color =
        ui::theme::GOLD;

    GameObject& buttons =
        ui::Box(background, "Buttons", {0.5f, 1.0f}, {0.0f, -200.0f}, {720.0f, ui::theme::BUTTON_HEIGHT});
    Action(scene, buttons, "RemoveXP", "PlayerPanel.BuyXP.Remove", {0.0f, 0.5f}, {0.0f, 0.0f},
           {160.0f, ui::theme::BUTTON_HEIGHT}, player, [](P& p) { p.RemoveIngots(); });
    Action(scene, buttons, "AddXP", "PlayerPanel.BuyXP.Add", {0.0f, 0.5f}, {180.0f, 0.0f},
           {160.0f, ui::theme::BUTTON_HEIGHT}, player, [](P& p) { p.AddIngots(); });
    // This one hangs from the right edge and covers 380 to 720, while the two before it end at
    // 340, which leaves a gap of 40.
    Action(scene, buttons, "LevelUp", "PlayerPanel.BuyXP.LevelUp", {1.0f, 0.5f}, {0.0f, 0.0f},
           {340.0f, ui::theme::BUTTON_HEIGHT}, player, [](P& p) { p.IngotsForLevelUp(); });
    Action(scene, background, "BuyXP", "PlayerPanel.BuyXP.Buy", {0.5f, 0.0f}, {0.0f, 20.0f},
           {300.0f, ui::theme::BUTTON_HEIGHT}, player, [](P& p) { p.BuyXP(); });
    Action(scene, panel, "Back", "Friends.Back", {0.5f, 0.0f}, {0.0f, 14.0f}, {240.0f, ui::theme::BUTTON_HEIGHT},
           player, [](P& p) { p.CloseEndXPPanel(); });

    // The confirmation is not a child of the purchase panel, so either one can be shown or hidden
    // without the other.
    GameObject& confirm = ui::Panel(playerPanel, P::XP_CONFIRM_PANEL, {600.0f, 320.0f});
    ui::Title(confirm, Tr(scene, "PlayerPanel.BuyXP.ConfirmTitle"));
    GameObject& box = ui::Box(confirm, "Background", {0.5f, 0.5f}, {0.0f, -20.0f}, {560.0f, 220.0f});
    ui::Label(box, "Question", Tr(scene, "PlayerPanel.BuyXP.Question"), ui::theme::BODY_SIZE, {0.5f, 1.0f}, {},
              {540.0f, 60.0f});
    ui::Label(box, "IngotText", "0", ui::theme::TITLE_SIZE, {0.5f, 1.0f}, {0.0f, -60.0f}, {200.0f, 60.0f}).color =
        ui::theme::GOLD;
    // Buy calls ConfirmBuyXP, whereas the button on the purchase panel calls BuyXP; the two steps
    // must not be swapped. Here the buttons cover 10 to 260 and 300 to 550 of the 560 wide box.
    Action(scene, box, "Buy", "PlayerPanel.BuyXP.Confirm", {0.0f, 0.0f}, {10.0f, 0.0f},
           {250.0f, ui::theme::BUTTON_HEIGHT}, player, [](P& p) { p.ConfirmBuyXP(); });
    Action(
        scene, box, "No", "PlayerPanel.BuyXP.Cancel", {1.0f, 0.0f}, {-10.0f, 0.0f}, {250.0f, ui::theme::BUTTON_HEIGHT},
        player, [](P& p) { p.CancelBuyXP(); }, ui::ButtonStyle::Danger);
}

} // namespace game::account_ui

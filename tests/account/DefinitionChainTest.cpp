// The login scene's definition chain against the stand-in backend, and the four row readers.
#include "account/AccountScenes.h"
#include "account/DefinitionRows.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/ShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using game::LoginController;
using testing_support::AccountFixture;
using Status = LoginController::LoginStatus;

// A ship row with the given fields changed.
std::string ShipRow(std::vector<std::pair<int, std::string>> changes)
{
    // A valid row of 34 fields, counted from 0. The tests change 4 (an integer), 12 (width), 16
    // (ship type), 19 (reload), 20 (repair) and 33 (rent flag).
    std::vector<std::string> f = {"100100999", "Sprite", "0",    "Sloop00", "60", "60", "50",  "50",     "100",
                                  "15",        "0",      "3000", "1",       "4",  "0",  "0.3", "Sloop",  "100",
                                  "4",         "4",      "7",    "7",       "2",  "1",  "0",   "Player", "AutoFire",
                                  "60",        "50",     "10",   "20",      "1",  "1",  "0"};
    // Indices are not checked, so a caller must stay within 0 to 33.
    for (auto& [i, v] : changes)
        f[static_cast<std::size_t>(i)] = v;
    std::string row;
    for (std::size_t i = 0; i < f.size(); ++i)
        row += (i ? "|" : "") + f[i];
    return row;
}

TEST(DefinitionRows, ShipDerivationsAndRefusedRows)
{
    engine::GameInstance game;
    engine::GameInstance::Scope scope(game);
    const engine::Localisation& texts = game.Service<engine::Localisation>();
    auto read = [&](const std::string& text)
    {
        const auto rows = game::definition_rows::PipeRows(text);
        // A text that yields no rows and a row the reader refuses both come back as null, so the
        // checks below treat them alike.
        return rows.empty() ? nullptr : game::definition_rows::ShipFromRow(rows.front(), texts);
    };
    // The decimal comma is deliberate: "1,5" must be read as a width of 1.5, not cut to 1 or
    // refused.
    auto ship = read(ShipRow({{12, "1,5"}}));
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->speed, 3.5f);
    EXPECT_FLOAT_EQ(ship->speedForDisplay, 100.0f);
    EXPECT_EQ(ship->turningRadius, 22);
    EXPECT_EQ(ship->repairCapacity, 1);
    EXPECT_FLOAT_EQ(ship->reloadSpeed, 75.0f);
    EXPECT_FLOAT_EQ(ship->reloadSpeedForDisplay, 4.0f);
    EXPECT_FLOAT_EQ(ship->width, 1.5f);
    EXPECT_EQ(ship->entityKeyword, "BoatSloop00");
    EXPECT_FALSE(ship->isRentShipAvailable);
    EXPECT_TRUE(read(ShipRow({{33, "1"}}))->isRentShipAvailable);
    // For ships the rent flag is set by "1" but not by the word "true", unlike the lock fields of
    // a consumable row further down, where "true" counts.
    EXPECT_FALSE(read(ShipRow({{33, "true"}}))->isRentShipAvailable);
    // The type may be a name, as in the base row, or a number: 2 is Galleon, while 7 lies outside
    // the enum and is refused below.
    EXPECT_EQ(read(ShipRow({{16, "2"}}))->type, game::ShipDefinition::ShipType::Galleon);

    struct Bad
    {
        const char* why;
        std::string row;
    };
    // The first five rows differ from the valid one in a single field, so a null result can be
    // traced to that field. The last one stops after four fields.
    const Bad bad[] = {{"reload 0 would divide by zero", ShipRow({{19, "0"}})},
                       {"repair 0 would divide by zero", ShipRow({{20, "0"}})},
                       {"padded integer", ShipRow({{4, " 60"}})},
                       {"unknown ship type", ShipRow({{16, "Frigate"}})},
                       {"type out of range", ShipRow({{16, "7"}})},
                       {"too short", "100100999|Sprite|0|Sloop00"}};
    for (const Bad& b : bad)
    {
        // Adds the reason to a failure message, since the loop would otherwise report the same
        // line for each row.
        SCOPED_TRACE(b.why);
        EXPECT_EQ(read(b.row), nullptr);
    }
}

TEST(DefinitionRows, TablesSkipBrokenRowsAndTheLastGoodRowWins)
{
    engine::GameInstance game;
    engine::GameInstance::Scope scope(game);
    game::GameConfigurationManager config(game);
    // Three rows for one set of values: the second overwrites the first, and the third has a
    // letter in its second field.
    const std::string text = "50|5|5|5|250|1000|100|150|250\n60|6|6|6|260|1100|110|160|260\n70|x|7|7|7|7|7|7|7\n";
    for (const auto& row : game::definition_rows::PipeRows(text))
        (void)game::definition_rows::ApplyExperienceRow(row, config);
    // 60 and not 70: the broken row's first field is readable, yet nothing of it may reach the
    // configuration. The combo base is the fifth field, 260 in the last good row.
    EXPECT_EQ(config.MaxLevelForPlayer, 60);
    EXPECT_EQ(config.ExperienceGainBaseForCombo, 260);

    // A status line without pipes comes before the data and must not disturb the reading. Of the
    // eight values, the seventh is 14 and the eighth 61, as checked below.
    const std::string physics = "<Status>Success</Status>\n21|11|6|21|21|4|14|61";
    for (const auto& row : game::definition_rows::PipeRows(physics))
        (void)game::definition_rows::ApplyPhysicsRow(row, config);
    EXPECT_FLOAT_EQ(config.timeForHideGold, 14.0f);
    EXPECT_FLOAT_EQ(config.GrosseBerthaLoading, 61.0f);

    const std::string itemText = "100101101|S|HellFire|d|true|false|800|0|5|bulletweapon";
    const auto items = game::definition_rows::PipeRows(itemText);
    auto item = game::definition_rows::ConsumableFromRow(items.front());
    ASSERT_NE(item, nullptr);
    // The lower-case "bulletweapon" matches no type, yet the item is still read, as a Power. An
    // unknown ship type, by contrast, loses its whole row.
    EXPECT_EQ(item->type, game::ConsumableDefinition::ConsumableType::Power) << "the type name is case-sensitive";
    // The keyword is "Bonus." followed by the third field.
    EXPECT_EQ(item->entityKeyword, "Bonus.HellFire");
    EXPECT_TRUE(item->lockedInSaveData);
    EXPECT_FALSE(item->lockedInCurrentGame);
}

// Adds nothing to the fixture; it gives these tests their own suite name, which TEST_F takes from
// the class.
class DefinitionChainTest : public AccountFixture
{
};

TEST_F(DefinitionChainTest, ChainWalksItsStatesFillsTheCatalogueAndRepeatsWithoutGrowing)
{
    ASSERT_TRUE(UseBackend());
    game::GameConfigurationManager& config = game::GameConfigurationManager::Of(Game());
    // Starting values that differ from the backend's 50 and 13, so the later checks prove that the
    // chain wrote them.
    config.MaxLevelForPlayer = 1;
    config.timeForHideGold = 1.0f;
    Load(game::LOGIN_SCENE);
    Step();
    std::vector<Status> seen;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            const Status s = Login()->loginStatus;
            // Records a status only when it changes, so a wait of many frames gives one entry. The
            // comparison below is exact in order and number, so each waiting status has to last
            // until the end of at least one step.
            if (seen.empty() || seen.back() != s)
                seen.push_back(s);
            return s == Status::Main;
        },
        1200));
    EXPECT_EQ(seen, (std::vector<Status>{Status::WaitingGameSettingExperienceDefinitionResponse,
                                         Status::WaitingGameSettingPhysicsGameplayDefinitionResponse,
                                         Status::WaitingShipDefinitionResponse,
                                         Status::WaitingConsumableDefinitionResponse, Status::Main}));
    EXPECT_EQ(config.MaxLevelForPlayer, 50);
    EXPECT_FLOAT_EQ(config.timeForHideGold, 13.0f);
    const std::size_t ships = config.shipDefinitionList.size();
    const std::size_t rents = config.shipRentDefinitionList.size();
    const std::size_t items = config.consumableDefinitionList.size();
    EXPECT_EQ(ships, 17u);
    // The rent list must hold some of the ships but not the whole catalogue.
    EXPECT_GT(rents, 0u);
    EXPECT_LT(rents, ships);
    EXPECT_EQ(items, 12u);
    EXPECT_NE(GetScene().Find(game::login_screen::MAIN_SCREEN), nullptr);
    EXPECT_EQ(GetScene().Find(game::login_screen::WAITING_PANEL), nullptr);

    // The same configuration object goes through the chain again. Lists that were appended to
    // rather than refilled would show 34 ships here instead of 17.
    Load(game::LOGIN_SCENE);
    ASSERT_TRUE(WaitForMainScreen());
    EXPECT_EQ(config.shipDefinitionList.size(), ships);
    EXPECT_EQ(config.shipRentDefinitionList.size(), rents);
    EXPECT_EQ(config.consumableDefinitionList.size(), items);
    const game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    // Both lists in the save record can be absent, so they are tested before being dereferenced.
    ASSERT_TRUE(record.ShipDefinitionDatas && record.ConsumableDefinitionDatas);
    EXPECT_EQ(record.ShipDefinitionDatas->size(), ships);
    EXPECT_EQ(record.ConsumableDefinitionDatas->size(), items);
}

TEST_F(DefinitionChainTest, StoppedBackendShowsTheTransportErrorAndRetryRecovers)
{
    ExpectErrors("login");
    ASSERT_TRUE(UseBackend());
    const std::string url = backend->BaseUrl();
    // The address set by UseBackend stays in place while nothing serves it any more, so the
    // chain's first request fails in the transport.
    backend.reset();
    Load(game::LOGIN_SCENE);
    Step();
    ASSERT_TRUE(StepUntil([this] { return GetScene().Find(game::login_screen::ERROR_SCREEN) != nullptr; }, 600));
    const std::string shown = GetScene().Find("LoginCanvas/ERROR_SCREEN/TitleText")->GetComponent<engine::Text>()->text;
    EXPECT_NE(shown.find("Cannot reach the server"), std::string::npos) << shown;
    EXPECT_GT(shown.size(), std::string("Cannot reach the server: ").size()) << "the transport's own error follows";
    EXPECT_EQ(GetScene().Find(game::login_screen::MAIN_SCREEN), nullptr);

    // The server comes back: retry runs the chain again.
    ASSERT_TRUE(UseBackend());
    // UseBackend has already stored the new address, so the retry reaches the new server even on
    // another port, without reloading the scene.
    Login()->RetryDefinitions();
    EXPECT_TRUE(WaitForMainScreen());
}

TEST_F(DefinitionChainTest, LostTableTimesOutWithARetryInsteadOfHanging)
{
    UseFakeHttp();
    // UseFakeHttp leaves the base address alone, so the queued addresses must match the one the
    // game uses by default, action name included.
    const std::string base = "http://127.0.0.1:8180/VarnholtDefinition?Action=";
    http->Queue(base + "GameSettingExperienceDefinition", engine::FakeHttpAnswer::Ok("50|5|5|5|250|1000|100|150|250"));
    // The first table is answered and the second never is, which leaves the chain waiting in its
    // second state.
    http->Queue(base + "GameSettingPhysicsGameplayDefinition", engine::FakeHttpAnswer::NoAnswer());
    Load(game::LOGIN_SCENE);
    StepSeconds(4.9f);
    EXPECT_EQ(Login()->loginStatus, Status::WaitingGameSettingPhysicsGameplayDefinitionResponse);
    // Brackets the time limit: still waiting at 4.9 s, given up by 5.2 s. Changing the limit means
    // changing both steps.
    StepSeconds(0.3f);
    ASSERT_NE(GetScene().Find(game::login_screen::ERROR_SCREEN), nullptr);
    EXPECT_NE(GetScene().Find("LoginCanvas/ERROR_SCREEN/RetryButton"), nullptr);
}

} // namespace

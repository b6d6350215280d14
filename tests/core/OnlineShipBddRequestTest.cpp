/*
 * Checks that a ship's item counts reach the backend, first with scripted HTTP answers and then
 * with a real backend process. In the scripted tests an answer is queued on fake_, the ship is
 * made current in the configuration, Upload() sends the request and stepped frames deliver the
 * answer. The request's status belongs to the game instance: it leaves standBy inside the upload
 * call and returns there when the request ends, well or badly. The loopback test buys items,
 * uploads a smaller storage and reads the fleet list back.
 */
#include "core/OnlineShipBddRequest.h"

#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::FakeHttpAnswer;
using game::GameConfigurationManager;
using game::OnlineShipBddRequest;
using game::UpgradableShipDefinition;
using Status = OnlineShipBddRequest::OnlineShipBddRequestStatus;

namespace
{

// Also the EntityID the loopback test buys for, and the start of the fleet row it looks up
// afterwards.
constexpr int SHIP_ID = 100100201;

// Fills the item catalogue with the six weapons and six powers, so each count lands in its list.
void AddItemCatalogue(GameConfigurationManager& config)
{
    // Item numbers start at 1, not 0: k = 4 gives the weapon 100101104 and the power 100101204
    // that the tests expect.
    for (int k = 1; k <= 6; ++k)
    {
        auto weapon = std::make_shared<game::ConsumableDefinition>(OnlineShipBddRequest::WEAPON_ID_BASE + k);
        weapon->SetType(game::ConsumableDefinition::ConsumableType::BulletWeapon);
        config.consumableDefinitionList.push_back(weapon);
        auto power = std::make_shared<game::ConsumableDefinition>(OnlineShipBddRequest::POWER_ID_BASE + k);
        power->SetType(game::ConsumableDefinition::ConsumableType::Power);
        config.consumableDefinitionList.push_back(power);
    }
}

// Makes the new ship the current one, replacing any earlier ship. A storage entry is an item ID
// with its count, and items left out are uploaded as 0.
std::shared_ptr<UpgradableShipDefinition> SailedShip(GameConfigurationManager& config,
                                                     UpgradableShipDefinition::StoreShipType type,
                                                     UpgradableShipDefinition::ItemStorage weapons,
                                                     UpgradableShipDefinition::ItemStorage powers)
{
    auto ship = std::make_shared<UpgradableShipDefinition>(SHIP_ID, 0);
    ship->SetStoreType(type);
    ship->StorageWeaponItemList = std::move(weapons);
    ship->StoragePowerItemList = std::move(powers);
    config.CurrentShipInGame = ship;
    return ship;
}

// The transport is shared with the HTTP client so that a test can queue answers and read the
// calls. The configuration and the upload component are borrowed from the game and its scene.
class ShipUploadFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        fake_ = std::make_shared<engine::FakeHttpTransport>();
        Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), fake_));
        // The trailing slash matters, since the script name follows the base directly in the URL
        // the first test expects.
        game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = "http://backend.test/";
        config_ = &GameConfigurationManager::Of(Game());
        // The plus and at signs put URL escaping to the test: a raw plus in a query is commonly
        // read back as a space.
        config_->appUserLoginName = "cap+fleet@port.org";
        AddItemCatalogue(*config_);
        upload_ = &GetScene().CreateObject("PlayerShip").AddComponent<OnlineShipBddRequest>();
        upload_->isRunningInbackground = true;
    }

    // As from a frame of the game: the storage is read against the running instance's catalogue.
    void Upload()
    {
        engine::GameInstance::Scope scope(Game());
        upload_->TryUpdateShipOnDataBase();
    }

    std::shared_ptr<engine::FakeHttpTransport> fake_;
    GameConfigurationManager* config_ = nullptr;
    OnlineShipBddRequest* upload_ = nullptr;
};

TEST_F(ShipUploadFixture, SendsTheWholeStorageInTwentyFiveFields)
{
    // Two of weapon 1, one of weapon 4 and three of power 3, which the two count arrays below
    // repeat by position.
    SailedShip(*config_, UpgradableShipDefinition::StoreShipType::Owned, {{100101101, 2}, {100101104, 1}},
               {{100101203, 3}});
    // Queued before the upload so that the answer is there when the request goes out.
    fake_->Queue("http://backend.test/", FakeHttpAnswer::Ok("<Status>Success</Status><Information></Information>"));
    Upload();
    // No frame has run yet, so the status must change within the upload call itself.
    EXPECT_EQ(OnlineShipBddRequest::onlineShipBddRequestStatusOf(Game()), Status::waitingUpdateShipResponse);

    ASSERT_EQ(fake_->Calls().size(), 1u);
    const engine::FakeHttpCall& call = fake_->Calls()[0];
    EXPECT_EQ(call.method, engine::HttpMethod::Post);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(call.url.rfind("http://backend.test/VarnholtShopTransaction?Action=UpdateShipItems&", 0), 0u);
    EXPECT_EQ(call.QueryValue("AccountEmail"), "cap+fleet@port.org");
    // The fields are compared as a sequence, so their order counts as well as their values.
    engine::UrlFields want = {{"EntityID", std::to_string(SHIP_ID)}};
    const int weapons[] = {2, 0, 0, 1, 0, 0};
    const int powers[] = {0, 0, 3, 0, 0, 0};
    for (int k = 1; k <= 6; ++k)
    {
        const std::string n = std::to_string(k);
        want.push_back({"WeaponItem" + n, std::to_string(100101100 + k)});
        want.push_back({"Weaponvalue" + n, std::to_string(weapons[k - 1])});
        want.push_back({"PowerItem" + n, std::to_string(100101200 + k)});
        want.push_back({"Powervalue" + n, std::to_string(powers[k - 1])});
    }
    EXPECT_EQ(call.Form(), want);
    // One EntityID plus six rounds of four fields.
    EXPECT_EQ(want.size(), 25u);
    // The request line shows the counts but not the captain's address.
    EXPECT_TRUE(Logs().Contains("[SaveData Upload Header]  "));
    EXPECT_TRUE(Logs().Contains("&Weaponvalue1=2&PowerItem1=100101201"));
    EXPECT_FALSE(Logs().Contains("cap+fleet@port.org"));

    Step(3);
    EXPECT_EQ(OnlineShipBddRequest::onlineShipBddRequestStatusOf(Game()), Status::standBy);
    EXPECT_TRUE(Logs().Contains("statusRequest  : True"));
    EXPECT_TRUE(Logs().Contains("IntegerValue  : 0"));
    // Goes beyond the 5 s time-out: a request that has been answered must not be marked as timed
    // out later.
    StepSeconds(6.0f);
    EXPECT_NE(upload_->informationRequest, game::DataBaseHttpCallController::TIME_OUT);
    EXPECT_FALSE(Logs().Contains("informationRequest  : Time out"));
}

TEST_F(ShipUploadFixture, AnEmptyHoldSendsTwelveZeros)
{
    SailedShip(*config_, UpgradableShipDefinition::StoreShipType::Owned, {}, {});
    fake_->Queue("http://backend.test/", FakeHttpAnswer::Ok("<Status>Success</Status>"));
    Upload();
    ASSERT_EQ(fake_->Calls().size(), 1u);
    // Counted so that the test cannot pass merely because no count field was sent.
    int zeros = 0;
    for (const auto& [name, value] : fake_->Calls()[0].Form())
        if (name.find("value") != std::string::npos)
        {
            EXPECT_EQ(value, "0") << name;
            ++zeros;
        }
    EXPECT_EQ(zeros, 12);
}

TEST_F(ShipUploadFixture, RentShipsAndNoShipSendNothing)
{
    // The rented ship carries a weapon, so its store type and not an empty storage is what holds
    // the upload back.
    SailedShip(*config_, UpgradableShipDefinition::StoreShipType::Rent, {{100101101, 2}}, {});
    Upload();
    // With no current ship the upload must return without reading one.
    config_->CurrentShipInGame.reset();
    Upload();
    Step(2);
    EXPECT_TRUE(fake_->Calls().empty());
    EXPECT_EQ(OnlineShipBddRequest::onlineShipBddRequestStatusOf(Game()), Status::standBy);
}

TEST_F(ShipUploadFixture, AFailedUploadIsOnlyLoggedAndNotRetried)
{
    ExpectErrors("backend");
    SailedShip(*config_, UpgradableShipDefinition::StoreShipType::Owned, {{100101101, 1}}, {});
    fake_->Queue("http://backend.test/", FakeHttpAnswer::Refused());
    Upload();
    // Past the 5 s limit. The refused connection ends as a time-out too, and the status returns to
    // standBy.
    StepSeconds(5.5f);
    EXPECT_EQ(OnlineShipBddRequest::onlineShipBddRequestStatusOf(Game()), Status::standBy);
    EXPECT_TRUE(Logs().Contains("statusRequest  : False"));
    EXPECT_TRUE(Logs().Contains("informationRequest  : Time out"));
    // Longer than another whole time-out, so a retry would show up as a second call.
    StepSeconds(6.0f);
    EXPECT_EQ(fake_->Calls().size(), 1u);
    // Item counts are read against the running instance's catalogue, so this read outside a frame
    // needs the scope too.
    engine::GameInstance::Scope scope(Game());
    EXPECT_EQ(config_->CurrentShipInGame->GetItemNumberById(100101101), 1);
}

// ---- the stand-in backend receives it ----------------------------------------------------------------

class ShipUploadLoopback : public testing_support::BackendLoopbackFixture
{
};

// The backend starts with one of each item. The upload then omits the weapon, so the stored row
// must lose it and keep the power.
TEST_F(ShipUploadLoopback, BackendStoresEachCount)
{
    const std::string email = "cap+fleet@port.org";
    const std::string token = calls_->Register(*backend_, email, "Captain", "Sea-dog42");
    ASSERT_FALSE(token.empty()) << calls_->lastFailure;
    for (const char* item : {"100101101", "100101201"})
    {
        const std::string bought =
            calls_->Post("VarnholtShopTransaction", "BuyItem",
                         {{"EntityID", std::to_string(SHIP_ID)}, {"ConsumableEntityID", item}, {"SessionToken", token}},
                         {{"AccountEmail", email}});
        ASSERT_EQ(testing_support::BackendCalls::Tag(bought, "Status"), "Success") << bought;
    }

    GameConfigurationManager& config = GameConfigurationManager::Of(Game());
    config.appUserLoginName = email;
    AddItemCatalogue(config);
    // The helper calls above carried the token themselves, while the game's own request takes it
    // from this shared state.
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    // The Hell Fire was fired at sea; the hammer is still aboard.
    SailedShip(config, UpgradableShipDefinition::StoreShipType::Owned, {}, {{100101201, 1}});
    auto& upload = GetScene().CreateObject("PlayerShip").AddComponent<OnlineShipBddRequest>();
    upload.isRunningInbackground = true;
    {
        engine::GameInstance::Scope scope(Game());
        upload.TryUpdateShipOnDataBase();
    }
    // StepUntil tests its condition before the first frame, so this wait relies on the upload call
    // having already left standBy.
    ASSERT_TRUE(
        StepUntil([&] { return OnlineShipBddRequest::onlineShipBddRequestStatusOf(Game()) == Status::standBy; }, 2000));
    // A failed request ends in standBy as well, so success needs its own check.
    EXPECT_TRUE(upload.statusRequest) << upload.responseDownloadHandlerText;

    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", email}, {"SessionToken", token}});
    std::string row;
    // Walks the answer line by line. If the last line has no newline, end is npos: substr cuts the
    // oversized length at the end of the text, and start jumps to the size to finish the loop.
    for (std::size_t start = 0; start < fleet.size();)
    {
        const auto end = fleet.find('\n', start);
        const std::string line = fleet.substr(start, end - start);
        // The bar after the ID keeps a longer ID with the same leading digits from matching.
        if (line.rfind(std::to_string(SHIP_ID) + "|", 0) == 0)
            row = line;
        start = end == std::string::npos ? fleet.size() : end + 1;
    }
    ASSERT_FALSE(row.empty()) << fleet;
    // The bars on both sides pin the whole entry, so a count of 10 would not pass for 1.
    EXPECT_NE(row.find("|100101201:1|"), std::string::npos) << row;
    // An item uploaded with count 0 disappears from the row instead of staying as a zero entry.
    EXPECT_EQ(row.find("100101101"), std::string::npos) << row;
}

} // namespace

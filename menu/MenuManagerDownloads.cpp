// The main menu's downloads: the profile row, and the account and fleet while no top bar reads them.
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/http/HttpRequest.h"
#include "menu/MenuManager.h"
#include "menu/OwnedFleetRows.h"

#include <algorithm>
#include <array>

namespace game
{

namespace
{

constexpr const char* TAG = "menu";
constexpr int PROFILE_FIELDS = 12;         // [0]..[11]: the statistics, the level and the lair gold
// This index lies just past the twelve required fields, so the value is optional: a row of 12
// fields is still accepted, and one of 13 also supplies the best run.
constexpr std::size_t BEST_RUN_FIELD = 12; // the best gold in one run, as the backend keeps it
// DownloadFleet reads up to f[8], so this minimum must stay at 9 or more to keep that index in
// range.
constexpr std::size_t ONLINE_PROFILE_FIELDS = 9;

// An empty result marks a field that did not parse, and both row readers then reject the whole
// row.
std::optional<int> Whole(std::string_view field)
{
    return DataBaseHttpCallController::ParseWholeNumber(field);
}

} // namespace

// Rows are applied in order, so a later readable row overwrites an earlier one. When the result is
// false the record has not been touched.
bool MenuManager::FormatProfilData(std::string_view text, SaveData& record)
{
    bool anyRow = false;
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(text))
    {
        // Text without a separator, such as a plain message, is passed over without a warning and
        // does not count as a row.
        if (line.find('|') == std::string_view::npos)
            continue;
        const auto fields = DataBaseHttpCallController::SplitFields(line, '|');
        // A row such as "|||" splits into empty fields only. The level and lair gold keep their
        // values here, and the break leaves any later rows unread.
        if (std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); }))
        {
            // A player without statistics: the twelve statistics start again from nothing.
            record.data_TimePassed = 0.0f;
            record.data_KillPirates = record.data_KillMerchants = record.data_KillGuards = 0;
            record.data_Deaths = record.data_Cannons = record.data_Hits = record.data_HitMiss = 0;
            record.data_BuildingShooted = record.data_CasualtiesKilled = record.data_Multiplier = 0;
            record.data_BestGoldInOneRun = 0;
            anyRow = true;
            break;
        }
        // Values are gathered here first, so the record changes only once all twelve have parsed.
        std::array<int, PROFILE_FIELDS> v{};
        bool readable = fields.size() >= PROFILE_FIELDS;
        // The loop ends at the first unreadable field. A row that is too short never enters it,
        // which keeps the indexing within bounds.
        for (int i = 0; readable && i < PROFILE_FIELDS; ++i)
        {
            const auto n = Whole(fields[static_cast<std::size_t>(i)]);
            readable = n.has_value();
            if (n)
                v[static_cast<std::size_t>(i)] = *n;
        }
        if (!readable)
        {
            // A damaged row is skipped whole rather than half applied.
            engine::Log::Warning(TAG, "a profile row could not be read and was skipped");
            continue;
        }
        record.data_TimePassed = static_cast<float>(v[0]);
        record.data_KillPirates = v[1];
        record.data_KillMerchants = v[2];
        record.data_KillGuards = v[3];
        record.data_Deaths = v[4];
        record.data_Cannons = v[5];
        record.data_Hits = v[6];
        // Misses are derived rather than read from the row: 100 shots with 60 hits give 40. Both
        // figures must already be assigned above.
        record.data_HitMiss = record.data_Cannons - record.data_Hits;
        record.data_BuildingShooted = v[7];
        record.data_CasualtiesKilled = v[8];
        record.data_Multiplier = v[9];
        record.data_PlayerLvl = v[10];
        record.data_GoldInLair = v[11];
        // The personal statistics show the best run from here: without it a fresh record, or one
        // whose last upload went through (which clears the figures it carried), would show 0.
        if (fields.size() > BEST_RUN_FIELD)
            if (const auto best = Whole(fields[BEST_RUN_FIELD]))
                record.data_BestGoldInOneRun = *best;
        anyRow = true;
    }
    return anyRow;
}

// Fetches the profile row by GET and merges it into the save record. A failed or cancelled request
// returns before the record is read or replaced.
engine::Routine MenuManager::Download()
{
    engine::GameInstance& instance = Instance();
    const std::string login = GameConfigurationManager::Of(instance).appUserLoginName;
    const std::string url =
        DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                    "DisplayProfil", {{"AccountEmail", login}, {"Format", "Pipe"}});
    auto request = DataBaseHttpCallController::SendGet(instance, url);
    co_await engine::WaitForRequest(request);
    if (request->Result() == engine::HttpResult::HttpError)
    {
        engine::Log::Warning(TAG, "profile download failed: " + DataBaseHttpCallController::DescribeFailure(*request));
        co_return;
    }
    if (request->Result() == engine::HttpResult::Cancelled)
        co_return;
    engine::Log::Info(TAG, "[Upload Header]  " + DataBaseHttpCallController::MaskAnswerForLog(request->Body()));
    // The record is copied after the wait, so changes made to it meanwhile are included. The row
    // is applied to the copy, which is then handed to the manager even when no row was found.
    SaveDataManager& saves = SaveDataManager::Of(instance);
    auto record = std::make_shared<SaveData>(saves.LoadDatas());
    (void)FormatProfilData(request->Body(), *record);
    saves.SetVhSaveData(record);
}

// Runs two requests in sequence, since the account row names the ship to pick from the fleet that
// follows. A failed account request is only logged, and the fleet is still fetched.
engine::Routine MenuManager::DownloadFleet()
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const DataBaseHttpCallController::Form form = {{"AccountEmail", config.appUserLoginName}};
    // The account first: its lair gold, level and the ship it last chose to sail.
    auto profile = DataBaseHttpCallController::SendForm(
        instance,
        DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                    "DisplayOnlineProfil"),
        form);
    co_await engine::WaitForRequest(profile);
    // Stays empty until an account row is read, which keeps "no answer" distinct from a ship id of
    // 0.
    std::optional<int> currentShip;
    if (profile->Result() == engine::HttpResult::Success)
        for (std::string_view line : DataBaseHttpCallController::AnswerLines(profile->Body()))
        {
            const auto f = DataBaseHttpCallController::SplitFields(line, '|');
            if (f.size() < ONLINE_PROFILE_FIELDS)
                continue;
            const auto ship = Whole(f[3]);
            const auto level = Whole(f[4]);
            const auto xp = Whole(f[5]);
            const auto ingots = Whole(f[7]);
            const auto gold = Whole(f[8]);
            // All five values must parse before any is stored, so a damaged row changes nothing.
            // If several rows are readable, the last one wins.
            if (!ship || !level || !xp || !ingots || !gold)
                continue;
            // Unlike Download, this writes through the manager's reference, so the values are in
            // place even if the fleet request then fails.
            SaveData& record = SaveDataManager::Of(instance).LoadDatas();
            record.data_PlayerLvl = *level;
            record.data_GlobalExperience = *xp;
            record.data_GoldBarInLair = *ingots;
            record.data_GoldInLair = *gold;
            currentShip = *ship;
        }
    else
        engine::Log::Warning(TAG, "account download failed: " + DataBaseHttpCallController::DescribeFailure(*profile));

    auto request = DataBaseHttpCallController::SendForm(
        instance,
        DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                    "DisplayOwnedShip"),
        form);
    co_await engine::WaitForRequest(request);
    if (request->Result() != engine::HttpResult::Success)
    {
        engine::Log::Warning(TAG, "fleet download failed: " + DataBaseHttpCallController::DescribeFailure(*request));
        co_return;
    }
    auto fleet = OwnedFleetRows::Parse(request->Body(), config);
    // A body with no separator at all leaves the owned list alone. One that has a separator but
    // yields no ships does replace it with an empty list.
    if (fleet.empty() && request->Body().find('|') == std::string::npos)
        co_return; // a failure answer, not an empty fleet
    config.ownedShipDefinitionList = std::move(fleet);
    // The ship to sail is the record just read, so what sails is what the lair shows.
    const int current = currentShip.value_or(config.CurrentShip ? config.CurrentShip->EntityID() : 0);
    // The lookup must come after the list is replaced, so that it searches the new fleet. If the
    // account names ship 3, id 3 is sought; without an account row the present ship's id is used,
    // or 0 when there is none. An id that is not found leaves both pointers as they were.
    if (auto ship = config.GetOwnedShipDefinitionById(current))
        config.CurrentShip = config.CurrentShipInGame = ship;
}

} // namespace game

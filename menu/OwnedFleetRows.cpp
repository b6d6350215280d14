/*
 * Turns the backend's text answer into ship definitions in a single pass: the text is split into
 * lines, each line at '|', and the comma lists inside a row are unpacked into upgrades and stored
 * items. The configuration decides which ship and item ids are accepted. Nothing is kept between
 * calls; a bad row is dropped alone, and a bad upgrade or item costs just that entry.
 */
#include "menu/OwnedFleetRows.h"

#include "core/ConsumableDefinition.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "engine/core/Log.h"

#include <array>

namespace game
{

namespace
{

constexpr const char* TAG = "fleet";
constexpr std::size_t FIELDS = 7;

std::optional<int> Whole(std::string_view text)
{
    return DataBaseHttpCallController::ParseWholeNumber(text);
}

} // namespace

std::vector<std::shared_ptr<UpgradableShipDefinition>> OwnedFleetRows::Parse(std::string_view text,
                                                                             GameConfigurationManager& config)
{
    std::vector<std::shared_ptr<UpgradableShipDefinition>> fleet;
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(text))
    {
        // A line without a separator is not a ship row, so it is passed over without the warning.
        if (line.find('|') == std::string_view::npos)
            continue;
        const auto f = DataBaseHttpCallController::SplitFields(line, '|');
        // Each conversion runs only if the one before it succeeded, so a filled condition proves
        // that all four numbers were read and that f[1] to f[6] exist.
        const auto id = f.size() >= FIELDS ? Whole(f[1]) : std::nullopt;
        const auto level = id ? Whole(f[2]) : std::nullopt;
        const auto xp = level ? Whole(f[5]) : std::nullopt;
        const auto condition = xp ? Whole(f[6]) : std::nullopt;
        if (!condition || !config.GetBddShipDefinitionById(*id))
        {
            engine::Log::Warning(TAG, "an owned ship row could not be read and was skipped");
            continue;
        }
        // The seventh digit of an upgrade id names the statistic; a later id of one wins.
        std::array<int, 9> upgrades{};
        // For example 100102400 has '4' at u[6] and lands in upgrades[4]. A statistic without a
        // usable id stays 0, and slot 0 is never filled.
        for (std::string_view u : DataBaseHttpCallController::SplitFields(f[3], ','))
            if (auto n = Whole(u); n && u.size() == 9 && u[6] >= '1' && u[6] <= '8')
                upgrades[static_cast<std::size_t>(u[6] - '0')] = *n;
        auto ship = std::make_shared<UpgradableShipDefinition>(*id, *level, *xp, *condition, upgrades[1], upgrades[2],
                                                               upgrades[3], upgrades[4], upgrades[5], upgrades[6],
                                                               upgrades[7], upgrades[8]);
        for (std::string_view entry : DataBaseHttpCallController::SplitFields(f[4], ','))
        {
            const auto colon = entry.find(':');
            if (colon == std::string_view::npos)
                continue;
            const auto item = Whole(entry.substr(0, colon));
            const auto count = Whole(entry.substr(colon + 1));
            // The id is checked here so that the type lookup below only gets known items.
            if (!item || !count || *count <= 0 || !config.IsConsumableDefinitionById(*item))
                continue;
            auto& list = config.GetConsumableTypeById(*item) == ConsumableDefinition::ConsumableType::BulletWeapon
                             ? ship->StorageWeaponItemList
                             : ship->StoragePowerItemList;
            // An item listed twice gives two entries; the counts are not added up.
            list.emplace_back(*item, *count);
        }
        fleet.push_back(std::move(ship));
    }
    return fleet;
}

} // namespace game

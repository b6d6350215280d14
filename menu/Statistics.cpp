/*
 * Copies the cached save record into the panel's labels when asked; nothing here refreshes by
 * itself. Counters go through the integer overload of Set, while play time and accuracy are first
 * turned into text by two static formatters that need no component.
 */
#include "menu/Statistics.h"

#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace game
{

namespace
{

void Set(const engine::Handle<engine::Text>& label, const std::string& value)
{
    if (engine::Text* t = label.Get())
        t->text = value;
}

void Set(const engine::Handle<engine::Text>& label, int value)
{
    Set(label, std::to_string(value));
}

} // namespace

std::string Statistics::FormatPlayTime(float seconds)
{
    // Widened to double before the splitting. A negative or NaN time fails the comparison and
    // counts as zero.
    const double total = std::max(0.0, static_cast<double>(seconds));
    const long long hours = static_cast<long long>(std::floor(total / 3600.0));
    // For 7325.9 s, hours is 2, the 125.9 s left give 2 minutes and the remainder by 60 gives 5 s:
    // "02:02:05". Hours do not wrap at a day.
    const long long minutes = static_cast<long long>(std::floor((total - static_cast<double>(hours) * 3600.0) / 60.0));
    const long long secs = static_cast<long long>(std::floor(std::fmod(total, 60.0)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, minutes, secs);
    return buffer;
}

std::string Statistics::FormatAccuracy(int cannons, int hits, int misses)
{
    // A record whose misses do not add up (negative, or hits and misses both zero) shows no
    // accuracy rather than a figure above 100 % or a division by zero.
    if (cannons <= 0 || misses < 0 || hits < 0 || hits + misses <= 0)
        return "--,--%";
    char buffer[32];
    // The shot count only decides whether a figure is shown; 3 hits and 1 miss give "75.00%".
    std::snprintf(buffer, sizeof buffer, "%.2f%%", 100.0 * hits / static_cast<double>(hits + misses));
    return buffer;
}

void Statistics::RefreshStatistics()
{
    // Without a record the labels keep the text they had.
    const auto& record = SaveDataManager::Of(Instance()).VhSaveData();
    if (!record)
        return;
    const SaveData& d = *record;
    Set(GameTime, FormatPlayTime(d.data_TimePassed));
    Set(PiratesNbr, d.data_KillPirates);
    Set(MerchantsNbr, d.data_KillMerchants);
    Set(GuardsNbr, d.data_KillGuards);
    Set(DeathsNbr, d.data_Deaths);
    Set(CannonsFired, d.data_Cannons);
    Set(ShotsHit, d.data_Hits);
    Set(ShotsMissed, d.data_HitMiss);
    Set(BuildingShooted, d.data_BuildingShooted);
    Set(CasualtiesKilled, d.data_CasualtiesKilled);
    Set(Accuracy, FormatAccuracy(d.data_Cannons, d.data_Hits, d.data_HitMiss));
    Set(BestMultiplier, d.data_Multiplier);
    Set(GoldRecord, d.data_GoldInLair);
    Set(BestGoldInOneRun, d.data_BestGoldInOneRun);
}

} // namespace game

#pragma once
// The player panel's personal statistics: play time, kills, shots and accuracy from the save
// record.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class Text;
}

namespace game
{
class SaveData;

class Statistics final : public engine::Component
{
public:
    // Fills the labels from the cached save record; labels left unset are skipped.
    void RefreshStatistics();

    // "hh:mm:ss", each part at least two digits: 3723 s gives "01:02:03".
    static std::string FormatPlayTime(float seconds);
    // "--,--%" without a shot fired, else hits / (hits + misses) with two decimals and "%".
    static std::string FormatAccuracy(int cannons, int hits, int misses);

    engine::Handle<engine::Text> GameTime;
    engine::Handle<engine::Text> PiratesNbr;
    engine::Handle<engine::Text> MerchantsNbr;
    engine::Handle<engine::Text> GuardsNbr;
    engine::Handle<engine::Text> DeathsNbr;
    engine::Handle<engine::Text> CannonsFired;
    engine::Handle<engine::Text> ShotsHit;
    engine::Handle<engine::Text> ShotsMissed;
    engine::Handle<engine::Text> BuildingShooted;
    engine::Handle<engine::Text> CasualtiesKilled;
    engine::Handle<engine::Text> Accuracy;
    engine::Handle<engine::Text> BestMultiplier;
    engine::Handle<engine::Text> GoldRecord;
    engine::Handle<engine::Text> BestGoldInOneRun;
};

} // namespace game

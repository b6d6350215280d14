/*
 * Loads the game's definition tables and answers price and level questions from them. Load first
 * copies the text files into the database, unless a mark there says it was done, and then builds
 * the in-memory maps from the database alone. Raw rows are kept as text for Rows, while ships,
 * items and packs are also parsed into maps for lookup by id. The level methods depend on the
 * maximum levels read from the experience table, so Load has to succeed before they are used.
 */
#include "backend/Catalogue.h"

#include "backend/ServerLog.h"
#include "backend/Storage.h"
#include "backend/TextRules.h"

#include <fstream>

namespace backend
{

namespace
{
constexpr const char* LOADED_MARK = "definitions_loaded";
constexpr const char* TABLE_KINDS[] = {"experience", "physics", "ships", "items", "upgrades"};
constexpr std::size_t SHIP_FIELDS = 34;
constexpr std::size_t ITEM_FIELDS = 10;
constexpr std::int64_t BIG = 2000000000;

// Empty fields are kept, because columns are addressed by position: "a||b" gives "a", "" and "b",
// and a trailing bar adds an empty last field.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const auto bar = line.find('|', start);
        // On the last field bar is npos, and substr cuts the oversized count down to the rest of
        // the line.
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// Sets ok to false on a missing file but never back to true, so one flag can be passed through
// several calls and keeps the first failure.
std::vector<std::string> ReadLines(const std::string& path, bool& ok)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    if (!file)
    {
        ServerLog::Error("catalogue", "missing data file " + path);
        ok = false;
        return lines;
    }
    std::string line;
    while (std::getline(file, line))
    {
        // Files with CRLF line ends would otherwise leave a carriage return in the last field, and
        // blank lines would not count as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    }
    return lines;
}
} // namespace

bool Catalogue::Load(Storage& storage, const std::string& dataDir)
{
    return CopyFilesOnce(storage, dataDir) && ReadFromStorage(storage);
}

// Once the mark is stored, the files are no longer read, so later edits to them have no effect on
// that database.
bool Catalogue::CopyFilesOnce(Storage& storage, const std::string& dataDir)
{
    auto mark = storage.Query("SELECT value FROM meta WHERE name = ?", {std::string(LOADED_MARK)});
    if (!mark)
        return false;
    if (!mark->empty())
        return true;
    bool ok = true;
    return storage.Transaction(
        [&]
        {
            for (const char* kind : TABLE_KINDS)
            {
                const auto lines = ReadLines(dataDir + "/" + kind + ".txt", ok);
                // Positions number the kept lines, without comments and blanks. After a failure ok
                // stays false, and the short circuit skips the remaining inserts.
                for (std::size_t i = 0; i < lines.size(); ++i)
                    ok = ok && storage.Execute("INSERT INTO definitions (kind, position, row_text) VALUES (?, ?, ?)",
                                               {std::string(kind), static_cast<std::int64_t>(i), lines[i]});
            }
            const auto versions = ReadLines(dataDir + "/versions.txt", ok);
            for (std::size_t i = 0; i < versions.size(); ++i)
            {
                const auto fields = Split(versions[i]);
                ok = ok && fields.size() == 2 &&
                     storage.Execute("INSERT INTO versions (mode, version, position) VALUES (?, ?, ?)",
                                     {fields[0], fields[1], static_cast<std::int64_t>(i)});
            }
            for (const auto& line : ReadLines(dataDir + "/ingot_packs.txt", ok))
            {
                const auto fields = Split(line);
                const auto id = fields.size() == 2 ? TextRules::ParseInteger(fields[0], 0, BIG) : std::nullopt;
                const auto ingots = fields.size() == 2 ? TextRules::ParseInteger(fields[1], 1, BIG) : std::nullopt;
                ok = ok && id && ingots &&
                     storage.Execute("INSERT INTO ingot_packs (id, ingots) VALUES (?, ?)", {*id, *ingots});
            }
            // Written last and in the same transaction as the rows, so that the mark stands only
            // for a complete load.
            ok = ok && storage.Execute("INSERT INTO meta (name, value) VALUES (?, ?)", {std::string(LOADED_MARK), "1"});
            if (!ok)
                ServerLog::Error("catalogue", "definition tables not loaded");
            return ok;
        });
}

// Expects the containers to be empty, since rows and versions are appended to what is there.
bool Catalogue::ReadFromStorage(Storage& storage)
{
    // File order matters beyond display: the last experience row supplies the maximum levels
    // below.
    auto rows = storage.Query("SELECT kind, row_text FROM definitions ORDER BY kind, position");
    auto versions = storage.Query("SELECT mode, version FROM versions ORDER BY position");
    auto packs = storage.Query("SELECT id, ingots FROM ingot_packs");
    if (!rows || !versions || !packs)
        return false;
    for (const auto& row : *rows)
        rows_[row[0]].push_back(row[1]);
    for (const auto& row : *versions)
        versions_.emplace_back(row[0], row[1]);
    for (const auto& row : *packs)
        packs_[TextRules::ParseInteger(row[0], 0, BIG).value_or(-1)] =
            TextRules::ParseInteger(row[1], 0, BIG).value_or(0);

    for (const auto& line : rows_["ships"])
    {
        const auto f = Split(line);
        // Checked before any field is read, because the indexes below reach up to 32.
        if (f.size() != SHIP_FIELDS)
        {
            ServerLog::Error("catalogue", "ship row with a wrong field count");
            return false;
        }
        Ship ship;
        auto id = TextRules::ParseInteger(f[0], 100100100, 100100599);
        auto cost = TextRules::ParseInteger(f[10], 0, BIG);
        auto slots = TextRules::ParseInteger(f[22], 0, 100);
        auto stack = TextRules::ParseInteger(f[23], 0, 100);
        auto tier = TextRules::ParseInteger(f[31], 1, 3);
        auto level = TextRules::ParseInteger(f[32], 0, 1000);
        // One number missing or out of range stops the whole load instead of dropping the ship.
        // For example, a tier of 4 is refused, as only 1 to 3 are accepted.
        if (!id || !cost || !slots || !stack || !tier || !level)
        {
            ServerLog::Error("catalogue", "ship row with a bad number: " + f[0]);
            return false;
        }
        ship.id = *id;
        ship.goldCost = *cost;
        ship.itemSlots = static_cast<int>(*slots);
        ship.itemStack = static_cast<int>(*stack);
        ship.tier = static_cast<int>(*tier);
        ship.levelUnlocked = static_cast<int>(*level);
        ship.forPlayers = f[25] == "Player" || f[25] == "All";
        // If an id occurs twice, the later row replaces the earlier one.
        ships_[ship.id] = ship;
    }
    for (const auto& line : rows_["items"])
    {
        const auto f = Split(line);
        // The field count is tested first, so a short row gives nullopt here and f[6] and f[9] are
        // never read from it.
        auto id = f.size() == ITEM_FIELDS ? TextRules::ParseInteger(f[0], 100101101, 100101299) : std::nullopt;
        auto cost = f.size() == ITEM_FIELDS ? TextRules::ParseInteger(f[6], 0, BIG) : std::nullopt;
        if (!id || !cost)
        {
            ServerLog::Error("catalogue", "malformed item row");
            return false;
        }
        items_[*id] = Item{*id, *cost, f[9] == "BulletWeapon"};
    }
    // The last row holds the highest player level in its first field and the highest ship level in
    // its second. Without usable values the limits are 50 and 5.
    if (const auto& experience = rows_["experience"]; !experience.empty())
    {
        const auto f = Split(experience.back());
        if (f.size() >= 2)
        {
            maxPlayerLevel_ = static_cast<int>(TextRules::ParseInteger(f[0], 1, 1000).value_or(50));
            maxShipLevel_ = static_cast<int>(TextRules::ParseInteger(f[1], 1, 100).value_or(5));
        }
    }
    return true;
}

// An unknown kind gives a shared empty list, so the returned reference is always valid. Using find
// rather than operator[] keeps the lookup from adding entries, which matters when several threads
// read.
const std::vector<std::string>& Catalogue::Rows(const std::string& kind) const
{
    static const std::vector<std::string> NONE;
    auto found = rows_.find(kind);
    return found == rows_.end() ? NONE : found->second;
}

// The pointer refers into the map and must not outlive the catalogue; null means an unknown id.
const Catalogue::Ship* Catalogue::FindShip(std::int64_t id) const
{
    auto found = ships_.find(id);
    return found == ships_.end() ? nullptr : &found->second;
}

const Catalogue::Item* Catalogue::FindItem(std::int64_t id) const
{
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> Catalogue::PackIngots(std::int64_t packId) const
{
    auto found = packs_.find(packId);
    if (found == packs_.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> Catalogue::Versions(const std::string& mode) const
{
    std::vector<std::string> list;
    for (const auto& [m, version] : versions_)
        if (m == mode)
            list.push_back(version);
    return list;
}

// Takes the total experience and pays for one level after another until the rest is too small.
// With 5000, level 2 costs 4500 and leaves 500, less than the 7000 for level 3, so the result is
// 2. Reaching a cost exactly is enough to gain the level.
int Catalogue::PlayerLevel(std::int64_t globalExperience) const
{
    if (maxPlayerLevel_ < 2)
        return 1;
    int level = 1;
    for (std::int64_t k = 2; level < maxPlayerLevel_; ++k)
    {
        if (globalExperience < Delta(k))
            break;
        globalExperience -= Delta(k);
        level = static_cast<int>(k);
    }
    return level;
}

// Ships pay from the same Delta curve, but each tier starts ten steps further along it. Going from
// level 1 to 2 uses Delta(2) = 4500 in tier 1 and Delta(12) = 74500 in tier 2.
int Catalogue::ShipLevel(std::int64_t experience, int tier) const
{
    int level = 1;
    while (level < maxShipLevel_)
    {
        const std::int64_t d = Delta(10 * tier + level - 9);
        if (experience < d)
            break;
        experience -= d;
        ++level;
    }
    return level;
}

// Level 1 costs 40 percent of the ship's price, levels 2 to 4 each cost half as much again, and
// level 5 doubles level 4. For a ship of 1000 gold that is 400, 600, 900, 1350 and 2700. Each step
// rounds down, so merging the steps into one factor could change prices.
std::int64_t Catalogue::UpgradePrice(int level, std::int64_t goldCost)
{
    std::int64_t price = goldCost * 8 / 20;
    for (int l = 2; l <= level && l <= 4; ++l)
        price = price * 15 / 10;
    return level >= 5 ? 2 * price : price;
}

// Expects a condition from 0 to 100: at 75 the repair costs 25 * 2900 / 100 = 725, and at 100
// nothing.
std::int64_t Catalogue::RepairCost(std::int64_t conditionOfUse)
{
    return (100 - conditionOfUse) * 2900 / 100;
}

} // namespace backend

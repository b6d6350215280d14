#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace backend
{
class Storage;

// The definition tables (ships, consumables, upgrades, experience, physics, versions, ingot packs):
// copied from the data files into the database at first start, then read from the database into memory.
// Read-only once loaded, so every server thread may use it.
class Catalogue
{
public:
    struct Ship
    {
        std::int64_t id = 0;
        std::int64_t goldCost = 0;
        int tier = 1;
        int levelUnlocked = 1;
        bool forPlayers = false;
        int itemSlots = 0;
        int itemStack = 1;
    };
    struct Item
    {
        std::int64_t id = 0;
        std::int64_t goldCost = 0;
        bool weapon = false;
    };

    // False (reason logged) when a data file is missing or a row is malformed.
    [[nodiscard]] bool Load(Storage& storage, const std::string& dataDir);

    const std::vector<std::string>& Rows(const std::string& kind) const; // "ships", "items", ...
    const Ship* FindShip(std::int64_t id) const;
    const Item* FindItem(std::int64_t id) const;
    std::optional<std::int64_t> PackIngots(std::int64_t packId) const;
    std::vector<std::string> Versions(const std::string& mode) const;

    int MaxPlayerLevel() const { return maxPlayerLevel_; }
    int MaxShipLevel() const { return maxShipLevel_; }

    // Delta(n) = 500 n^2 + 2500: experience from level n - 1 to level n.
    static std::int64_t Delta(std::int64_t n) { return 500 * n * n + 2500; }
    int PlayerLevel(std::int64_t globalExperience) const;
    int ShipLevel(std::int64_t experience, int tier) const;
    // Gold price of upgrade level `level` for a ship of catalogue price `goldCost`.
    static std::int64_t UpgradePrice(int level, std::int64_t goldCost);
    // 29 gold per missing percent of condition.
    static std::int64_t RepairCost(std::int64_t conditionOfUse);

private:
    [[nodiscard]] bool CopyFilesOnce(Storage& storage, const std::string& dataDir);
    [[nodiscard]] bool ReadFromStorage(Storage& storage);

    std::map<std::string, std::vector<std::string>> rows_;
    std::map<std::int64_t, Ship> ships_;
    std::map<std::int64_t, Item> items_;
    std::map<std::int64_t, std::int64_t> packs_;
    std::vector<std::pair<std::string, std::string>> versions_;
    int maxPlayerLevel_ = 50;
    int maxShipLevel_ = 5;
};

} // namespace backend

#pragma once
// Readers of the four definition tables the login scene downloads (experience, physics and
// gameplay, ships, items): "|" rows separated by line feeds, fields not trimmed, integers strict.
// A row that is too short or holds a field that does not read is skipped with a warning, never
// half applied.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Localisation;
}

namespace game
{

class ConsumableDefinition;
class GameConfigurationManager;
class ShipDefinition;

namespace definition_rows
{

constexpr std::size_t EXPERIENCE_FIELDS = 9;
constexpr std::size_t PHYSICS_FIELDS = 8;
constexpr std::size_t SHIP_FIELDS = 34;
constexpr std::size_t ITEM_FIELDS = 10;

using Row = std::vector<std::string_view>;

// Split on "\n" (the caller has removed every "\r\n"); empty lines and lines without "|" are left
// out. The rows view into `text`, which must outlive them.
std::vector<Row> PipeRows(const std::string& text);
std::vector<Row> PipeRows(std::string&&) = delete; // the rows would outlive the text
// Decimal with an optional sign, nothing else around it.
std::optional<int> StrictInt(std::string_view field);

// Each writes its statics only when the whole row reads.
bool ApplyExperienceRow(const Row& row, GameConfigurationManager& config);
bool ApplyPhysicsRow(const Row& row, GameConfigurationManager& config);
// Name and description looked up in the localisation's current language.
std::shared_ptr<ShipDefinition> ShipFromRow(const Row& row, const engine::Localisation& texts);
std::shared_ptr<ConsumableDefinition> ConsumableFromRow(const Row& row);

} // namespace definition_rows
} // namespace game

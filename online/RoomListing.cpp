/*
 * Turns the room list reported by the service into rows under Grid. OnRoomListUpdate destroys the
 * old rows and builds new ones through NewRow, which fills the child texts by name using ModeText
 * and MapText. Rows carry no room id: DeleteRoom recognises a row by its first text, so that text
 * has to stay the room's name.
 */
#include "online/RoomListing.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/OnlineNames.h"

#include <sstream>

namespace game
{
namespace
{

// Formats whichever type the property holds; a value of another type gives an empty string.
std::string Printed(const net::Value& v)
{
    if (const auto* i = std::get_if<int32_t>(&v))
        return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* f = std::get_if<float>(&v))
    {
        std::ostringstream out;
        out << *f;
        return out.str();
    }
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "True" : "False";
    return {};
}

// The search resumes after the inserted text, so a replacement containing the token is not
// replaced again. The token must not be empty, since an empty one is found at each position and
// the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void SetChildText(engine::GameObject& row, const char* name, const std::string& text)
{
    if (engine::GameObject* child = row.FindChild(name))
        if (auto* t = child->GetComponent<engine::Text>())
            t->text = text;
}

const std::string* FirstText(const engine::GameObject& row)
{
    auto* t = row.GetComponentInChildren<engine::Text>(true);
    return t ? &t->text : nullptr;
}

} // namespace

// Kills and mode together win over time. Any mode other than MODE_FFA is shown as team deathmatch,
// with the kills value filling its limit; the time limit is used only when kills or mode is
// missing.
std::string RoomListing::ModeText(const net::RoomInfo& room) const
{
    const engine::Localisation& loc = Instance().Service<engine::Localisation>();
    const auto& props = room.customProperties;
    const auto kills = props.find(online::PROP_KILLS);
    const auto mode = props.find(online::PROP_MODE);
    const auto time = props.find(online::PROP_TIME);
    if (kills != props.end() && mode != props.end())
    {
        if (Printed(mode->second) == online::MODE_FFA)
            return loc.Text(online::KEY_FFA) + " " +
                   Replaced(loc.Text(online::KEY_FFA_LIMITS), "#kilNbr#", Printed(kills->second));
        return loc.Text(online::KEY_TDM) + " " +
               Replaced(loc.Text(online::KEY_TDM_LIMITS), "#TicketLimit#", Printed(kills->second));
    }
    if (time != props.end())
        return loc.Text(online::KEY_GNR) + " " +
               Replaced(loc.Text(online::KEY_GNR_LIMITS), "#timeLimit#", Printed(time->second));
    return "-------";
}

std::string RoomListing::MapText(const net::RoomInfo& room) const
{
    const auto map = room.customProperties.find(online::PROP_MAP);
    if (map == room.customProperties.end())
        return {};
    const auto* n = std::get_if<int32_t>(&map->second);
    const std::string number = Printed(map->second);
    // Integers below 10 are padded: 3 gives "Multi.Map03" and 12 gives "Multi.Map12". A number
    // stored as a string is not padded.
    const std::string key = (n && *n < 10 ? "Multi.Map0" : "Multi.Map") + number;
    return Instance().Service<engine::Localisation>().Text(key);
}

void RoomListing::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms)
{
    engine::GameObject* grid = Grid.Get();
    if (!grid)
        return;
    for (engine::GameObject* row : grid->Children())
        if (!row->IsDestroyed())
            GetScene().Destroy(*row);
    for (const net::RoomInfo& room : rooms)
    {
        if (room.removedFromList)
        {
            // The old rows are gone by now, so this can only hit a row built earlier from the same
            // list.
            DeleteRoom(room);
            continue;
        }
        NewRow(room);
    }
}

engine::GameObject* RoomListing::NewRow(const net::RoomInfo& room)
{
    engine::GameObject* grid = Grid.Get();
    if (!grid || RoomNamePrefab.empty())
        return nullptr;
    engine::GameObject* row = GetScene().Instantiate(RoomNamePrefab, {}, 0.0f, grid);
    if (!row)
        return nullptr;
    // DeleteRoom compares the row's first text with room.name, so a text placed before the name in
    // the prefab would break the match.
    SetChildText(*row, online::ROW_TITLE, room.name);
    SetChildText(*row, online::ROW_MODE, ModeText(room));
    SetChildText(*row, online::ROW_MAP, MapText(room));
    SetChildText(*row, online::ROW_PLAYERS, std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
    SetChildText(*row, online::ROW_NAME, room.name);
    if (auto* button = row->GetComponentInChildren<engine::Button>(true))
        button->SetInteractable(room.open);
    return row;
}

void RoomListing::AddRoom(const net::RoomInfo& room)
{
    // Removing a row of the same name first keeps a room added twice down to one row.
    DeleteRoom(room);
    if (engine::GameObject* row = NewRow(room))
    {
        SetChildText(*row, online::ROW_MODE, "");
        SetChildText(*row, online::ROW_MAP, "");
    }
}

void RoomListing::DeleteRoom(const net::RoomInfo& room)
{
    engine::GameObject* grid = Grid.Get();
    if (!grid)
        return;
    // Rows already marked destroyed can still be among the children and are passed over.
    for (engine::GameObject* row : grid->Children())
        if (const std::string* first = FirstText(*row); !row->IsDestroyed() && first && *first == room.name)
            GetScene().Destroy(*row);
}

} // namespace game

// The lobby's ways into a room: the options screen, room creation, quick rooms, matchmaking and joins by name.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/Client.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"
#include "online/OnlineText.h"

namespace game
{
namespace
{

using online_text::SetText;
using online_text::Show;

// Slider value the no-argument and by-name searches set before a room may be created. CreateRoom
// turns it into 8 seats in each mode: FFA and GoldenRun truncate 8 to 8, TDM doubles it to 16 and
// the cap brings that back to 8.
constexpr int MATCHMAKING_SLIDER = 8;
constexpr int MATCHMAKING_KILLS = 15;
constexpr int MATCHMAKING_TIME = 10;
constexpr int QUICK_ROOM_PLAYERS = 4;
constexpr int DEFAULT_LIMIT = 10;
constexpr int TDM_DEFAULT_TICKETS = 25;

// Gives the text stored under PROP_MODE and compared by matchmaking, so both sides must come from
// here. FFA leaves the switch by break, so the last return serves it and also a value outside the
// enum.
const char* ModeName(OnlineMode mode)
{
    switch (mode)
    {
    case OnlineMode::GoldenRun:
        return online::MODE_GOLDEN_RUN;
    case OnlineMode::TDM:
        return online::MODE_TDM;
    case OnlineMode::FFA:
        break;
    }
    return online::MODE_FFA;
}

} // namespace

// ---------------------------------------------------------------- room options

void OnlineMenuManager::CreateRoomOptions()
{
    Show(connectScreen, false);
    Show(optionsScreen, true);
    GameSettings& settings = GameSettings::Of(Instance());
    settings.GameStatus = GameStatus::CreatingRoom;
    Select(btn_Option);
    // Cleared without notifying, so emptying the field does not count as the player editing the
    // name.
    if (engine::InputField* field = createRoomInput.Get())
        field->SetTextWithoutNotify("");
    // 0 means no fixed map: CreateRoom draws one at random when currentMap is not above 0.
    currentMap = 0;
    if (!mapsText.empty())
        SetText(mapValue, mapsText[0]);
    settings.OnlineMode = OnlineMode::FFA;
    newMode = 0;
    GetModeValue(0);
    // These two are positions 1 to 6 in the limit lists, not the limits; killNumber and
    // goldDropTime hold the numbers a room is created with.
    ticketKillsValue = 1;
    timerValue = 1;
    killNumber = DEFAULT_LIMIT;
    goldDropTime = DEFAULT_LIMIT;
    SetText(TicketKillsValueText, std::to_string(DEFAULT_LIMIT));
    SetText(TimerValueText, std::to_string(DEFAULT_LIMIT));
    Show(timerButton, false);
    Show(ticketButton, true);
    if (engine::Slider* slider = maxPlayerSlider.Get())
    {
        slider->SetValueWithoutNotify(slider->MaxValue());
        SetText(maxPlayersValue, std::to_string(ShownMaxPlayers(OnlineMode::FFA, slider->Value())));
    }
}

// Updates only the mode label and which limit button is visible; the settings stay untouched. The
// number is the integer value of OnlineMode, as ChangeMode passes it, and any number but 0, 1 or 2
// leaves the screen as it was.
void OnlineMenuManager::GetModeValue(int mode)
{
    switch (mode)
    {
    case 0:
        SetText(modeValue, Tr(online::KEY_FFA));
        Show(ticketButton, true);
        Show(timerButton, false);
        break;
    case 1:
        SetText(modeValue, Tr(online::KEY_GNR));
        Show(timerButton, true);
        Show(ticketButton, false);
        break;
    case 2:
        SetText(modeValue, Tr(online::KEY_TDM));
        Show(ticketButton, true);
        Show(timerButton, false);
        break;
    default:
        break;
    }
}

// Sends a left or right step to the switch that is selected now, found by the name of its scene
// object. While backCompleted is set the step is dropped, which keeps a held stick from racing
// through the values.
void OnlineMenuManager::ChangeValues(const std::string& direction)
{
    StartRoutine(RefreshBack(BACK_HOLD_SECONDS));
    if (backCompleted)
        return;
    const engine::EventSystem* events = engine::EventSystem::Current(Instance());
    const engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    if (!selected)
        return;
    const std::string& name = selected->Name();
    if (name == online::SWITCH_MODE)
        ChangeMode(direction);
    else if (name == online::SWITCH_MAP)
        ChangeMap(direction);
    else if (name == online::SWITCH_KILLS || name == online::SWITCH_TIME)
        ChangeLimit(direction);
    else
        return;
    // Reached only after one of the switches took the step. With something else selected the
    // method returns earlier, so such a press does not start the hold-off.
    backCompleted = true;
}

// Steps the mode and resets what depends on it: slider range, player count, visible limit block
// and, for FFA and TDM, the limit itself. Any direction other than "left" or "right" changes
// nothing.
void OnlineMenuManager::ChangeMode(const std::string& direction)
{
    if (direction != "left" && direction != "right")
        return;
    GameSettings& settings = GameSettings::Of(Instance());
    // Right goes down by one and left goes up. Adding 3 before the remainder matters because %
    // keeps a negative sign in C++: from 0, right gives -1, then 2 % 3 = 2; from 2, left gives 3,
    // then 6 % 3 = 0.
    int mode = static_cast<int>(settings.OnlineMode) + (direction == "right" ? -1 : 1);
    mode = (mode + 3) % 3;
    settings.OnlineMode = static_cast<OnlineMode>(mode);
    newMode = mode;
    GetModeValue(newMode);
    engine::Slider* slider = maxPlayerSlider.Get();
    switch (settings.OnlineMode)
    {
    case OnlineMode::FFA:
    case OnlineMode::GoldenRun:
        Show(FFAKills, settings.OnlineMode == OnlineMode::FFA);
        Show(GoldDropTimeForWin, settings.OnlineMode == OnlineMode::GoldenRun);
        if (slider)
        {
            // The range is set before the value: coming from TDM the slider still ends at 4, and 8
            // would lie outside it.
            slider->SetMinValue(2.0f);
            slider->SetMaxValue(8.0f);
            slider->SetValueWithoutNotify(8.0f);
            SetText(maxPlayersValue, std::to_string(ShownMaxPlayers(settings.OnlineMode, slider->Value())));
        }
        // GoldenRun shares the slider range but skips this reset, so goldDropTime keeps the value
        // chosen earlier.
        if (settings.OnlineMode == OnlineMode::FFA)
        {
            settings.killLimit = KillNumber::Value1;
            killNumber = DEFAULT_LIMIT;
            SetText(TicketKillsValueText, std::to_string(killNumber));
        }
        break;
    case OnlineMode::TDM:
        Show(FFAKills, true);
        Show(GoldDropTimeForWin, false);
        if (slider)
        {
            // In TDM the slider counts half the room: its range 1 to 4 stands for 2 to 8 players,
            // and the label shows the doubled number, so 4 reads as 8.
            slider->SetMinValue(1.0f);
            slider->SetMaxValue(4.0f);
            slider->SetValueWithoutNotify(4.0f);
            SetText(maxPlayersValue, std::to_string(ShownMaxPlayers(OnlineMode::TDM, slider->MaxValue())));
        }
        settings.ticketLimit = TicketNumber::Value1;
        // killNumber serves two modes, kills in FFA and tickets in TDM, so it has to be replaced
        // on a mode change or the old mode's number would go into the room.
        killNumber = TDM_DEFAULT_TICKETS;
        SetText(TicketKillsValueText, std::to_string(killNumber));
        break;
    }
    Select(online::SWITCH_MODE);
}

// Moves the chosen map one step and mirrors it in currentMap, the field CreateRoom reads. Here
// right is the forward step, unlike in ChangeMode.
void OnlineMenuManager::ChangeMap(const std::string& direction)
{
    if (direction != "left" && direction != "right")
        return;
    GameSettings& settings = GameSettings::Of(Instance());
    settings.mapChosen = StepMap(settings.mapChosen, direction == "right" ? 1 : -1);
    currentMap = static_cast<int>(settings.mapChosen);
    // mapsText is filled outside this method and may be shorter than the list of maps; the label
    // then keeps its old text while the choice still changes.
    if (currentMap < static_cast<int>(mapsText.size()))
        SetText(mapValue, mapsText[currentMap]);
    Select(online::SWITCH_MAP);
}

// Steps the limit that belongs to the current mode: killLimit for FFA, ticketLimit for TDM,
// timeLimit for GoldenRun. Each has six positions and wraps at both ends.
void OnlineMenuManager::ChangeLimit(const std::string& direction)
{
    if (direction != "left" && direction != "right")
        return;
    const int step = direction == "right" ? 1 : -1;
    // Works on positions 1 to 6 by shifting to 0 to 5 and back. From 6, right gives (5 + 1 + 6) %
    // 6 + 1 = 1; from 1, left gives (0 - 1 + 6) % 6 + 1 = 6.
    auto wrap = [step](int position) { return (position - 1 + step + 6) % 6 + 1; };
    GameSettings& settings = GameSettings::Of(Instance());
    switch (settings.OnlineMode)
    {
    case OnlineMode::FFA:
        ticketKillsValue = wrap(ticketKillsValue);
        // The limit is rebuilt from the first value on each step, so it depends on the position
        // alone: position 3 means two steps on from Value1.
        settings.killLimit = KillNumber::Value1;
        for (int i = 1; i < ticketKillsValue; ++i)
            settings.killLimit = StepKillNumber(settings.killLimit, 1);
        // The enumerator's integer value is itself the limit, so it goes straight to the label
        // and, through killNumber, into the room.
        killNumber = static_cast<int>(settings.killLimit);
        SetText(TicketKillsValueText, std::to_string(killNumber));
        Select(online::SWITCH_KILLS);
        break;
    case OnlineMode::TDM:
        ticketKillsValue = wrap(ticketKillsValue);
        settings.ticketLimit = TicketNumber::Value1;
        for (int i = 1; i < ticketKillsValue; ++i)
            settings.ticketLimit = StepTicketNumber(settings.ticketLimit, 1);
        killNumber = static_cast<int>(settings.ticketLimit);
        SetText(TicketKillsValueText, std::to_string(killNumber));
        Select(online::SWITCH_KILLS);
        break;
    case OnlineMode::GoldenRun:
        timerValue = wrap(timerValue);
        settings.timeLimit = TimeNumber::Value1;
        for (int i = 1; i < timerValue; ++i)
            settings.timeLimit = StepTimeNumber(settings.timeLimit, 1);
        goldDropTime = static_cast<int>(settings.timeLimit);
        SetText(TimerValueText, std::to_string(goldDropTime));
        break;
    }
    if (GetScene().Find(online::SWITCH_TIME))
        Select(online::SWITCH_TIME);
}

// Refreshes the label only. The room's size is taken from the slider itself when CreateRoom runs.
void OnlineMenuManager::ChangeMaxPlayers(float value)
{
    SetText(maxPlayersValue, std::to_string(ShownMaxPlayers(GameSettings::Of(Instance()).OnlineMode, value)));
}

// The field is hidden after each edit by OnRoomField_Changed, so its object is made active before
// it gets the selection and the input focus.
void OnlineMenuManager::NameButtonClicked()
{
    if (engine::InputField* field = createRoomInput.Get())
    {
        field->GetObject().SetActive(true);
        GameGenericMethods::SelectGameObject(&field->GetObject());
        field->ActivateInputField();
    }
}

// Ends the name edit: copies the typed name to the option button's label, selects that button and
// hides the field. The text stays in the field, where CreateRoom reads it; an empty one leaves the
// label alone.
void OnlineMenuManager::OnRoomField_Changed()
{
    engine::InputField* field = createRoomInput.Get();
    if (engine::GameObject* option = btn_Option.Get())
    {
        option->SetActive(true);
        GameGenericMethods::SelectGameObject(option);
        if (field && !field->GetText().empty())
            if (auto* label = option->GetComponentInChildren<engine::Text>(true))
                label->text = field->GetText();
    }
    if (field)
        field->GetObject().SetActive(false);
}

// Joins two random picks from the name list, which may be the same entry twice. Without a list it
// falls back to "Room" and a number from 1000 up.
std::string OnlineMenuManager::RandomRoomName()
{
    const NamesList& list = CurrentNamesList(Instance());
    engine::Random& random = Instance().GetRandom();
    if (list.names.empty())
        return "Room" + std::to_string(random.Range(1000, 10000));
    const auto pick = [&] { return list.names[static_cast<std::size_t>(random.Range(0, (int)list.names.size()))]; };
    // Drawn in its own statement because C++ does not fix the order in which the operands of + are
    // evaluated; this way the first draw is the first half of the name.
    std::string first = pick();
    return first + pick();
}

// Builds a room from the current mode, map, limit and slider, then asks the service for it. The
// matchmaking path ends here too, so its presets must be in those fields before the call.
void OnlineMenuManager::CreateRoom()
{
    net::Client* client = Net();
    if (!client)
        return;
    GameSettings& settings = GameSettings::Of(Instance());
    const float slider = maxPlayerSlider ? maxPlayerSlider->Value() : 8.0f;
    net::RoomOptions options;
    options.maxPlayers = MaxPlayersFor(settings.OnlineMode, slider);
    // A chosen map is sent as it is; 0 is replaced by a random one, so the room carries a definite
    // map number from 1 up.
    const int map = currentMap > 0 ? currentMap : Instance().GetRandom().Range(1, 7);
    options.customProperties[online::PROP_MAP] = map;
    // Stored as std::string on purpose: MatchMakingQueue and LoadGameSettings read it with
    // std::get_if<std::string>, which yields null for any other type.
    options.customProperties[online::PROP_MODE] = std::string(ModeName(settings.OnlineMode));
    // A room carries one limit, under a key that depends on the mode: GoldenRun sends its time,
    // FFA and TDM send killNumber.
    const char* limitKey = settings.OnlineMode == OnlineMode::GoldenRun ? online::PROP_TIME : online::PROP_KILLS;
    options.customProperties[limitKey] = settings.OnlineMode == OnlineMode::GoldenRun ? goldDropTime : killNumber;
    options.lobbyProperties = {online::PROP_MAP, online::PROP_MODE, limitKey};
    GameConfigurationManager::Of(Instance()).GoldOnStart = 0;

    std::string name = createRoomInput ? createRoomInput->GetText() : std::string();
    if (name.empty())
    {
        name = RandomRoomName();
        if (engine::GameObject* option = btn_Option.Get())
            if (auto* label = option->GetComponentInChildren<engine::Text>(true))
                label->text = name;
    }
    (void)client->CreateRoom(name, options);
    LoadBanner("Create", name, false);
}

// Creates a four-player room with no mode, map or limit attached, whatever the options screen
// holds. A generated name is written back to the input field so the player can see it.
void OnlineMenuManager::CreateQuickRoom()
{
    net::Client* client = Net();
    if (!client)
        return;
    std::string name = createRoomInput ? createRoomInput->GetText() : std::string();
    if (name.empty())
    {
        name = RandomRoomName();
        if (engine::InputField* field = createRoomInput.Get())
            field->SetTextWithoutNotify(name);
    }
    net::RoomOptions options;
    options.maxPlayers = QUICK_ROOM_PLAYERS;
    (void)client->CreateRoom(name, options);
}

void OnlineMenuManager::SearchRoom()
{
    Show(connectScreen, false);
    Show(searchScreen, true);
    GameSettings::Of(Instance()).GameStatus = GameStatus::LookingForRoom;
    Select(btn_Choice);
}

// Joins the first open room of the mode that has a free seat, in roomList order. Returns false
// only when none fits and autocreate is off. OnlineMode is set even then, and CreateRoom relies on
// it to make a room of the wanted mode.
bool OnlineMenuManager::MatchMakingQueue(OnlineMode mode, bool autocreate)
{
    GameSettings::Of(Instance()).OnlineMode = mode;
    const std::string wanted = ModeName(mode);
    for (const net::RoomInfo& room : roomList)
    {
        // A room with 7 of 8 players passes, one with 8 of 8 does not.
        if (!room.open || room.removedFromList || room.playerCount >= room.maxPlayers)
            continue;
        // The room's own "mode" decides: a room without one (a quick room) is never matched.
        const auto it = room.customProperties.find(online::PROP_MODE);
        const auto* text = it == room.customProperties.end() ? nullptr : std::get_if<std::string>(&it->second);
        if (!text || *text != wanted)
            continue;
        LoadBanner("Match Found", room.name, true);
        if (net::Client* client = Net())
            (void)client->JoinRoom(room.name);
        return true;
    }
    if (!autocreate)
        return false;
    CreateRoom();
    return true;
}

// Collects the ticked modes from the search screen and tries them in the order the toggles are
// found. Slider, map and limits are preset first because the last attempt may create a room from
// them.
void OnlineMenuManager::MatchMakingQueue()
{
    LoadBanner("Matchmaking", "", true);
    if (engine::Slider* slider = maxPlayerSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(MATCHMAKING_SLIDER));
    currentMap = 0;
    killNumber = MATCHMAKING_KILLS;
    goldDropTime = MATCHMAKING_TIME;
    std::vector<OnlineMode> modes;
    if (engine::GameObject* screen = searchScreen.Get())
        for (engine::Toggle* toggle : screen->GetComponentsInChildren<engine::Toggle>(true))
        {
            const std::string& name = toggle->GetObject().Name();
            if (!toggle->IsOn() || !name.starts_with(online::TOGGLE_PREFIX))
                continue;
            // What follows the prefix is the mode's name: "Toggle_TDM" loses seven characters and
            // leaves "TDM".
            modes.push_back(
                GameSettings::GetGameModeByString(name.substr(std::string_view(online::TOGGLE_PREFIX).size())));
        }
    if (modes.empty())
    {
        // Nothing ticked: say so instead of leaving the banner up for good.
        Back(2);
        ShowFailed();
        return;
    }
    // A room is created only after each ticked mode has been searched. With FFA and TDM ticked and
    // just a TDM room open, FFA returns false and TDM joins; with no room at all, one is created
    // for FFA, the first mode.
    for (OnlineMode mode : modes)
        if (MatchMakingQueue(mode, false))
            return;
    (void)MatchMakingQueue(modes.front(), true);
}

// Searches a single named mode and creates a room at once when none fits, with the same presets as
// the search over ticked modes.
void OnlineMenuManager::MatchMakingQueue(const std::string& modeName)
{
    if (engine::Slider* slider = maxPlayerSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(MATCHMAKING_SLIDER));
    currentMap = 0;
    killNumber = MATCHMAKING_KILLS;
    goldDropTime = MATCHMAKING_TIME;
    (void)MatchMakingQueue(GameSettings::GetGameModeByString(modeName), true);
}

// Joins a listed room by its exact name. The room's mode is loaded into the settings before the
// join is requested, so it is in place when the answer arrives. With no open room of that name
// nothing happens and no banner appears.
void OnlineMenuManager::JoinMatchByRoomName(const std::string& roomName)
{
    for (const net::RoomInfo& room : roomList)
        if (room.open && !room.removedFromList && room.name == roomName)
        {
            LoadGameSettings(room);
            if (net::Client* client = Net())
                (void)client->JoinRoom(roomName);
            LoadBanner("Match Found", roomName, false);
            return;
        }
}

// Takes over only the mode. When the property is missing or holds another type, an empty name is
// handed to GetGameModeByString.
void OnlineMenuManager::LoadGameSettings(const net::RoomInfo& roomInfo)
{
    const auto it = roomInfo.customProperties.find(online::PROP_MODE);
    const auto* text = it == roomInfo.customProperties.end() ? nullptr : std::get_if<std::string>(&it->second);
    GameSettings::Of(Instance()).OnlineMode = GameSettings::GetGameModeByString(text ? *text : std::string());
}

} // namespace game

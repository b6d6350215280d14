/*
 * Turns the backend's friend list text into friend records, either directly on the calling thread
 * or through a Worker that runs one parse on its own thread. The parse and its Worker share a
 * mutex-guarded slot: the parse stores its result there and marks it done, and the owner polls
 * IsDone and then collects the list once. The game's configuration is changed only in InstallInto,
 * so the parse needs no lock on it.
 */
#include "core/HtmlResponseFormatController.h"

#include "core/DataBaseHttpCallController.h"
#include "engine/core/Log.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "friends";

// Needs at least FRIEND_COLUMNS fields, since columns up to 19 are indexed unchecked; the caller
// tests the size first. One unreadable number rejects the row by returning null.
std::shared_ptr<GameConfigurationManager::Friend> ReadRow(const std::vector<std::string_view>& f)
{
    // Indexed by column number, so 0 and 8, which hold text, stay unused, and an empty column 12
    // reads as 0.
    int numbers[13] = {};
    // Columns 1-7 and 9-12 are whole numbers; column 12 may be empty.
    const int numberColumns[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
    for (int column : numberColumns)
    {
        if (column == 12 && f[12].empty())
            continue;
        const auto value = DataBaseHttpCallController::ParseWholeNumber(f[column]);
        if (!value)
            return nullptr;
        numbers[column] = *value;
    }
    // The constructor's order differs from the row's: column 0 goes third, and a fixed 0 sits
    // between columns 8 and 9. Column 13 is true only for exactly "1".
    auto friendRecord = std::make_shared<GameConfigurationManager::Friend>(
        numbers[1], numbers[2], std::string(f[0]), numbers[3], numbers[4], numbers[5], numbers[6], numbers[7],
        std::string(f[8]), 0, numbers[9], numbers[10], numbers[11], numbers[12], f[13] == "1", std::string(f[19]));
    friendRecord->regionName = f[14];
    friendRecord->roomName = f[15];
    friendRecord->gameMode = f[16];
    friendRecord->gameMap = f[17];
    friendRecord->gameState = f[18];
    return friendRecord;
}

} // namespace

GameConfigurationManager::FriendList HtmlResponseFormatController::FormatPlayerFriendListData() const
{
    GameConfigurationManager::FriendList list;
    int skipped = 0;
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(textStream))
    {
        // A line without a separator is not a friend row, so it is not counted as skipped.
        if (line.find('|') == std::string_view::npos)
            continue;
        const auto fields = DataBaseHttpCallController::SplitFields(line, '|');
        std::shared_ptr<GameConfigurationManager::Friend> row;
        if (fields.size() >= FRIEND_COLUMNS)
            row = ReadRow(fields);
        if (!row)
        {
            ++skipped;
            continue;
        }
        list.push_back(std::move(row));
    }
    // Rows come from the network: a bad one is dropped, never allowed to stop the others.
    if (skipped > 0)
        engine::Log::Warning(LOG_TAG, "friend list: " + std::to_string(skipped) + " unreadable row(s) skipped");
    return list;
}

HtmlResponseFormatController::Worker::Worker(std::string textStream) : slot_(std::make_shared<Slot>())
{
    // Captures the slot's shared pointer rather than this, so the Worker can be moved while the
    // parse runs.
    auto parse = [slot = slot_, text = std::move(textStream)]() mutable
    {
        std::optional<GameConfigurationManager::FriendList> list;
        // Nothing may escape a thread: an uncaught exception there ends the whole game.
        try
        {
            list = HtmlResponseFormatController(std::move(text)).FormatPlayerFriendListData();
        }
        catch (...)
        {
            list.reset();
        }
        // Both fields change under one lock, so whoever sees done also sees the result. Done with
        // no result means the parse threw.
        std::lock_guard lock(slot->mutex);
        slot->result = std::move(list);
        slot->done = true;
    };
    try
    {
        // Passes a copy of parse, so the original still holds the text if the thread cannot start
        // and the fallback has to run it.
        thread_ = std::thread(parse);
    }
    catch (const std::system_error& error)
    {
        // No thread to be had: read it here rather than lose the refresh.
        engine::Log::Warning(LOG_TAG, std::string("friend list read on the main thread: ") + error.what());
        parse();
    }
}

HtmlResponseFormatController::Worker::~Worker()
{
    Join();
}

HtmlResponseFormatController::Worker& HtmlResponseFormatController::Worker::operator=(Worker&& other) noexcept
{
    if (this != &other)
    {
        // Assigning over a joinable std::thread terminates the program, so the old parse is waited
        // for first.
        Join();
        slot_ = std::move(other.slot_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void HtmlResponseFormatController::Worker::Join()
{
    if (thread_.joinable())
        thread_.join();
}

bool HtmlResponseFormatController::Worker::IsDone() const
{
    // A moved-from worker has no slot; it counts as done, so nobody polls it forever.
    if (!slot_)
        return true;
    std::lock_guard lock(slot_->mutex);
    return slot_->done;
}

std::optional<GameConfigurationManager::FriendList> HtmlResponseFormatController::Worker::TakeResult()
{
    if (!slot_)
        return std::nullopt;
    std::optional<GameConfigurationManager::FriendList> out;
    {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->done)
            return std::nullopt;
        out = std::move(slot_->result);
        // A moved-from optional still holds a value, so this reset is what makes a second call
        // return none.
        slot_->result.reset();
    }
    Join();
    return out;
}

bool HtmlResponseFormatController::Worker::InstallInto(GameConfigurationManager& config)
{
    auto list = TakeResult();
    // Also false when the parse failed or its list was already taken; the current friendList then
    // stays. A parsed but empty list does replace it.
    if (!list)
        return false;
    config.friendList = std::move(*list);
    return true;
}

} // namespace game

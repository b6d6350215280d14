#pragma once
// Reads the friend list as the backend answers it (one "|" row per friend) into a new list. The
// top bar runs it on a worker thread so a long list never stalls a frame, and installs the list
// on the main thread.
#include "core/GameConfigurationManager.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace game
{

class HtmlResponseFormatController
{
public:
    static constexpr int FRIEND_COLUMNS = 20;

    explicit HtmlResponseFormatController(std::string textStream) : textStream(std::move(textStream)) {}

    // A new list, one friend per readable row, in answer order. Rows with too few fields or a
    // number that does not read are skipped with a warning. Touches no shared state, so it may
    // run on any thread.
    GameConfigurationManager::FriendList FormatPlayerFriendListData() const;

    // One parse on its own thread. The thread holds only the text and the result slot, never a
    // component, so the scene may unload meanwhile. Destroying the worker waits for the parse.
    class Worker
    {
    public:
        explicit Worker(std::string textStream);
        ~Worker();
        Worker(Worker&&) noexcept = default;
        Worker& operator=(Worker&&) noexcept;
        Worker(const Worker&) = delete;
        Worker& operator=(const Worker&) = delete;

        bool IsDone() const;
        // Main thread: the parsed list once, when the parse has ended; none before and after.
        std::optional<GameConfigurationManager::FriendList> TakeResult();
        // Main thread: makes the parsed list the configuration's friendList. False while parsing.
        bool InstallInto(GameConfigurationManager& config);

    private:
        struct Slot
        {
            mutable std::mutex mutex;
            bool done = false;
            std::optional<GameConfigurationManager::FriendList> result;
        };
        void Join();

        std::shared_ptr<Slot> slot_;
        std::thread thread_;
    };

    std::string textStream;
};

} // namespace game

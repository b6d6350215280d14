#pragma once
// One row of the gold-run leaderboard.
#include <string>

namespace game
{

class Highscore
{
public:
    Highscore() = default;
    Highscore(std::string _username, int _score, int _time)
        : username(std::move(_username)), score(_score), timeRun(_time)
    {
    }

    bool operator==(const Highscore&) const = default;

    std::string username;
    int score = 0;
    int timeRun = 0; // seconds of the run
};

} // namespace game

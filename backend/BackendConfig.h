#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace backend
{

// How one backend process runs. Tests shorten the slow hash and drive the clock.
struct BackendConfig
{
    std::string dataDir;  // definition tables loaded into the database at first start
    bool devMode = false; // codes also go to the log; unverified ingot purchases are accepted
    int hashIterations = 120000;
    std::function<std::int64_t()> clock; // seconds; empty: the system clock
    int loginLimit = 10;                 // logins per e-mail per window
    int codeLimit = 5;                   // codes asked per e-mail per window
    int rateWindowSeconds = 900;
    int sessionSeconds = 7 * 24 * 3600;
    int startingGold = 5000;
};

} // namespace backend

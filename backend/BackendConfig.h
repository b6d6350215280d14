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
    int loginLimit = 10;                 // failed logins per e-mail per window before the delay starts
    int loginDelaySeconds = 30;          // then one try per this many seconds for that e-mail
    int loginAddressLimit = 60;          // logins from one address per window, whatever the e-mail
    int codeLimit = 5;                   // codes asked per e-mail per window
    int codeAddressLimit = 30;           // codes asked or tried from one address per window
    int resultLimit = 30;                // results sent per account (guests: per address) per window
    int resultSlackSeconds = 60;         // how far a run's claimed start may reach back before the last one ended
    int rateWindowSeconds = 900;
    int sessionSeconds = 7 * 24 * 3600;
    int startingGold = 5000;
};

} // namespace backend

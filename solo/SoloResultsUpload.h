#pragma once
// The results upload of a solo run that ended. It lives on its own object kept across scene
// loads, so leaving the run at once (retry, menu) does not drop it, and the save record keeps
// the run's figures (gold banked, best gold, multiplier) until the backend has confirmed them.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/http/Url.h"

#include <functional>
#include <string>

namespace game
{

class SoloResultsUpload final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "SoloResultsUpload";

    // Reads the run (ship tagged "Player", clock on the "Canvas") and the save record now and sends
    // the form. done(confirmed) is called once the backend answered, or the request failed; it is
    // not called when the game closes first.
    static SoloResultsUpload* Start(engine::Scene& scene, std::function<void(bool confirmed)> done = {});

    engine::Routine Send(std::string url, engine::UrlFields form);

    bool answered = false;
    bool confirmed = false;

private:
    void ForgetSentFigures();

    std::function<void(bool)> done_;
    int sentGoldInSoloMod_ = 0;
    int sentBestGold_ = 0;
    int multiplierAtSend_ = 0;
    int multiplierAfter_ = 0;
};

} // namespace game

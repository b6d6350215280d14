/*
 * Sends the figures of a finished run and clears them from the save record only after a confirmed
 * answer. Start copies the sent values onto the component before it launches Send. Send waits for
 * the request, sets the public flags, has ForgetSentFigures clean the record on success, then
 * gives up the holder object and reports to the callback last.
 */
#include "solo/SoloResultsUpload.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/Highscores.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/http/HttpRequest.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "highscores";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
constexpr const char* STATUS_SUCCESS = "<Status>Success</Status>";
} // namespace

// Use the returned pointer only until the answer has been handled, because Send then destroys the
// object that carries the component.
SoloResultsUpload* SoloResultsUpload::Start(engine::Scene& scene, std::function<void(bool)> done)
{
    engine::GameInstance& instance = scene.Instance();
    const SoloRunCounters run = Highscores::ReadRunCounters(scene);
    const float timePassed = Highscores::ReadTimePassed(scene);

    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const bool loggedIn = config.appUserType == GameConfigurationManager::AppUserType::Login;
    SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    engine::UrlFields form = Highscores::BuildResultForm(instance, run, timePassed, record);
    const std::string url = Highscores::BuildResultUrl(instance);
    engine::Log::Info(LOG_TAG, UPLOAD_HEADER + DataBaseHttpCallController::MaskRequestForLog(url, form));

    engine::GameObject& holder = scene.CreateObject(OBJECT_NAME);
    scene.KeepAcrossLoads(holder);
    auto& upload = holder.AddComponent<SoloResultsUpload>();
    upload.done_ = std::move(done);
    // The record may change while the request is under way, so the later clean-up compares against
    // these copies.
    upload.sentGoldInSoloMod_ = record.data_GoldInSoloMod;
    upload.sentBestGold_ = record.data_BestGoldInOneRun;
    upload.multiplierAtSend_ = record.data_Multiplier;
    // The multiplier left after a confirmed upload: 0 for a logged-in user, the run's own for the
    // others.
    upload.multiplierAfter_ = loggedIn ? 0 : run.goldMultiplier;
    upload.StartRoutine(upload.Send(url, std::move(form)));
    return &upload;
}

engine::Routine SoloResultsUpload::Send(std::string url, engine::UrlFields form)
{
    auto request = DataBaseHttpCallController::SendForm(Instance(), std::move(url), std::move(form));
    co_await engine::WaitForRequest(request);
    if (request->Result() == engine::HttpResult::Cancelled)
        co_return; // the game is closing; the figures stay in the record for the next upload
    // Also set when the request failed: it says that the attempt is over, and confirmed tells how
    // it went.
    answered = true;
    if (request->NoAnswer())
        engine::Log::Error(LOG_TAG, UPLOAD_HEADER + request->Error());
    else
    {
        engine::Log::Info(LOG_TAG, UPLOAD_HEADER + DataBaseHttpCallController::MaskAnswerForLog(request->Body()));
        // A successful request is not enough; the body must carry the success marker too.
        confirmed = request->Result() == engine::HttpResult::Success &&
                    request->Body().find(STATUS_SUCCESS) != std::string::npos;
        if (!confirmed)
            engine::Log::Warning(LOG_TAG, "results upload refused; the run's figures are kept");
    }
    if (confirmed)
        ForgetSentFigures();
    // Taken out before the holder is destroyed and called last, so the callback finds the record
    // already updated.
    auto done = std::move(done_);
    GetScene().Destroy(GetObject());
    if (done)
        done(confirmed);
}

// Gold is subtracted rather than zeroed: if 300 was sent and 200 more banked since, 500 - 300
// leaves 200 for the next upload.
void SoloResultsUpload::ForgetSentFigures()
{
    SaveDataManager& saves = SaveDataManager::Of(Instance());
    SaveData& record = saves.LoadDatas();
    // Only what this upload carried is cleared: a run banked meanwhile keeps its own figures.
    record.data_GoldInSoloMod = std::max(0, record.data_GoldInSoloMod - sentGoldInSoloMod_);
    // An equal value is taken as unchanged since the send; a different best from a later run is
    // kept.
    if (record.data_BestGoldInOneRun == sentBestGold_)
        record.data_BestGoldInOneRun = 0;
    if (record.data_Multiplier == multiplierAtSend_)
        record.data_Multiplier = multiplierAfter_;
    saves.SetVhSaveData(saves.VhSaveData());
    GameConfigurationManager::Of(Instance()).ReloadData();
}

} // namespace game

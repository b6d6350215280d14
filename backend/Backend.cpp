/*
 * Starts the backend and routes each request to its handler. Initialise prepares the store and
 * fills one action table; Handle then looks handlers up in it by script and action, and turns a
 * standard exception from a handler into a server error answer. Until Initialise has built the
 * context, Handle refuses every request.
 */
#include "backend/Backend.h"

#include "backend/AccountActions.h"
#include "backend/DefinitionActions.h"
#include "backend/PlayerActions.h"
#include "backend/Schema.h"
#include "backend/ServerLog.h"
#include "backend/ShopActions.h"
#include "backend/SocialActions.h"

#include <exception>

namespace backend
{

Backend::Backend(Storage& storage, BackendConfig config) : storage_(storage), config_(std::move(config)) {}

bool Backend::Initialise()
{
    if (!Schema::Create(storage_) || !catalogue_.Load(storage_, config_.dataDir))
        return false;
    // Built only after the catalogue has loaded, since the context keeps a reference to it. A set
    // context_ is also how Handle knows that start-up got this far.
    context_ = std::make_unique<BackendContext>(storage_, catalogue_, config_);
    AccountActions::Register(*context_, actions_);
    DefinitionActions::Register(*context_, actions_);
    PlayerActions::Register(*context_, actions_);
    ShopActions::Register(*context_, actions_);
    SocialActions::Register(*context_, actions_);
    return true;
}

Answer Backend::Handle(const ActionRequest& request)
{
    if (!context_)
        return Answer::Failure(keys::SERVER_ERROR);
    const auto found = actions_.find(request.Script() + "?" + request.Action());
    if (found == actions_.end())
        return Answer::Failure(keys::UNKNOWN_ACTION);
    // A field given twice could mean two things; such a request is refused whole.
    if (request.HasRepeatedField())
        return Answer::Failure(keys::PARAMETER_MISSING);
    try
    {
        Answer answer = found->second(request);
        ServerLog::Info("request",
                        request.Action() + (answer.IsSuccess() ? " answered" : " refused: " + answer.Information()));
        return answer;
    }
    catch (const std::exception& error)
    {
        // The exception text goes to the log only; the caller gets the general key.
        ServerLog::Error("request", request.Action() + " failed: " + error.what());
        return Answer::Failure(keys::SERVER_ERROR);
    }
}

} // namespace backend

#pragma once
#include "backend/ActionRequest.h"
#include "backend/Answer.h"
#include "backend/BackendConfig.h"
#include "backend/BackendContext.h"
#include "backend/Catalogue.h"

#include <memory>

namespace backend
{
class Storage;

// The stand-in backend: every action of the four scripts, answered from its storage.
class Backend
{
public:
    Backend(Storage& storage, BackendConfig config);

    // Creates the tables and loads the definitions; false (reason logged) when the store is unusable.
    [[nodiscard]] bool Initialise();
    // Answers one action; an unknown action or a malformed request gets a failure, never an exception.
    Answer Handle(const ActionRequest& request);

private:
    Storage& storage_;
    BackendConfig config_;
    Catalogue catalogue_;
    std::unique_ptr<BackendContext> context_;
    ActionTable actions_;
};

} // namespace backend

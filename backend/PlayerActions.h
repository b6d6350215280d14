#pragma once
#include "backend/BackendContext.h"

namespace backend
{

// Profiles, statistics, fleets, results and high scores.
class PlayerActions
{
public:
    static void Register(BackendContext& context, ActionTable& table);
};

} // namespace backend

#pragma once
#include "backend/BackendContext.h"

namespace backend
{

// Definition-script actions: definition tables and released versions.
class DefinitionActions
{
public:
    static void Register(BackendContext& context, ActionTable& table);
};

} // namespace backend

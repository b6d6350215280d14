#pragma once
#include "backend/BackendContext.h"

namespace backend
{

// Login-script actions: sign-up, codes, validation, login, password reset, account deletion, presence.
class AccountActions
{
public:
    static void Register(BackendContext& context, ActionTable& table);
};

} // namespace backend

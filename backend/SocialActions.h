#pragma once
#include "backend/BackendContext.h"

namespace backend
{

// Mails, friends and friend requests.
class SocialActions
{
public:
    static void Register(BackendContext& context, ActionTable& table);
};

} // namespace backend

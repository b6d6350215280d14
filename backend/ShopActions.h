#pragma once
#include "backend/BackendContext.h"

namespace backend
{

// Shop-script actions: ships, upgrades, items, repairs, ship condition and ingots, all priced here.
class ShopActions
{
public:
    static void Register(BackendContext& context, ActionTable& table);
};

} // namespace backend

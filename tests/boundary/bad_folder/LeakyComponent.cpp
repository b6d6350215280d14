// A game file that reaches past the engine: the boundary check must refuse it.
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

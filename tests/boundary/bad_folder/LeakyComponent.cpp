// A game file that reaches past the engine: the boundary check must refuse it.
#include "engine/GameObject.h"
#include <nlohmann/json.hpp>

#include "world/PointerForDestruction.h"

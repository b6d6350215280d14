// A game file that reaches an engine platform header, and through it SDL: the boundary check must
// refuse it.
#include "engine/platform/SdlEvents.h"

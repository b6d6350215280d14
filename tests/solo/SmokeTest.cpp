#include "engine/core/GameInstance.h"

#include <gtest/gtest.h>

// Keeps the solo test program non-empty while its suites grow.
TEST(SoloLibrary, Links)
{
    SUCCEED();
}

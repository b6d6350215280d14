#include "input/VarnholtControls.h"

#include <gtest/gtest.h>

// Keeps the input test program non-empty while its suites grow.
TEST(InputLibrary, Links)
{
    SUCCEED();
}

#include "core/StringExtensions.h"

#include <gtest/gtest.h>

// Keeps the core test program non-empty while its suites grow.
TEST(CoreLibrary, Links)
{
    SUCCEED();
}

/*
 * ENGINE_ASSERT evaluates its condition once in either build and hands a failure to AssertFailed
 * with its source position; NDEBUG decides whether execution then continues or traps.
 */
#pragma once
// Programmer-error checks: abort in debug builds, log and carry on in release builds.
#include <string_view>

namespace engine::detail
{
// The expression arrives as written in the source: ENGINE_ASSERT(n > 0) passes "n > 0".
void AssertFailed(std::string_view expr, std::string_view file, int line);
}

#ifdef NDEBUG
// The do/while (0) makes the macro a single statement, so it fits an unbraced if/else. Code after
// a failed check still runs here, so a caller must cope with the bad value itself.
#define ENGINE_ASSERT(cond)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
            ::engine::detail::AssertFailed(#cond, __FILE__, __LINE__);                                                 \
    } while (0)
#else
// The trap follows the report, because nothing after it would run.
#define ENGINE_ASSERT(cond)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
        {                                                                                                              \
            ::engine::detail::AssertFailed(#cond, __FILE__, __LINE__);                                                 \
            __builtin_trap();                                                                                          \
        }                                                                                                              \
    } while (0)
#endif

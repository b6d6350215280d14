/*
 * Checks when coroutine routines start, resume and end. A component owns the routines it starts,
 * the tests step the game frame by frame, and counters or a log show how far each routine got. The
 * number of routines still registered with the game shows whether finished and stopped ones were
 * removed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace
{

using engine::Component;
using engine::Routine;

class Owner : public Component
{
};

class Routines : public testing_support::HeadlessFixture
{
protected:
    Owner& MakeOwner() { return GetScene().CreateObject("owner").AddComponent<Owner>(); }
};

// Counts before each wait, so the counter is one more than the number of waits completed. It loops
// until stopped from outside, and it keeps a reference, so the caller's counter must outlive the
// routine.
Routine Count(int& counter, float seconds, bool real)
{
    for (;;)
    {
        ++counter;
        if (real)
            co_await engine::WaitRealSeconds(seconds);
        else
            co_await engine::WaitSeconds(seconds);
    }
}

TEST_F(Routines, StartRunsUntilTheFirstWait)
{
    Owner& owner = MakeOwner();
    int n = 0;
    owner.StartRoutine(Count(n, 1.0f, false));
    EXPECT_EQ(n, 1);
}

TEST_F(Routines, ZeroSecondWaitLastsOneFrame)
{
    // If a zero wait resumed at once, the endless loop in Count would never return from
    // StartRoutine.
    Owner& owner = MakeOwner();
    int n = 0;
    owner.StartRoutine(Count(n, 0.0f, false));
    Step();
    EXPECT_EQ(n, 2);
    Step();
    EXPECT_EQ(n, 3);
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsOnly)
{
    Owner& owner = MakeOwner();
    int scaled = 0;
    int real = 0;
    owner.StartRoutine(Count(scaled, 0.5f, false));
    owner.StartRoutine(Count(real, 0.5f, true));
    Game().GetTime().SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(scaled, 1);
    // Real time runs on at scale zero: the first count plus 2.0 / 0.5 = 4 completed waits make 5.
    EXPECT_EQ(real, 5);
    Game().GetTime().SetTimeScale(1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(scaled, 2);
}

TEST_F(Routines, EndWithTheirOwner)
{
    Owner& owner = MakeOwner();
    // The counter is shared by the three owners. It stands at 1 after the first, and the second's
    // start raises it to 2.
    int n = 0;
    owner.StartRoutine(Count(n, 0.0f, false));
    owner.SetEnabled(false);
    Step(3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Game().Routines().Count(), 0u);

    Owner& second = MakeOwner();
    second.StartRoutine(Count(n, 0.0f, false));
    GetScene().Destroy(second.GetObject());
    Step(3);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Game().Routines().Count(), 0u);

    Owner& third = MakeOwner();
    third.StartRoutine(Count(n, 0.0f, false));
    third.GetObject().SetActive(false);
    Step();
    EXPECT_EQ(Game().Routines().Count(), 0u);
}

TEST_F(Routines, StopOneOrAll)
{
    Owner& owner = MakeOwner();
    int a = 0;
    int b = 0;
    const auto idA = owner.StartRoutine(Count(a, 0.0f, false));
    owner.StartRoutine(Count(b, 0.0f, false));
    owner.StopRoutine(idA);
    Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    owner.StopAllRoutines();
    Step();
    EXPECT_EQ(b, 2);
}

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child begins");
    co_await engine::WaitSeconds(0.1f);
    log.push_back("child ends");
}

// Awaiting the child runs it at once up to its own wait, so both "begins" entries are logged
// within StartRoutine.
Routine Parent(std::vector<std::string>& log, bool& flag)
{
    log.push_back("parent begins");
    co_await Child(log);
    log.push_back("parent after child");
    co_await engine::WaitUntil([&flag] { return flag; });
    log.push_back("parent after condition");
    co_await engine::EndOfFrame();
    log.push_back("parent at end of frame");
}

TEST_F(Routines, ChildRoutinesAndConditions)
{
    Owner& owner = MakeOwner();
    std::vector<std::string> log;
    bool flag = false;
    owner.StartRoutine(Parent(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    StepSeconds(0.2f);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], "parent after child");
    Step(2);
    EXPECT_EQ(log.size(), 4u);
    // One step is enough for the last two entries: the condition is met, and the end of that same
    // frame resumes the routine again.
    flag = true;
    Step();
    EXPECT_EQ(log.back(), "parent at end of frame");
    EXPECT_EQ(Game().Routines().Count(), 0u);
}

Routine Throws()
{
    co_await engine::NextFrame();
    throw std::runtime_error("bad routine");
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine)
{
    ExpectErrors("routine");
    Owner& owner = MakeOwner();
    int n = 0;
    owner.StartRoutine(Throws());
    owner.StartRoutine(Count(n, 0.0f, false));
    Step(2);
    // One count at the start and one for each of the two steps, despite the neighbour's exception.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Game().Routines().Count(), 1u);
}

class SelfDisabler : public Component
{
public:
    engine::Routine Run()
    {
        co_await engine::NextFrame();
        SetEnabled(false); // stops this very routine while it runs
        // Still runs, because stopping takes hold at the next wait. The second increment is not
        // reached, so the total stays at 1.
        ++after;
        co_await engine::NextFrame();
        ++after;
    }
    int after = 0;
};

TEST_F(Routines, RoutineThatDisablesItsOwnerStopsSafely)
{
    SelfDisabler& s = GetScene().CreateObject("s").AddComponent<SelfDisabler>();
    s.StartRoutine(s.Run());
    Step(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(Game().Routines().Count(), 0u);
}

} // namespace

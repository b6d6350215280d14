#pragma once
// Resumable routines as C++20 coroutines. A routine belongs to the component that started it and
// ends with it. The engine resumes waiting routines once per frame, after the frame's updates.
//
//   engine::Routine Fade() { for (int i = 0; i < 10; ++i) co_await engine::WaitSeconds(0.1f); }
//   StartRoutine(Fade());
//
// Waits: NextFrame (one frame), EndOfFrame, WaitSeconds (scaled: a time scale of 0 holds it),
// WaitRealSeconds (unscaled real time), WaitUntil / WaitWhile (checked once per frame), and
// co_await of another Routine (runs it as a child and resumes when it ends). A wait never resumes
// in the frame it began, so WaitSeconds(0) lasts exactly one frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

using RoutineId = uint64_t;
class RoutineScheduler;
struct Time;

enum class WaitKind
{
    None,
    NextFrame,
    EndOfFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
    Child
};

class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        WaitKind waitKind = WaitKind::None;
        uint64_t waitFrame = 0; // frame in which the wait began
        double waitUntil = 0.0;
        std::function<bool()> predicate;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;
        RoutineId id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_)
            handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Routine::ChildAwaiter
{
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() &&
{
    return ChildAwaiter{std::move(*this)};
}

namespace detail
{
struct WaitAwaiter
{
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

inline detail::WaitAwaiter NextFrame()
{
    return {WaitKind::NextFrame, 0.0, {}};
}
inline detail::WaitAwaiter EndOfFrame()
{
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter WaitSeconds(float scaledSeconds)
{
    return {WaitKind::ScaledSeconds, scaledSeconds, {}};
}
inline detail::WaitAwaiter WaitRealSeconds(float realSeconds)
{
    return {WaitKind::RealSeconds, realSeconds, {}};
}
// g++ 12 destroys a capturing lambda written inside a co_await expression twice, so a condition
// that captures anything with a destructor (a shared_ptr, a string) is built first:
//   auto ready = WaitUntil([request] { return request->IsDone(); });
//   co_await ready;
// Helpers that make the lambda themselves (WaitForRequest) are safe to await directly.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    return {WaitKind::Until, 0.0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition)
{
    return {WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

// One per game instance. Owners are compared by address and checked by their life token.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Time& time) : time_(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine and runs it up to its first wait. Returns 0 if it ended at once.
    RoutineId Start(Routine routine, const void* owner, std::weak_ptr<void> ownerToken);
    void Stop(RoutineId id);
    void StopOwnedBy(const void* owner);
    // Resumes routines whose wait is over; called once per frame after the updates.
    void ResumeFrame();
    void ResumeEndOfFrame();
    std::size_t Count() const;
    bool IsRunning(RoutineId id) const;

    const Time& GetTime() const { return *time_; }

private:
    friend struct Routine::ChildAwaiter;
    struct Entry
    {
        RoutineId id = 0;
        const void* owner = nullptr;
        std::weak_ptr<void> ownerToken;
        Routine::Handle handle;
        RoutineId parent = 0;
        RoutineId child = 0;
        bool running = false;
        bool stopRequested = false;
    };

    RoutineId Launch(Routine::Handle h, const void* owner, std::weak_ptr<void> ownerToken, RoutineId parent);
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    // Resumes the entry once; finishes it if it ended. Returns false if the entry is gone.
    void ResumeEntry(RoutineId id);
    void Finish(RoutineId id);
    void Erase(RoutineId id);
    bool Ready(const Entry& e) const;

    const Time* time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
};

} // namespace engine

/*
 * Runs coroutines cooperatively. Launch lists a routine and runs it at once up to its first wait;
 * ResumeFrame and ResumeEndOfFrame later wake those whose wait is over. Awaiters record the wait
 * in the promise, and Ready judges it. Routines are named by id and looked up again after a
 * resume, because the code that ran may have started or stopped others. A parent waits while its
 * child runs, and Finish resumes it when the child ends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine
{

void detail::WaitAwaiter::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.waitKind = kind;
    p.predicate = std::move(predicate);
    const Time& t = p.scheduler->GetTime();
    // Ready refuses a routine whose waitFrame is the current frame, so even a wait of 0 seconds
    // lasts until the next one.
    p.waitFrame = t.frameCount;
    if (kind == WaitKind::ScaledSeconds)
        p.waitUntil = t.time + amount;
    else if (kind == WaitKind::RealSeconds)
        p.waitUntil = t.realtimeSinceStartup + amount;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent)
{
    RoutineScheduler* scheduler = parent.promise().scheduler;
    auto* entry = scheduler->Find(parent.promise().id);
    if (!entry)
        return false;
    parent.promise().waitKind = WaitKind::Child;
    // The child runs to its first wait inside this call, while the parent's child field is not yet
    // set to its id. If it ends right there, Finish finds no match and leaves the parent alone,
    // and the 0 returned here lets the parent carry on.
    const RoutineId childId = scheduler->Launch(child.Release(), entry->owner, entry->ownerToken, entry->id);
    if (childId == 0)
    {
        parent.promise().waitKind = WaitKind::None;
        return false; // the child ended at once: carry on without suspending
    }
    if (auto* e = scheduler->Find(parent.promise().id))
        e->child = childId;
    return true;
}

RoutineScheduler::~RoutineScheduler()
{
    // Suspended frames are destroyed without being resumed: their locals are destructed, but the
    // code after the wait does not run.
    for (auto& e : entries_)
        if (e->handle)
            e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, const void* owner, std::weak_ptr<void> ownerToken)
{
    if (!routine.Valid())
        return 0;
    return Launch(routine.Release(), owner, std::move(ownerToken), 0);
}

// Takes over the handle; from here on the entry is responsible for destroying the frame. The
// result is 0 if the routine ended during its first run, and a parent of 0 means there is none.
RoutineId RoutineScheduler::Launch(Routine::Handle h, const void* owner, std::weak_ptr<void> ownerToken,
                                   RoutineId parent)
{
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->ownerToken = std::move(ownerToken);
    entry->handle = h;
    entry->parent = parent;
    // Set before the first resume, since awaiters read the scheduler and the id from the promise.
    h.promise().scheduler = this;
    h.promise().id = entry->id;
    const RoutineId id = entry->id;
    entries_.push_back(std::move(entry));
    ResumeEntry(id);
    return Find(id) ? id : 0;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id)
{
    for (auto& e : entries_)
        if (e->id == id)
            return e.get();
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const
{
    for (const auto& e : entries_)
        if (e->id == id)
            return e.get();
    return nullptr;
}

void RoutineScheduler::ResumeEntry(RoutineId id)
{
    Entry* e = Find(id);
    // Resuming a coroutine that is already running is undefined, so a routine that reaches itself
    // through other calls is left alone.
    if (!e || e->running)
        return;
    // Cleared before the resume, so that a wait recorded during the run is kept.
    e->handle.promise().waitKind = WaitKind::None;
    e->running = true;
    e->handle.resume();
    e = Find(id); // the routine may have started others, which moves entries around
    if (!e)
        return;
    e->running = false;
    auto& promise = e->handle.promise();
    // An exception is logged and ends only this routine. Finish then resumes a waiting parent as
    // after a normal end, so the parent does not see the exception.
    if (promise.error)
    {
        try
        {
            std::rethrow_exception(promise.error);
        }
        catch (const std::exception& ex)
        {
            Log::Error("routine", std::string("routine ended by an exception: ") + ex.what());
        }
        catch (...)
        {
            Log::Error("routine", "routine ended by an unknown exception");
        }
        promise.error = nullptr;
        Finish(id);
        return;
    }
    if (e->stopRequested)
    {
        Stop(id);
        return;
    }
    if (e->handle.done())
        Finish(id);
}

void RoutineScheduler::Finish(RoutineId id)
{
    Entry* e = Find(id);
    if (!e)
        return;
    // Read before Erase frees the entry. The parent is resumed only if it is still waiting for
    // this very child.
    const RoutineId parent = e->parent;
    Erase(id);
    if (parent != 0)
        if (Entry* p = Find(parent); p && p->child == id)
        {
            p->child = 0;
            ResumeEntry(parent);
        }
}

void RoutineScheduler::Erase(RoutineId id)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    if (it == entries_.end())
        return;
    // Taken out of the list before the frame is destroyed, so destructors of the routine's locals
    // that call the scheduler find a list without it.
    std::unique_ptr<Entry> entry = std::move(*it);
    entries_.erase(it);
    if (entry->handle)
        entry->handle.destroy();
}

void RoutineScheduler::Stop(RoutineId id)
{
    Entry* e = Find(id);
    if (!e)
        return;
    if (e->running)
    {
        e->stopRequested = true; // destroyed once it suspends: a frame cannot be destroyed while it runs
        return;
    }
    // Stopping goes downwards: the child is stopped too, and its own child after it. The id is
    // saved first because Erase frees e.
    const RoutineId child = e->child;
    Erase(id);
    if (child != 0)
        Stop(child);
}

void RoutineScheduler::StopOwnedBy(const void* owner)
{
    // Ids are collected first, since Stop erases from the list being walked.
    std::vector<RoutineId> ids;
    for (const auto& e : entries_)
        if (e->owner == owner)
            ids.push_back(e->id);
    for (RoutineId id : ids)
        Stop(id);
}

bool RoutineScheduler::Ready(const Entry& e) const
{
    const auto& p = e.handle.promise();
    if (e.running || e.stopRequested || p.waitFrame >= time_->frameCount)
        return false;
    switch (p.waitKind)
    {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        // The small allowance absorbs rounding, so a wait that is due now is not put off by
        // another frame.
        return time_->time + 1e-9 >= p.waitUntil;
    case WaitKind::RealSeconds:
        return time_->realtimeSinceStartup + 1e-9 >= p.waitUntil;
    case WaitKind::Until:
        // A missing predicate counts as true.
        return !p.predicate || p.predicate();
    // These two are woken elsewhere: by ResumeEndOfFrame, and by Finish when the child ends.
    case WaitKind::EndOfFrame:
    case WaitKind::Child:
        return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame()
{
    // Works on a snapshot of ids: routines started during the pass are not visited, and those
    // ended meanwhile are no longer found.
    std::vector<RoutineId> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_)
        ids.push_back(e->id);
    for (RoutineId id : ids)
    {
        Entry* e = Find(id);
        if (!e)
            continue;
        // The owner is gone, so the routine is stopped and not resumed. An empty weak_ptr also
        // counts as expired, so a routine that waits needs a live token.
        if (e->ownerToken.expired())
        {
            Stop(id);
            continue;
        }
        if (Ready(*e))
            ResumeEntry(id);
    }
}

void RoutineScheduler::ResumeEndOfFrame()
{
    // Collected before any is resumed, so a routine that waits for the end of the frame again is
    // left for the next call. Those with an expired owner are skipped here and stopped by the next
    // ResumeFrame.
    std::vector<RoutineId> ids;
    for (const auto& e : entries_)
        if (!e->running && e->handle.promise().waitKind == WaitKind::EndOfFrame)
            ids.push_back(e->id);
    for (RoutineId id : ids)
        if (Entry* e = Find(id); e && !e->ownerToken.expired())
            ResumeEntry(id);
}

std::size_t RoutineScheduler::Count() const
{
    return entries_.size();
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    // True for suspended routines as well: it tells whether the routine is still listed, not
    // whether it is executing now.
    return Find(id) != nullptr;
}

} // namespace engine

/*
 * Runs coroutines in steps across frames. A co_await stores in the promise what the routine waits
 * for, and resumeDue later checks that and resumes the body up to its next wait. The scheduler
 * owns the coroutine frames once start has taken them. Ended routines leave an entry with a null
 * handle, which is removed only after a pass, so indexes stay valid while bodies start or stop
 * other routines.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
const Time& currentTime() { return Engine::current().time(); }
}  // namespace

void Routine::promise_type::setWait(WaitKind kind, double untilTime) {
    wait = kind;
    until = untilTime;
    // due() compares this frame number, so even a wait of 0 seconds does not resume in the same
    // frame pass.
    frame = currentTime().frameCount;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    setWait(WaitKind::ScaledSeconds, currentTime().time + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    setWait(WaitKind::RealSeconds, currentTime().realtimeSinceStartup + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    setWait(WaitKind::NextFrame, 0);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    setWait(WaitKind::EndOfFrame, 0);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    setWait(WaitKind::Until, 0);
    condition = std::move(w.condition);
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far has no other owner, so it goes before the new one is taken.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

// A routine never handed to start is destroyed here without having run, since it is created
// suspended.
Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // Ids begin at 1 because 0 marks an empty handle.
    const std::uint32_t id = nextId_++;
    entries_.push_back({h, owner, id});
    if (owner) ++owner->routineCount_;
    if (!step(entries_.size() - 1)) return {};
    return {id};
}

bool RoutineScheduler::step(std::size_t i) {
    // While this is set, finish only records a stop request: a coroutine must not be destroyed
    // while its body is executing.
    entries_[i].running = true;
    Routine::Handle h = entries_[i].handle;
    h.resume();
    // The body may have started routines, so the vector may have moved.
    Entry& e = entries_[i];
    // Cleared before the finish calls below, which would otherwise only set stopRequested and keep
    // the frame.
    e.running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            log_.error(std::string("routine stopped by an exception: ") + ex.what());
        } catch (...) {
            log_.error("routine stopped by an exception");
        }
        finish(i);
        return false;
    }
    if (h.done() || e.stopRequested) {
        finish(i);
        return false;
    }
    return true;
}

// Ends entry i, at once if it is suspended, or after its current step if it is running. A second
// call finds a null handle and does nothing, so the owner's count drops once.
void RoutineScheduler::finish(std::size_t i) {
    Entry& e = entries_[i];
    if (!e.handle) return;
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    e.handle.destroy();
    e.handle = nullptr;
    if (e.owner) --e.owner->routineCount_;
    e.owner = nullptr;
    holes_ = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == handle.id && entries_[i].handle) return finish(i);
}

void RoutineScheduler::stopAll(const Component* owner) {
    // The owner's count avoids a search when it has no routines, and ends the loop early once the
    // last is gone.
    if (!owner || owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < entries_.size() && owner->routineCount_ > 0; ++i)
        if (entries_[i].owner == owner && entries_[i].handle) finish(i);
}

// Reads false as soon as a stop is requested, though the body may still be executing up to its
// next wait.
bool RoutineScheduler::running(RoutineHandle handle) const {
    return handle && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
               return e.id == handle.id && e.handle && !e.stopRequested;
           });
}

bool RoutineScheduler::due(const Routine::promise_type& p, bool endOfFrame) const {
    // End-of-frame waits skip the frame check, so one begun in the frame pass resumes at the end
    // of that same frame.
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    if (p.frame >= time_.frameCount) return false;  // every wait lasts at least until the next frame
    switch (p.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return time_.time >= p.until;
        case WaitKind::RealSeconds: return time_.realtimeSinceStartup >= p.until;
        // An empty condition counts as met.
        case WaitKind::Until: return !p.condition || p.condition();
        case WaitKind::EndOfFrame: return false;  // only the end-of-frame pass resumes these
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::resumeDue(bool endOfFrame) {
    // Routines started during the pass land past n; start has already run them to their first
    // wait, so they are left for a later pass.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].handle) continue;
        if (due(entries_[i].handle.promise(), endOfFrame)) step(i);
    }
    if (holes_) compact();
}

void RoutineScheduler::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    holes_ = false;
}

// Entries already finished but not yet compacted are not counted.
std::size_t RoutineScheduler::size() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; });
}

}  // namespace engine

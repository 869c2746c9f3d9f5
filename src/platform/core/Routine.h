#pragma once
// Timed routines: C++20 coroutines started by a component and owned by it.
//
//   Routine Blink(Component& self) { co_await WaitForSeconds{0.5f}; ...; }
//   startRoutine(Blink(*this));
//
// The body runs at once up to its first wait. A routine stops when it ends, through its handle, when its
// component is destroyed, or when its object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Component;
struct Time;

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

struct WaitForSeconds { float seconds; };          // scaled time
struct WaitForSecondsRealtime { float seconds; };  // real time, unaffected by the time scale
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::int64_t frame = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitUntil w);

    private:
        void setWait(WaitKind kind, double untilTime);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_ = nullptr;
};

// Identifies a started routine; empty when the routine ended before its first wait.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Log;

// Resumes the engine's routines at their points in the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool running(RoutineHandle handle) const;
    // Resumes every routine due in the frame pass (endOfFrame false) or the end-of-frame pass.
    void resumeDue(bool endOfFrame);
    std::size_t size() const;

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint32_t id;
        bool running = false;
        bool stopRequested = false;
    };
    bool due(const Routine::promise_type& p, bool endOfFrame) const;
    // Resumes entry i; returns false once the routine has ended or was stopped.
    bool step(std::size_t i);
    void finish(std::size_t i);
    void compact();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::uint32_t nextId_ = 1;
    bool holes_ = false;
};

}  // namespace engine

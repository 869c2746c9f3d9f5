#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// The device around the game: internet reachability, opening an address in the browser, and quitting.
class Device : public EngineSystem {
public:
    using Probe = std::function<bool()>;
    // Starts a program from its argument vector; false when it could not be started.
    using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr float probeInterval = 1;  // seconds of real time between reachability probes

    // By default reachability is probed on the network interfaces and addresses go to xdg-open.
    explicit Device(Log& log, Probe probe = {}, Spawn spawn = {});

    // The last probed reachability (probed at once the first time), or the override when one is set.
    bool internetReachable();
    void setReachabilityOverride(std::optional<bool> reachable) { override_ = reachable; }

    // Hands an http or https address to the desktop's opener; anything else is refused and logged.
    // True when the opener was started.
    bool openAddress(std::string_view address);

    // Whether the window has the desktop's focus; the window reports it. Every loss is counted, so a
    // component that looks once a frame still sees a loss the game stood still through.
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    int focusLosses() const { return focusLosses_; }

    // Asks the program to end; its loop stops after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void beginFrame(Engine& engine) override;

private:
    Log& log_;
    Probe probe_;
    Spawn spawn_;
    std::optional<bool> override_;
    std::optional<bool> probed_;
    double nextProbe_ = 0;
    bool quitRequested_ = false;
    bool focused_ = true;
    int focusLosses_ = 0;
};

}  // namespace engine

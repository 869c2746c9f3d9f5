/*
 * Keeps the state that the game asks about its surroundings and passes addresses on to another
 * program. The probe and the spawner are injected functions, so the caching and refusal rules here
 * work with any replacement.
 */
#include "platform/device/Device.h"

#include "platform/device/OpenAddress.h"
#include "platform/device/Reachability.h"

namespace engine {

namespace {
// The address as it may appear in the log: printable characters only, cut at 200.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}
}  // namespace

// An empty function argument selects the real implementation.
Device::Device(Log& log, Probe probe, Spawn spawn)
    : log_(log), probe_(probe ? std::move(probe) : Probe(networkInterfaceUp)),
      spawn_(spawn ? std::move(spawn) : Spawn(spawnDetached)) {}

bool Device::internetReachable() {
    if (override_) return *override_;
    if (!probed_) probed_ = probe_();
    return *probed_;
}

void Device::beginFrame(Engine& engine) {
    const double now = engine.time().realtimeSinceStartup;
    // Nothing is probed until internetReachable() has been asked once, nor while an override is
    // set. After a probe at 10.0 the next comes no earlier than 11.0.
    if (override_ || !probed_ || now < nextProbe_) return;
    probed_ = probe_();
    nextProbe_ = now + probeInterval;
}

void Device::setFocused(bool focused) {
    // Only the change from focused to unfocused counts, so repeated reports of false add one loss.
    if (focused_ && !focused) ++focusLosses_;
    focused_ = focused;
}

bool Device::openAddress(std::string_view address) {
    if (!isOpenableAddress(address)) {
        log_.warning("device: refused to open '" + printable(address) + "': only http and https addresses open");
        return false;
    }
    if (spawn_({"xdg-open", std::string(address)})) return true;
    log_.warning("device: could not start xdg-open for '" + printable(address) + "'");
    return false;
}

}  // namespace engine

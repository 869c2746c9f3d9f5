/*
 * Turns the pilot's presses and stick moves into events for the input feed. The pad side records
 * each change before sending it and checks later calls against that record, while the key side
 * keeps no state and sends every call, repeats included.
 */
#include "app/PilotInput.h"

#include "platform/input/GamepadSource.h"
#include "platform/input/InputFeed.h"

namespace app {

using engine::InputEvent;

namespace {
std::size_t bit(engine::GamepadButton button) { return static_cast<std::size_t>(button); }
}  // namespace

// Both are held by reference, so they must outlive this object, and a later change to the dead
// zone shows here.
PilotPad::PilotPad(engine::InputFeed& feed, const engine::GamepadSource& pad) : deadZone(pad.deadZone), feed_(feed) {}

void PilotPad::press(engine::GamepadButton button) {
    // A repeated press is still sent; the bit only lets the matching release through.
    held_.set(bit(button));
    feed_.apply({.kind = InputEvent::Kind::PadButton, .button = button, .down = true});
}

void PilotPad::release(engine::GamepadButton button) {
    // beamHighFire lets North go on every call, held or not.
    if (!held_.test(bit(button))) return;
    held_.reset(bit(button));
    feed_.apply({.kind = InputEvent::Kind::PadButton, .button = button, .down = false});
}

void PilotPad::setStick(engine::GamepadStick stick, engine::Vec2 position) {
    engine::Vec2& sent = sticks_[static_cast<std::size_t>(stick)];
    // Exact comparison, so the slightest move is sent; sticks start centred, so a first {0, 0} is
    // not.
    if (sent == position) return;
    sent = position;
    feed_.apply({.kind = InputEvent::Kind::PadStick, .stick = stick, .value = position});
}

void PilotPad::reset() {
    // Cleared along with the feed's reset, so a later release of a button held before sends
    // nothing.
    sticks_ = {};
    held_.reset();
    feed_.apply({.kind = InputEvent::Kind::PadReset});
}

void PilotKeys::press(engine::KeyCode key) { feed_.apply({.kind = InputEvent::Kind::Key, .key = key, .down = true}); }

void PilotKeys::release(engine::KeyCode key) {
    feed_.apply({.kind = InputEvent::Kind::Key, .key = key, .down = false});
}

}  // namespace app

#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSource.h"

namespace engine {

// How an axis's regular value follows its raw value, like a game controller axis: towards a non-zero raw
// value at `sensitivity` units per second, back to zero at `gravity` units per second, and straight to zero
// first when the raw value changes sign (with `snap`). An axis that is not smoothed reads its raw value.
struct AxisResponse {
    bool smooth = true;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
};

// How the look axes respond: every source's look is scaled by `sensitivity`, and each axis may be turned round.
struct LookOptions {
    float sensitivity = 1;
    bool invertX = false;
    bool invertY = false;
    bool operator==(const LookOptions&) const = default;
};

// The game's controls as virtual axes and keys. Sources (keyboard and mouse, on-screen controls, a gamepad)
// are polled at the start of every frame and combined: per axis the value of largest magnitude wins, and a
// key is held while any source holds it. Edges ("went down", "went up") compare this frame with the last.
class TouchInput : public EngineSystem {
public:
    TouchInput();

    template <class T, class... Args> T& addSource(Args&&... args);
    // The first source of type T, or null: how the window finds the sources it feeds.
    template <class T> T* source() const;

    float getAxis(Axis axis) const { return smoothed_[index(axis)]; }
    float getAxisRaw(Axis axis) const { return raw_[axis]; }
    // By name ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); another name throws std::invalid_argument.
    float getAxis(std::string_view name) const { return getAxis(axisByName(name)); }
    float getAxisRaw(std::string_view name) const { return getAxisRaw(axisByName(name)); }

    bool getKey(KeyCode key) const { return keys_.held(key); }
    bool getKeyDown(KeyCode key) const { return keys_.wentDown(key); }
    bool getKeyUp(KeyCode key) const { return keys_.wentUp(key); }

    // The movement axes are smoothed by default; the look axes, being deltas of a frame, are not.
    void setResponse(Axis axis, AxisResponse response) { responses_[index(axis)] = response; }
    const AxisResponse& response(Axis axis) const { return responses_[index(axis)]; }
    // Applies to the combined look axes, raw and regular alike, from the next frame on.
    void setLook(LookOptions look) { look_ = look; }
    const LookOptions& look() const { return look_; }

    // The device the player used last: the one whose source began pressing a key or moving an axis most
    // recently (keyboard and mouse until anything is used).
    InputDevice lastDevice() const { return lastDevice_; }
    // The live bindings, given to the keyboard and pad sources; the version changes with every call, so
    // what shows them (the HUD's key hints) knows when to look again.
    void setBindings(const InputBindings& bindings);
    const InputBindings& bindings() const { return bindings_; }
    std::uint64_t bindingsVersion() const { return bindingsVersion_; }
    // While suspended every source is still polled, but the input reads as idle: axes zero at once, no key
    // held. What takes the controls away (a conversation, a cutscene, a mini-game screen) suspends it.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    void beginFrame(Engine& engine) override;

private:
    static std::size_t index(Axis a) { return static_cast<std::size_t>(a); }
    void combine(float dt);
    void smooth(float dt);

    // Whether a source's frame starts something its previous frame did not: a newly held key, an axis leaving
    // rest, or any look motion.
    static bool startsSomething(const InputFrame& now, const InputFrame& before);

    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputFrame> previous_;  // each source's last frame
    InputFrame scratch_;
    InputFrame raw_;
    std::array<float, axisCount> smoothed_{};
    std::array<AxisResponse, axisCount> responses_;
    KeyStates keys_;
    LookOptions look_;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    InputBindings bindings_ = defaultInputBindings();
    std::uint64_t bindingsVersion_ = 0;
    bool suspended_ = false;
};

template <class T, class... Args>
T& TouchInput::addSource(Args&&... args) {
    auto source = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *source;
    sources_.push_back(std::move(source));
    previous_.emplace_back();
    return ref;
}

template <class T>
T* TouchInput::source() const {
    for (const auto& s : sources_)
        if (T* found = dynamic_cast<T*>(s.get())) return found;
    return nullptr;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputBindings.h"

namespace engine {

class Engine;
class EngineKeyboard;
class GamepadSource;
class KeyboardMouseSource;
class PointerDispatcher;

// One event of the player's devices in the game's terms, as the window delivers it: what a recording holds.
struct InputEvent {
    enum class Kind {
        Key, MouseMotion, PointerPress, PointerMove, PointerRelease, CancelPointers, PadButton, PadStick, PadReset,
        ReleaseAll,
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;                  // Key: a key or mouse button
    GamepadButton button = GamepadButton::South;  // PadButton
    GamepadStick stick = GamepadStick::Left;      // PadStick
    bool down = false;                            // Key, PadButton
    std::int64_t pointer = 0;                     // Pointer*: the mouse or a finger
    Vec2 value{0, 0};  // MouseMotion: the move; Pointer*: the position in screen pixels; PadStick: the stick
    Vec2 screen{0, 0};  // Pointer*: the screen's size in pixels
};

nlohmann::json toJson(const InputEvent& event);
// The event of a recording's line; throws std::runtime_error saying what is wrong with it.
InputEvent inputEventFromJson(const nlohmann::json& line);

// Where the devices' events enter the engine's input: keys and mouse buttons go to the keyboard-and-mouse
// source and the engine's keyboard, mouse motion to the look axes, pointers to the UI, pad buttons and sticks
// to the gamepad source. The window's events, replays and scripted keys all come through here, so a recording
// of what passed plays back exactly. The systems are looked up once; missing ones are skipped.
class InputFeed {
public:
    explicit InputFeed(Engine& engine);
    void apply(const InputEvent& event);
    // Sees every event applied (a recorder).
    void setObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
    // The sources the events reach; null when the engine has none.
    const GamepadSource* gamepad() const { return gamepad_; }
    const KeyboardMouseSource* keyboardMouse() const { return keyboardMouse_; }

private:
    PointerDispatcher* pointers_ = nullptr;
    KeyboardMouseSource* keyboardMouse_ = nullptr;
    EngineKeyboard* keyboard_ = nullptr;
    GamepadSource* gamepad_ = nullptr;
    std::function<void(const InputEvent&)> observer_;
};

// A recorded run: one JSON line per event with the frame it came just before ({"frame": 12, "type": "key",
// "key": "W", "down": true}), after a first line describing the run and before a last one with the number of
// frames ({"frames": 18000}). Each line is flushed as it is written, so a crash keeps what came before it.
class InputRecorder {
public:
    // Throws std::runtime_error when the file cannot be written.
    InputRecorder(const std::filesystem::path& file, const nlohmann::json& run);
    void record(long long frame, const InputEvent& event);
    // Ends the recording after `frames` frames. Events already recorded for a later frame (pressed as the run
    // ended, seen by no frame) are taken out again, so the recording reads back.
    void finish(long long frames);

private:
    void write(const nlohmann::json& line);
    std::filesystem::path file_;
    std::ofstream out_;
    long long lastFrame_ = 0;            // the frame of the last event written
    std::streamoff lastFrameStart_ = 0;  // where that frame's first event begins in the file
};

struct InputRecording {
    nlohmann::json run;  // the first line
    std::vector<std::pair<long long, InputEvent>> events;  // in the order recorded, frames from 1
    // The run's length; empty when the recording was cut short (the game crashed or was killed), whose
    // events still play back.
    std::optional<long long> frames;
};

// Reads a recording; throws std::runtime_error naming the file and the line of the first problem.
InputRecording readInputRecording(const std::filesystem::path& file);

// Plays a recording's events into a feed, each just before its frame.
class InputReplay {
public:
    InputReplay(const InputRecording& recording, InputFeed& feed) : recording_(recording), feed_(feed) {}
    void beforeFrame(long long frame);

private:
    const InputRecording& recording_;
    InputFeed& feed_;
    std::size_t next_ = 0;
};

}  // namespace engine

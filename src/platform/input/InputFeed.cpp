/*
 * Carries player input between live calls on the engine's systems, InputEvent values and lines of
 * JSON in a file. InputFeed::apply hands an event to the systems the engine has, then to the
 * observer. InputRecorder writes events through toJson, readInputRecording turns the lines back
 * through inputEventFromJson, and InputReplay applies them to a feed frame by frame. A recorder
 * needs its calls in order: construction writes the run's line, record takes events by rising
 * frame, and finish closes the file.
 */
#include "platform/input/InputFeed.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/PointerDispatcher.h"

namespace engine {

using json = nlohmann::json;

namespace {

using Kind = InputEvent::Kind;

// Writing and reading both search this table, so a kind left out of it would be written without a
// "type" and refused when read back.
constexpr std::pair<Kind, const char*> kindNames[] = {
    {Kind::Key, "key"},         {Kind::MouseMotion, "mouse"},  {Kind::PointerPress, "press"},
    {Kind::PointerMove, "move"}, {Kind::PointerRelease, "release"}, {Kind::CancelPointers, "cancelPointers"},
    {Kind::PadButton, "pad"},   {Kind::PadStick, "stick"},     {Kind::PadReset, "padReset"},
    {Kind::ReleaseAll, "releaseAll"},
};

json pair(Vec2 v) { return json::array({v.x, v.y}); }

// The size is checked before the elements are indexed. Whole numbers count too, so [1, 2.5] gives
// {1, 2.5}, while [1] or [1, "2"] throws.
Vec2 readPair(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw std::runtime_error(std::string("\"") + key + "\" needs two numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

template <class T>
T readField(const json& line, const char* key, const char* what) {
    const auto it = line.find(key);
    if (it == line.end()) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    // A json exception is not a std::runtime_error, so without this translation it would slip past
    // the handler in readInputRecording that adds the file and line.
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(std::string("\"") + key + "\" needs " + what);
    }
}

}  // namespace

// Writes just the fields the event's kind uses: a released W becomes {"type": "key", "key": "W",
// "down": false}, and ReleaseAll has nothing but its type.
json toJson(const InputEvent& e) {
    json line = json::object();
    for (const auto& [kind, name] : kindNames)
        if (kind == e.kind) line["type"] = name;
    switch (e.kind) {
        case Kind::Key:
            line["key"] = keyName(e.key);
            line["down"] = e.down;
            break;
        case Kind::MouseMotion: line["by"] = pair(e.value); break;
        case Kind::PointerPress:
        case Kind::PointerMove:
        case Kind::PointerRelease:
            line["pointer"] = e.pointer;
            line["at"] = pair(e.value);
            line["screen"] = pair(e.screen);
            break;
        case Kind::PadButton:
            line["button"] = gamepadButtonName(e.button);
            line["down"] = e.down;
            break;
        case Kind::PadStick:
            line["stick"] = e.stick == GamepadStick::Left ? "Left" : "Right";
            line["at"] = pair(e.value);
            break;
        case Kind::CancelPointers:
        case Kind::PadReset:
        case Kind::ReleaseAll: break;
    }
    return line;
}

// Fields the kind does not use keep their defaults, and extra ones in the line are ignored, which
// lets the recorder's "frame" share the object.
InputEvent inputEventFromJson(const json& line) {
    if (!line.is_object()) throw std::runtime_error("expected an object");
    const std::string type = readField<std::string>(line, "type", "an event type");
    InputEvent e;
    bool known = false;
    for (const auto& [kind, name] : kindNames)
        if (type == name) {
            e.kind = kind;
            known = true;
        }
    if (!known) throw std::runtime_error("unknown event type '" + type + "'");
    switch (e.kind) {
        case Kind::Key: {
            const std::string name = readField<std::string>(line, "key", "a key name");
            const auto key = keyCodeByName(name);
            // "None" is in the name table, so the lookup finds it and it has to be refused
            // separately.
            if (!key || *key == KeyCode::None) throw std::runtime_error("'" + name + "' is not a key name");
            e.key = *key;
            e.down = readField<bool>(line, "down", "true or false");
            break;
        }
        case Kind::MouseMotion: e.value = readPair(line, "by"); break;
        case Kind::PointerPress:
        case Kind::PointerMove:
        case Kind::PointerRelease:
            e.pointer = readField<std::int64_t>(line, "pointer", "a whole number");
            e.value = readPair(line, "at");
            e.screen = readPair(line, "screen");
            break;
        case Kind::PadButton: {
            const std::string name = readField<std::string>(line, "button", "a pad button name");
            const auto button = gamepadButtonByName(name);
            if (!button) throw std::runtime_error("'" + name + "' is not a pad button");
            e.button = *button;
            e.down = readField<bool>(line, "down", "true or false");
            break;
        }
        case Kind::PadStick: {
            const std::string name = readField<std::string>(line, "stick", "Left or Right");
            // Checked first because the next line takes whatever is not "Left" for the right
            // stick.
            if (name != "Left" && name != "Right") throw std::runtime_error("\"stick\" needs Left or Right");
            e.stick = name == "Left" ? GamepadStick::Left : GamepadStick::Right;
            e.value = readPair(line, "at");
            break;
        }
        case Kind::CancelPointers:
        case Kind::PadReset:
        case Kind::ReleaseAll: break;
    }
    return e;
}

// Both sources hang off TouchInput, so without it they stay null even if the other two systems
// exist. The feed keeps plain pointers, so the systems must outlive it.
InputFeed::InputFeed(Engine& engine)
    : pointers_(engine.system<PointerDispatcher>()), keyboard_(engine.system<EngineKeyboard>()) {
    if (TouchInput* input = engine.system<TouchInput>()) {
        keyboardMouse_ = input->source<KeyboardMouseSource>();
        gamepad_ = input->source<GamepadSource>();
    }
}

void InputFeed::apply(const InputEvent& e) {
    switch (e.kind) {
        case Kind::Key:
            // Returns instead of breaking, so the observer does not see the event either; a
            // recorder would otherwise write a "None" key that cannot be read back.
            if (e.key == KeyCode::None) return;
            if (keyboardMouse_) e.down ? keyboardMouse_->press(e.key) : keyboardMouse_->release(e.key);
            if (keyboard_) e.down ? keyboard_->press(e.key) : keyboard_->release(e.key);
            break;
        case Kind::MouseMotion:
            if (keyboardMouse_) keyboardMouse_->moveMouse(e.value);
            break;
        case Kind::PointerPress:
            if (pointers_) pointers_->press(e.pointer, e.value, e.screen);
            break;
        case Kind::PointerMove:
            if (pointers_) pointers_->move(e.pointer, e.value, e.screen);
            break;
        case Kind::PointerRelease:
            if (pointers_) pointers_->release(e.pointer, e.value, e.screen);
            break;
        case Kind::CancelPointers:
            if (pointers_) pointers_->cancelAll();
            break;
        case Kind::PadButton:
            if (gamepad_) e.down ? gamepad_->press(e.button) : gamepad_->release(e.button);
            break;
        case Kind::PadStick:
            if (gamepad_) gamepad_->setStick(e.stick, e.value);
            break;
        case Kind::PadReset:
            if (gamepad_) gamepad_->reset();
            break;
        // Pointers are cancelled rather than released, and the pad goes through the same reset as
        // PadReset.
        case Kind::ReleaseAll:
            if (pointers_) pointers_->cancelAll();
            if (keyboardMouse_) keyboardMouse_->releaseAll();
            if (keyboard_) keyboard_->releaseAll();
            if (gamepad_) gamepad_->reset();
            break;
    }
    // Runs after the dispatch and also when the target system is missing, so what gets recorded
    // does not depend on which systems exist.
    if (observer_) observer_(e);
}

InputRecorder::InputRecorder(const std::filesystem::path& file, const json& run) : file_(file), out_(file) {
    if (!out_) throw std::runtime_error(file.string() + ": cannot write the recording");
    write(run);
}

// The position is taken before the first event of a new frame is written. After events for frames
// 5, 5 and 6 it points at the line of frame 6, which is where finish may have to cut.
void InputRecorder::record(long long frame, const InputEvent& event) {
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        lastFrameStart_ = out_.tellp();
    }
    json line = toJson(event);
    line["frame"] = frame;
    write(line);
}

void InputRecorder::finish(long long frames) {
    // With 100 frames run and events waiting for frame 101, writing goes back to the first line of
    // 101 and the end line replaces it. One position is remembered, so events may reach only one
    // frame number past the end.
    if (lastFrame_ > frames) out_.seekp(lastFrameStart_);
    write({{"frames", frames}});
    // The end line can be shorter than the events it overwrites, so the rest of the old text is
    // cut off at the write position. The flush in write comes first, so the file already holds
    // everything up to there.
    std::filesystem::resize_file(file_, out_.tellp());
    if (!out_) throw std::runtime_error(file_.string() + ": cannot finish the recording");
}

void InputRecorder::write(const json& line) {
    // Without an indent, dump puts no line breaks in its output and escapes those inside strings,
    // so each value stays on one line for getline.
    out_ << line.dump() << '\n';
    out_.flush();
}

InputRecording readInputRecording(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the recording");
    InputRecording recording;
    bool ended = false;
    long long number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        const std::string at = file.string() + ": line " + std::to_string(number) + ": ";
        // Tested before parsing, so even a blank line after the end is refused; the newline that
        // closes the last line does not count as another line.
        if (ended) throw std::runtime_error(at + "nothing may follow the line with the number of frames");
        json line;
        try {
            line = parseJson(text, file.string());
        } catch (const std::exception& e) {
            throw std::runtime_error(at + "not a line of a recording (" + e.what() + ")");
        }
        if (number == 1) {
            if (!line.is_object()) throw std::runtime_error(at + "the first line describes the run (an object)");
            recording.run = std::move(line);
            continue;
        }
        try {
            // An event also has "frame" and "type", so a lone "frames" field marks the end line.
            if (line.is_object() && line.size() == 1 && line.contains("frames")) {
                recording.frames = readField<long long>(line, "frames", "a whole number");
                if (*recording.frames < 0) throw std::runtime_error("\"frames\" needs a whole number from 0");
                ended = true;
                continue;
            }
            const long long frame = readField<long long>(line, "frame", "a whole number");
            // Starting from 1 refuses a first event at frame 0. Equal frames are fine: 12, 12, 15
            // passes, and a following 14 throws.
            const long long last = recording.events.empty() ? 1 : recording.events.back().first;
            if (frame < last) throw std::runtime_error("frames must not go back (" + std::to_string(frame) + ")");
            recording.events.emplace_back(frame, inputEventFromJson(line));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(at + e.what());
        }
    }
    // Frames never go back, so checking the last event covers them all. An event on the final
    // frame itself is allowed.
    if (recording.frames && !recording.events.empty() && recording.events.back().first > *recording.frames)
        throw std::runtime_error(file.string() + ": events come after the last frame");
    return recording;
}

// next_ keeps its place between calls, so frames must be asked for in rising order. With events at
// 3, 3 and 5, frame 3 applies two, frame 4 none, and a jump to frame 6 still applies the one at 5.
void InputReplay::beforeFrame(long long frame) {
    const auto& events = recording_.events;
    for (; next_ < events.size() && events[next_].first <= frame; ++next_) feed_.apply(events[next_].second);
}

}  // namespace engine

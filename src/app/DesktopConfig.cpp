/*
 * Finds, reads and writes the desktop configuration as JSON, and converts its values to and from
 * text. Loading starts from a default DesktopConfig and replaces a setting once its value has
 * passed its check, so a bad value costs that setting alone and the message can name what is used
 * instead. Saving builds the document afresh from the struct under the same key names. A new
 * setting therefore has to be added to the struct, the loader with its list of known keys, and the
 * saver.
 */
#include "app/DesktopConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <tuple>

#include "platform/data/Assets.h"
#include "platform/data/AtomicFile.h"

namespace app {

namespace {

constexpr int maxSide = 16384;

// Gives an empty path when the variable is unset, empty or relative. A relative folder would make
// the file's place depend on the working directory.
std::filesystem::path fromEnvironment(const char* variable, const char* below) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    const std::filesystem::path base(value);
    return base.is_absolute() ? base / below : std::filesystem::path();
}

// Keeps references to the path and the stream, so both must outlive it.
class Reader {
public:
    Reader(const std::filesystem::path& file, std::ostream& err) : file_(file), err_(err) {}

    void problem(const std::string& key, const std::string& message) {
        err_ << "skyline: " << file_.string() << ": " << key << ": " << message << "\n";
    }

    // `name` is what is looked up in the object, `key` the full dotted name for the message. `out`
    // must already hold the default: a missing key leaves it untouched in silence, a value of
    // another type leaves it with a report. The number 1 and the string "true" are both refused.
    void readBool(const nlohmann::json& object, const char* name, const std::string& key, bool& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            problem(key, "expected true or false, got " + it->dump() + "; using " + (out ? "true" : "false"));
    }

    // Reports keys other than the known ones.
    void unknownKeys(const nlohmann::json& object, std::initializer_list<const char*> known, const std::string& prefix) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();  // named, not bound, so the lambda can use it with every compiler
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                problem(prefix + key, "unknown key, ignored");
        }
    }

private:
    const std::filesystem::path& file_;
    std::ostream& err_;
};

}  // namespace

std::filesystem::path defaultConfigFile() {
    // HOME is consulted only when XDG_CONFIG_HOME gives no usable folder. The file itself need not
    // exist.
    if (auto p = fromEnvironment("XDG_CONFIG_HOME", "skyline-guardian/config.json"); !p.empty()) return p;
    return fromEnvironment("HOME", ".config/skyline-guardian/config.json");
}

// The match is exact, so "High" gives nothing.
std::optional<engine::ShadowQuality> parseShadowQuality(const std::string& text) {
    if (text == "high") return engine::ShadowQuality::High;
    if (text == "low") return engine::ShadowQuality::Low;
    if (text == "off") return engine::ShadowQuality::Off;
    return std::nullopt;
}

std::string shadowQualityName(engine::ShadowQuality quality) {
    switch (quality) {
        case engine::ShadowQuality::High: return "high";
        case engine::ShadowQuality::Low: return "low";
        case engine::ShadowQuality::Off: return "off";
    }
    // Reached only by a value outside the three enumerators; without it such a value would run off
    // the end of the function.
    return "high";
}

std::optional<int> parseRenderScale(const std::string& text) {
    if (text == "auto") return engine::autoRenderScale;
    int percent = 0;
    const char* end = text.data() + text.size();
    auto [after, ec] = std::from_chars(text.data(), end, percent);
    // Requiring the parse to stop at the end refuses trailing text: "75" gives 75, but "75%" stops
    // at the percent sign. Empty text and numbers too large for an int come back as errors.
    if (ec != std::errc() || after != end || percent < engine::minRenderScale || percent > 100) return std::nullopt;
    return percent;
}

// The inverse of parseRenderScale for the values it accepts.
std::string renderScaleName(int scale) { return scale == engine::autoRenderScale ? "auto" : std::to_string(scale); }

std::optional<std::pair<int, int>> parseResolution(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // For "1280x720" the x is at index 4, so the width is read from the first four characters and
    // the height from index 5 on. "1280x720x2" is refused because the height stops at the second
    // x.
    auto [afterW, e1] = std::from_chars(begin, begin + x, w);
    auto [afterH, e2] = std::from_chars(begin + x + 1, end, h);
    if (e1 != std::errc() || e2 != std::errc() || afterW != begin + x || afterH != end) return std::nullopt;
    // A minus sign does parse, so the lower limit turns away negative sides as well as zero.
    if (w < 1 || h < 1 || w > maxSide || h > maxSide) return std::nullopt;
    return std::pair{w, h};
}

DesktopConfig loadDesktopConfig(const std::filesystem::path& file, std::ostream& err) {
    DesktopConfig config;
    // No file is the normal first run, so the defaults come back without a message.
    if (file.empty() || !std::filesystem::exists(file)) return config;
    Reader reader(file, err);
    nlohmann::json doc;
    try {
        doc = engine::readJsonFile(file);
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "; using the default settings\n";
        return config;
    }
    // Valid JSON can still be a list or a bare number, which has no keys to look up.
    if (!doc.is_object()) {
        err << "skyline: " << file.string() << ": not a JSON object; using the default settings\n";
        return config;
    }
    reader.unknownKeys(doc, {"display", "pauseOnFocusLoss", "subtitles", "controls"}, "");
    reader.readBool(doc, "pauseOnFocusLoss", "pauseOnFocusLoss", config.pauseOnFocusLoss);
    reader.readBool(doc, "subtitles", "subtitles", config.subtitles);
    if (auto controls = doc.find("controls"); controls != doc.end()) {
        // Passes what readControls reports on to the reader, so those messages also name the file.
        auto problem = [&](const std::string& key, const std::string& message) { reader.problem(key, message); };
        if (controls->is_object())
            readControls(*controls, config.controls, problem);
        else
            problem("controls", "expected an object; using the default controls");
    }
    // From here on a missing or malformed display section returns early, so top-level settings
    // have to be read above this point.
    auto display = doc.find("display");
    if (display == doc.end()) return config;
    if (!display->is_object()) {
        reader.problem("display", "expected an object; using the default display settings");
        return config;
    }
    reader.unknownKeys(*display,
                       {"resolution", "fullscreen", "vsync", "frameRate", "shadows", "renderScale", "screenShake"},
                       "display.");
    reader.readBool(*display, "fullscreen", "display.fullscreen", config.fullscreen);
    reader.readBool(*display, "vsync", "display.vsync", config.vsync);
    reader.readBool(*display, "frameRate", "display.frameRate", config.showFrameRate);
    reader.readBool(*display, "screenShake", "display.screenShake", config.screenShake);
    if (auto q = display->find("shadows"); q != display->end()) {
        // The type is checked first because get throws on a value that is not a string, and
        // nothing here would catch it.
        const auto quality = q->is_string() ? parseShadowQuality(q->get<std::string>()) : std::nullopt;
        if (quality)
            config.shadows = *quality;
        else
            reader.problem("display.shadows", "expected \"high\", \"low\" or \"off\", got " + q->dump() + "; using \"" +
                                                  shadowQualityName(config.shadows) + "\"");
    }
    // An integer goes through its text form so that both spellings meet the same range check: 75
    // becomes "75" and then 75 again. A fraction such as 75.5 is refused, and so is 75.0.
    if (auto r = display->find("renderScale"); r != display->end()) {
        // Written as "auto" or a number; a number in quotes is taken too.
        const auto scale = r->is_string()            ? parseRenderScale(r->get<std::string>())
                           : r->is_number_integer() ? parseRenderScale(std::to_string(r->get<long long>()))
                                                    : std::nullopt;
        if (scale)
            config.renderScale = *scale;
        else
            reader.problem("display.renderScale", "expected \"auto\" or a percentage from 50 to 100, got " + r->dump() +
                                                      "; using " + renderScaleName(config.renderScale));
    }
    if (auto r = display->find("resolution"); r != display->end()) {
        // Width and height are taken together or not at all, so a bad height cannot leave a new
        // width beside the default height.
        const auto size = r->is_string() ? parseResolution(r->get<std::string>()) : std::nullopt;
        if (size)
            std::tie(config.width, config.height) = *size;
        else
            reader.problem("display.resolution", "expected \"WIDTHxHEIGHT\" such as \"1280x720\", got " + r->dump() +
                                                     "; using " + std::to_string(config.width) + "x" +
                                                     std::to_string(config.height));
    }
    return config;
}

engine::PlayerChoices playerChoices(const DesktopConfig& config, const ControlsConfig& controls) {
    engine::PlayerChoices c;
    c.width = config.width;
    c.height = config.height;
    c.fullscreen = config.fullscreen;
    c.vsync = config.vsync;
    c.showFrameRate = config.showFrameRate;
    c.shadows = config.shadows;
    c.renderScale = config.renderScale;
    c.screenShake = config.screenShake;
    c.subtitles = config.subtitles;
    // The look comes from the `controls` argument, not from config.controls, which may differ when
    // the command line changed this run's controls.
    c.cameraSensitivity = controls.look.sensitivity;
    c.invertX = controls.look.invertX;
    c.invertY = controls.look.invertY;
    return c;
}

bool saveDesktopConfig(const std::filesystem::path& file, const DesktopConfig& config, std::ostream& err) {
    // The automatic render scale is written as "auto" rather than as its internal number, which
    // the loader would put through the percentage check. Both branches are wrapped as JSON because
    // a conditional needs one common type.
    const nlohmann::json doc = {
        {"display", {{"resolution", std::to_string(config.width) + "x" + std::to_string(config.height)},
                     {"fullscreen", config.fullscreen},
                     {"vsync", config.vsync},
                     {"frameRate", config.showFrameRate},
                     {"shadows", shadowQualityName(config.shadows)},
                     {"renderScale", config.renderScale == engine::autoRenderScale
                                         ? nlohmann::json("auto") : nlohmann::json(config.renderScale)},
                     {"screenShake", config.screenShake}}},
        {"pauseOnFocusLoss", config.pauseOnFocusLoss},
        {"subtitles", config.subtitles},
        {"controls", controlsToJson(config.controls)},
    };
    // Failures become a message and false, so a caller such as the controls menu can carry on with
    // the settings unsaved.
    try {
        engine::writeFileAtomically(file, doc.dump(2) + "\n");
        return true;
    } catch (const std::exception& e) {
        err << "skyline: cannot save the configuration: " << e.what() << "\n";
        return false;
    }
}

}  // namespace app

/*
 * Translates between key codes and names, and reads held arrow and WASD keys as a movement
 * direction. One table serves both lookups, which scan it from the front and return the first
 * match.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>

namespace engine {

namespace {
// Opposite keys held together cancel out to 0.
float keyPair(const KeySet& held, KeyCode negative, KeyCode positive) {
    return (held.has(positive) ? 1.0f : 0.0f) - (held.has(negative) ? 1.0f : 0.0f);
}
std::vector<std::pair<std::string, KeyCode>> namedKeys() {
    std::vector<std::pair<std::string, KeyCode>> names = {
        {"None", KeyCode::None},          {"Backspace", KeyCode::Backspace},     {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return},      {"Escape", KeyCode::Escape},           {"Space", KeyCode::Space},
        {"UpArrow", KeyCode::UpArrow},    {"DownArrow", KeyCode::DownArrow},     {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow}, {"Home", KeyCode::Home},              {"End", KeyCode::End},
        {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift}, {"LeftControl", KeyCode::LeftControl},
        {"LeftAlt", KeyCode::LeftAlt},    {"Mouse0", KeyCode::Mouse0},           {"Mouse1", KeyCode::Mouse1},
        {"Mouse2", KeyCode::Mouse2},
    };
    // Counts on the enum's runs being consecutive: "Alpha3" is 48 + 3 = 51, "C" is 97 + 2 = 99 and
    // "F5" is 282 + 4 = 286.
    auto add = [&](std::string name, KeyCode first, int offset) {
        names.emplace_back(std::move(name), static_cast<KeyCode>(static_cast<int>(first) + offset));
    };
    for (int i = 0; i <= 9; ++i) add("Alpha" + std::to_string(i), KeyCode::Alpha0, i);
    for (int i = 0; i < 26; ++i) add(std::string(1, static_cast<char>('A' + i)), KeyCode::A, i);
    for (int i = 1; i <= 12; ++i) add("F" + std::to_string(i), KeyCode::F1, i - 1);
    return names;
}

}  // namespace

const std::vector<std::pair<std::string, KeyCode>>& keyNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::pair<std::string, KeyCode>> names = namedKeys();
    return names;
}

std::optional<KeyCode> keyCodeByName(std::string_view name) {
    for (const auto& [n, key] : keyNames())
        if (n == name) return key;
    return std::nullopt;
}

std::string keyName(KeyCode key) {
    for (const auto& [n, k] : keyNames())
        if (k == key) return n;
    return std::to_string(static_cast<int>(key));
}

Vec2 keyboardMovement(const KeySet& held) {
    // A and the left arrow together sum to -2, hence the clamp to -1. The axes are limited
    // separately, so D with W gives {1, 1}, longer than 1.
    const float x = std::clamp(keyPair(held, KeyCode::A, KeyCode::D) + keyPair(held, KeyCode::LeftArrow, KeyCode::RightArrow), -1.0f, 1.0f);
    const float y = std::clamp(keyPair(held, KeyCode::S, KeyCode::W) + keyPair(held, KeyCode::DownArrow, KeyCode::UpArrow), -1.0f, 1.0f);
    return {x, y};
}

}  // namespace engine

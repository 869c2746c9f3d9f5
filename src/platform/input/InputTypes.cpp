#include "platform/input/InputTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/input/KeyCode.h"

namespace engine {

namespace {
std::vector<std::pair<std::string, int>> keyCodeNames() {
    std::vector<std::pair<std::string, int>> names = {
        {"None", 0},         {"Backspace", 8},     {"Tab", 9},           {"Return", 13},
        {"Escape", 27},      {"Space", 32},        {"UpArrow", 273},     {"DownArrow", 274},
        {"RightArrow", 275}, {"LeftArrow", 276},   {"Home", 278},        {"End", 279},
        {"RightShift", 303}, {"LeftShift", 304},   {"LeftControl", 306}, {"LeftAlt", 308},
        {"Mouse0", 323},     {"Mouse1", 324},      {"Mouse2", 325},
    };
    for (int i = 0; i <= 9; ++i) names.emplace_back("Alpha" + std::to_string(i), static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 26; ++i) names.emplace_back(std::string(1, static_cast<char>('A' + i)), static_cast<int>(KeyCode::A) + i);
    for (int i = 1; i <= 12; ++i) names.emplace_back("F" + std::to_string(i), static_cast<int>(KeyCode::F1) + i - 1);
    return names;
}
}  // namespace

void registerInputTypes() { TypeRegistry::global().addEnum<KeyCode>("KeyCode", keyCodeNames()); }

}  // namespace engine

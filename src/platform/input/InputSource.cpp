/*
 * Finds a virtual axis by its exact name, case included.
 */
#include "platform/input/InputSource.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Must follow the order of Axis, since the index becomes the enum value.
constexpr std::string_view axisNames[axisCount] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Climb"};
}  // namespace

Axis axisByName(std::string_view name) {
    for (std::size_t i = 0; i < axisCount; ++i)
        if (axisNames[i] == name) return static_cast<Axis>(i);
    throw std::invalid_argument("no input axis named '" + std::string(name) + "'");
}

}  // namespace engine

/*
 * Gives the type registry each named key with its numeric code, from the same table that
 * keyCodeByName searches.
 */
#include "platform/input/InputTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/input/KeyCode.h"

namespace engine {

void registerInputTypes() {
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [name, key] : keyNames()) values.emplace_back(name, static_cast<int>(key));
    TypeRegistry::global().addEnum<KeyCode>("KeyCode", std::move(values));
}

}  // namespace engine

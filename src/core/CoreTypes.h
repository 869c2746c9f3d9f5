#pragma once

namespace game {

void registerCoreTypes();

}  // namespace game

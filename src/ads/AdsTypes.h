#pragma once

namespace game {

// Registers the ad placement components.
void registerAdsTypes();

}  // namespace game

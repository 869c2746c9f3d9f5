/*
 * Polls the device and switches the offer object on or off to match whether the internet is
 * reachable.
 */
#include "ads/AdOffer.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"

namespace game {

using namespace engine;

void AdOffer::awake() { device_ = engine().system<Device>(); }

void AdOffer::update() {
    // Without a device system or a bound offer nothing is switched.
    if (!device_ || !offer) return;
    const bool online = device_->internetReachable();
    if (offer->activeSelf() != online) offer->setActive(online);
}

void AdOffer::describe(TypeBuilder<AdOffer>& t) { t.field("offer", &AdOffer::offer); }

}  // namespace game

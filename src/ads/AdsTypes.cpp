/*
 * Enters the ad components in the global type registry, each under its class name, so that scene
 * data can refer to them.
 */
#include "ads/AdsTypes.h"

#include "ads/AdOffer.h"
#include "ads/AddsMain.h"
#include "ads/BundleIdList.h"
#include "ads/TestLoadScene.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerAdsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<AddsMain>("AddsMain");
    r.add<AdOffer>("AdOffer");
    r.add<TestLoadScene>("TestLoadScene");
    r.add<BundleIdList>("BundleIdList");
}

}  // namespace game

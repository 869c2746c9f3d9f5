/*
 * Gives scene bindings three operations without arguments: one asks the scene manager for the
 * scene named in the field, the others go through AddsCalling, which logs an ad failure rather
 * than throwing it at the binding.
 */
#include "ads/TestLoadScene.h"

#include "ads/AddsCalling.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void TestLoadScene::SwitchScene() { engine().scenes().loadScene(SceneToLoad); }
void TestLoadScene::showInterstitial() { AddsCalling::showAds(); }
void TestLoadScene::showReward() { AddsCalling::ShowReward(); }

void TestLoadScene::describe(engine::TypeBuilder<TestLoadScene>& t) {
    t.field("SceneToLoad", &TestLoadScene::SceneToLoad);
    t.op("SwitchScene", &TestLoadScene::SwitchScene).op("showInterstitial", &TestLoadScene::showInterstitial)
        .op("showReward", &TestLoadScene::showReward);
}

}  // namespace game

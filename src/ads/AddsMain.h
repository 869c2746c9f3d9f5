#pragma once
#include "platform/core/Component.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Kept alive across scene loads; grants what the stored "RewardState" asks for when a rewarded video has
// been watched to its end.
class AddsMain : public engine::Component {
public:
    inline static engine::Ref<AddsMain> Instance;
    int RewardCash = 0;  // the base amount of one watched video
    engine::Ref<engine::Text> RewardCashTestText;

    void start() override;

    void AnyAdInterstitial();
    void AnyAdReward();
    void RewardSystem();

    static void describe(engine::TypeBuilder<AddsMain>& t);
};

}  // namespace game

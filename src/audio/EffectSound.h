#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/Assets.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The sound of an effect (a blow, a beam, an explosion): `clip` played once through the audio controller's
// effects source, so the player's effects volume and mute apply to it; each time the object appears (with
// `playOnEnable`) and whenever a hook calls `Play`.
class EffectSound : public engine::Component {
public:
    engine::AssetRef<engine::AudioClip> clip;
    float volume = 1;
    bool playOnEnable = true;

    void Play();
    void onEnable() override;
    static void describe(engine::TypeBuilder<EffectSound>& t);
};

}  // namespace game

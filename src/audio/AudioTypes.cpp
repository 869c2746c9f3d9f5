/*
 * Adds the audio components and the music enumeration to the engine's global type registry under
 * their string names.
 */
#include "audio/AudioTypes.h"

#include "audio/ApplyAudioSetting.h"
#include "audio/AudioController.h"
#include "audio/AudioSetting.h"
#include "audio/EffectSound.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerAudioTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // These numbers repeat the enumerator values in GamePlayMusic.h, so "fireball" must stay 2 in
    // both.
    r.addEnum<GamePlayMusic>("GamePlayMusic", {{"All_ok", 0}, {"second", 1}, {"fireball", 2}, {"heroic", 3}});
    r.add<Audio>("Audio");
    r.add<AudioController>("AudioController");
    r.add<AudioSetting>("AudioSetting");
    r.add<ApplyAudioSetting>("ApplyAudioSetting");
    r.add<EffectSound>("EffectSound");
}

}  // namespace game

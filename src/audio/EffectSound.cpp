/*
 * Plays one clip through the shared audio controller's effects source, either when the component
 * is enabled or when Play is called.
 */
#include "audio/EffectSound.h"

#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void EffectSound::onEnable() {
    if (playOnEnable) Play();
}

void EffectSound::Play() {
    // The controller is looked up on each call; without it, its effects source or a clip, nothing
    // sounds.
    AudioController* audio = AudioController::audioControllerInstance.get();
    if (audio && audio->sfx_AudioSource && clip) audio->sfx_AudioSource->playOneShot(clip, volume);
}

void EffectSound::describe(engine::TypeBuilder<EffectSound>& t) {
    t.field("clip", &EffectSound::clip).field("volume", &EffectSound::volume)
        .field("playOnEnable", &EffectSound::playOnEnable);
    t.op("Play", &EffectSound::Play);
}

}  // namespace game

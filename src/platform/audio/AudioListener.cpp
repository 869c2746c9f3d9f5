/*
 * Registers the listener with the audio system while it is enabled, and does nothing when there is
 * no such system.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioListener::onEnable() {
    system_ = engine().system<AudioSystem>();
    if (system_) system_->addListener(*this);
}

void AudioListener::onDisable() {
    if (system_) system_->removeListener(*this);
}

}  // namespace engine

/*
 * Turns clips into samples and plays them as voices on an SDL output stream. Calls that start or
 * change voices lock the device before touching the mixer, while SDL's audio thread pulls frames
 * from it through fill. Samples are synthesised once per clip name and cached. When no output
 * opens, openSoundDevice logs the reason and hands out the silent device instead.
 */
#include "platform/sound/SoundCard.h"

#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Holds SDL's lock on the device so the audio thread is not mixing meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SoundCard> SoundCard::open(Log& log, std::string& failure) {
    std::unique_ptr<SoundCard> card(new SoundCard(log));
    // On failure the card is destroyed here, and its destructor undoes only the steps connect
    // completed, going by sdlAudio_ and device_.
    if (!card->connect(failure)) return nullptr;
    return card;
}

SoundCard::SoundCard(Log& log) : log_(log), mixer_(audioSampleRate) {}

bool SoundCard::connect(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    sdlAudio_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SoundCard::fill;
    wanted.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);  // SDL converts to what the card takes
    if (device_ == 0) {
        failure = SDL_GetError();
        return false;
    }
    // SDL opens a device paused, so fill is first called after this line.
    SDL_PauseAudioDevice(device_, 0);
    log_.info(std::string("sound on ") + SDL_GetCurrentAudioDriver());
    return true;
}

SoundCard::~SoundCard() {
    // Closing the device comes first because it ends the callback, which uses mixer_ until then.
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundCard::fill(void* self, Uint8* stream, int bytes) {
    // A frame is two floats, 8 bytes: a buffer of 8192 bytes gives 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    static_cast<SoundCard*>(self)->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

const std::vector<float>& SoundCard::samplesOf(const AudioClip& clip) {
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) return it->second;
    std::vector<float> samples;
    try {
        samples = synthesiseClip(clip);
    } catch (const SynthesisError& e) {
        log_.error(e.what());  // kept empty: the clip stays silent and is reported once
    }
    // References to unordered_map values survive rehashing, so the returned one stays valid as
    // more clips are added.
    return clips_.emplace(clip.name, std::move(samples)).first->second;
}

void SoundCard::startVoice(VoiceId voice, const VoiceStart& start) {
    // Fetched before locking, because a first use synthesises the clip and would hold up the audio
    // callback.
    const std::vector<float>& samples = samplesOf(*start.clip);
    DeviceLock lock(device_);
    // Started and placed under one lock, so the callback cannot mix the voice before its position
    // is set.
    mixer_.start(voice, samples, start.volume, start.pitch, start.loop, start.offset);
    if (start.position) mixer_.place(voice, *start.position, start.attenuation);
}

void SoundCard::setListener(Vec3 position) {
    DeviceLock lock(device_);
    mixer_.setListener(position);
}

void SoundCard::stopVoice(VoiceId voice) {
    DeviceLock lock(device_);
    mixer_.stop(voice);
}

void SoundCard::setVolume(VoiceId voice, float volume) {
    DeviceLock lock(device_);
    mixer_.setVolume(voice, volume);
}

void SoundCard::setMuted(bool muted) {
    AudioDevice::setMuted(muted);
    if (device_) SDL_PauseAudioDevice(device_, muted ? 1 : 0);
}

void SoundCard::setPaused(VoiceId voice, bool paused) {
    DeviceLock lock(device_);
    mixer_.setPaused(voice, paused);
}

std::unique_ptr<AudioDevice> openSoundDevice(Log& log) {
    std::string failure;
    if (auto card = SoundCard::open(log, failure)) return card;
    log.warning("no sound (" + failure + "): playing on the silent device");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine

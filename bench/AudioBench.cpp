// Audio: one frame of the audio system over many sounding voices whose volumes keep changing, the mixer
// and the clip synthesiser.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"

using namespace engine;

namespace {

void AudioFrameWithManyVoices(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    engine.addSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
    const AssetRef<AudioClip> clip("hum", std::make_shared<AudioClip>(AudioClip{"hum", 1e6f, {}}));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = engine.activeScene().createObject("speaker", nullptr, false);
        auto& s = o.addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        o.setActive(true);
        sources.push_back(&s);
    }
    float volume = 0;
    for (auto _ : state) {
        volume = volume > 0.9f ? 0.0f : volume + 0.01f;
        for (AudioSource* s : sources) s->volume = volume;
        engine.step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AudioFrameWithManyVoices)->Arg(16)->Arg(256);

}  // namespace

namespace {

// One buffer of the sound card's callback: 1024 stereo frames over many looping voices at odd pitches.
void MixOneBuffer(benchmark::State& state) {
    const std::vector<float> clip(audioSampleRate, 0.25f);
    Mixer mixer(audioSampleRate, static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i)
        mixer.start(static_cast<VoiceId>(i + 1), clip, 0.5f, 0.9f + 0.01f * static_cast<float>(i), true);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(MixOneBuffer)->Arg(8)->Arg(64);

// Synthesising the longest music loop, which the sound card does the first time the clip plays.
void SynthesiseMusicLoop(benchmark::State& state) {
    std::ifstream in(std::string(SKYLINE_ASSET_DIR) + "/audio/clips.json");
    const nlohmann::json clips = nlohmann::json::parse(in);
    const AudioClip music{"music_heroic", clips["music_heroic"]["length"].get<float>(), clips["music_heroic"]["synthesis"]};
    for (auto _ : state) benchmark::DoNotOptimize(synthesiseClip(music));
}
BENCHMARK(SynthesiseMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

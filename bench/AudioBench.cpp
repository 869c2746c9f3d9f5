// Audio: one frame of the audio system over many sounding voices whose volumes keep changing.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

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

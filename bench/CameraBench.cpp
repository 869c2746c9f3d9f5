// Cameras: one frame of the camera system with many enabled virtual cameras and a brain in mid-blend.
#include <benchmark/benchmark.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"

using namespace engine;

namespace {

// Times whole engine steps with one brain and n cameras, alternately free-look and plain virtual,
// all following and facing the same hero. One untimed step comes first, then a camera of priority
// 100 is added, and the timed steps run while the brain blends to it.
void BM_CameraFrame(benchmark::State& state) {
    Engine engine;
    addCameraSystem(engine);
    SceneObject& main = engine.instantiateEmpty("Main");
    main.addComponent<Camera>();
    auto& brain = main.addComponent<CameraBrain>();
    brain.defaultBlend = {CameraBlendDefinition::Style::EaseInOut, 1e9f};  // blends for the whole run
    Transform& hero = engine.instantiateEmpty("Hero").transform();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = engine.instantiateEmpty("Camera");
        if (i % 2 == 0) {
            auto& f = o.addComponent<FreeLookCamera>();
            f.follow = &hero;
            f.lookAt = &hero;
            f.xAxis.inputAxisValue = 0.1f;
            for (int r = 0; r < 3; ++r) f.rig(r).noise.amplitudeGain = 1;
        } else {
            auto& v = o.addComponent<VirtualCamera>();
            v.follow = &hero;
            v.lookAt = &hero;
            v.damping = 0.3f;
        }
    }
    engine.step(1 / 60.0f);
    // Added only after the step above, so that the brain already has a camera to blend from; put
    // in beforehand, it could be picked at once with no blend to time. It is not counted in n.
    engine.instantiateEmpty("Switch").addComponent<VirtualCamera>().priority = 100;
    for (auto _ : state) engine.step(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CameraFrame)->Arg(4)->Arg(64);

}  // namespace

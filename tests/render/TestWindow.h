#pragma once
// The small window the display tests draw in: 320 × 180 without vsync, over the shipped assets.
#include "platform/render/Renderer.h"
#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Probe.h"

namespace test {

// Opens the window and its renderer for `e`, with the test types registered and the log kept quiet; called
// while the engine is built, so its renderer is the first system.
inline Renderer& openTestWindow(Engine& e) {
    registerTestTypes();
    e.log().setEcho(false);
    WindowSettings w;
    w.width = 320, w.height = 180, w.vsync = false;
    return addRenderer(e, w);
}

struct WindowedEngine : Engine {
    Renderer& renderer;
    WindowedEngine() : Engine(ProjectSettings::load(shippedAssets() / "project.json"), shippedAssets()), renderer(openTestWindow(*this)) {}

    void load(const nlohmann::json& doc) { activateTestScene(*this, doc); }
    // Steps one frame of 1/60 s and reads back what the window shows.
    Frame frame() {
        step(1 / 60.0f);
        Frame f;
        f.width = 320, f.height = 180, f.rgb = renderer.readFrame();
        return f;
    }
};

}  // namespace test

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Window.h"

namespace engine {

class Camera;
class FontAtlas;
class GraphicsWorld;
class MotionBlurPass;
class SceneRenderer;
class SceneTarget;
class TextureLibrary;
class UiRenderer;

// Draws each frame into the window at the render step of the frame: the main camera's view of the graphics
// world (sky, lit meshes, particles, lines, motion blur), then every canvas, then the overlay text.
// Without a main camera only the UI is drawn, over the scene's sky colour. Below the full render scale the
// 3D view is drawn offscreen at that fraction of the window and scaled up (through the blur when there is
// one); the UI is always drawn at the window's own size, so text stays sharp.
class Renderer : public EngineSystem {
public:
    // Opens the window; throws std::runtime_error when there is no display, no OpenGL 3.3 or no font.
    Renderer(Engine& engine, const WindowSettings& settings);
    ~Renderer() override;

    Window& window() { return *window_; }
    void render(Engine& engine) override;
    void sceneActivated(Engine& engine, Scene& scene) override;

    // Text drawn in the top-left corner over everything (the frame-rate counter); empty for none.
    void setOverlay(std::string text) { overlay_ = std::move(text); }
    // Text on a dark panel in the middle of the window over everything (the options menu); empty for none.
    void setPanel(std::string text) { panel_ = std::move(text); }
    // The frame just drawn (read before the buffers swap): RGB, rows from the top.
    std::vector<unsigned char> readFrame() const;
    // Writes the frame just drawn as a PNG; throws std::runtime_error on failure.
    void saveScreenshot(const std::filesystem::path& file) const;
    int meshDrawCalls() const;
    std::size_t trianglesSent() const;
    void setShadowQuality(ShadowQuality quality);
    // A percentage from `minRenderScale` to 100, or `autoRenderScale`: the scale then follows the frame times
    // given to `timeFrame`, and stays at 100 % while none are given (scripted runs, screenshots).
    void setRenderScale(int choice);
    // The scale the next frame's 3D view is drawn at, 0 to 1.
    float renderScale() const;
    // A frame's wall-clock time as the player saw it, in seconds: what the automatic render scale follows.
    void timeFrame(double seconds);
    // Meshes hidden behind the nearest big boxes are skipped unless this is turned off; the picture is the same.
    void setOcclusionCulling(bool on);
    // Meshes and shadows in view the last frame skipped as hidden.
    int occludedMeshes() const;

private:
    Camera* mainCamera(Engine& engine);

    std::unique_ptr<Window> window_;  // first, so the OpenGL context outlives every object below
    GraphicsWorld& world_;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SceneTarget> target_;
    std::unique_ptr<MotionBlurPass> blur_;
    int renderScaleChoice_ = 100;
    RenderScaleController autoScale_;
    UiDrawList uiList_;
    Ref<Camera> camera_;
    const RenderSettings defaultSettings_;
    Mat4 previousViewProjection_{1.0f};
    bool havePrevious_ = false;
    std::string overlay_;
    std::string panel_;
};

// Opens the window and adds the renderer to the engine (with the graphics world when it has none).
Renderer& addRenderer(Engine& engine, const WindowSettings& settings);

}  // namespace engine

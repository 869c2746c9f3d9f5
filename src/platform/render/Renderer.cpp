/*
 * Draws a whole frame by joining the window, the graphics world and the separate drawing passes. A
 * frame picks a camera and a target, draws the scene, brings an offscreen picture into the window
 * through the blur or a plain upscale, then lays canvases, overlay and panel on top from one list.
 * The camera matrix kept from the last frame feeds the blur and is forgotten when a scene is
 * activated. Frame times given between frames move the automatic scale, which the next frame
 * reads. Reading pixels back uses the window's back buffer, so it belongs after drawing and before
 * the swap.
 */
#include "platform/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/render/Gl.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Textures.h"
#include "platform/render/UiRenderer.h"

namespace engine {

namespace {

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

Lighting lightingOf(const GraphicsWorld& world, const RenderSettings& s) {
    Lighting l;
    // Without a sun, the direction and colour keep the defaults of Lighting. A light shines along
    // its forward axis, while the shaders want the direction back to it, hence the minus.
    if (const Light* sun = world.sun()) {
        l.towardsSun = -sun->transform().forward();
        l.sun = rgb(sun->color) * sun->intensity;
    }
    l.ambient = rgb(s.ambientColor);
    l.sky = rgb(s.skyColor);
    l.horizon = rgb(s.horizonColor);
    l.fog = s.fog;
    l.fogColor = rgb(s.fogColor);
    l.fogStart = s.fogStart;
    l.fogEnd = s.fogEnd;
    return l;
}

}  // namespace

Renderer::Renderer(Engine& engine, const WindowSettings& settings)
    : window_(std::make_unique<Window>(settings)), world_(addGraphicsWorld(engine)) {
    // Epoxy gives the version as ten times the major plus the minor, so 33 is 3.3. The check needs
    // the context the window opened, and comes before the shaders and buffers are made.
    if (epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is needed; this driver offers less");
    textures_ = std::make_unique<TextureLibrary>();
    font_ = FontAtlas::load(FontAtlas::defaultFont, 40, settings.cacheDirectory);
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*font_);
    target_ = std::make_unique<SceneTarget>();
    blur_ = std::make_unique<MotionBlurPass>();
    world_.setGroundShadowsDrawn(true);
}

// Defined here because the owning pointers need the complete types, which the header only
// forward-declares.
Renderer::~Renderer() = default;

void Renderer::sceneActivated(Engine&, Scene&) {
    scene_->releaseUnused();
    // The old scene's camera matrix says nothing about motion in the new one, so the first frame
    // is drawn without blur.
    havePrevious_ = false;
}

int Renderer::meshDrawCalls() const { return scene_->meshDrawCalls(); }

std::size_t Renderer::trianglesSent() const { return scene_->trianglesSent(); }

void Renderer::setShadowQuality(ShadowQuality quality) {
    scene_->setShadowQuality(quality);
    world_.setGroundShadowsDrawn(quality != ShadowQuality::Off);
}

void Renderer::setRenderScale(int choice) {
    // The automatic choice is 0 and must bypass the clamp, which would turn it into 50. Other
    // values are forced into range: 30 becomes 50, 120 becomes 100.
    renderScaleChoice_ = choice == autoRenderScale ? choice : std::clamp(choice, minRenderScale, 100);
}

float Renderer::renderScale() const {
    return renderScaleChoice_ == autoRenderScale ? autoScale_.scale() : static_cast<float>(renderScaleChoice_) / 100.0f;
}

void Renderer::timeFrame(double seconds) {
    // The returned scale is dropped because renderScale() asks the controller itself. Under a
    // fixed choice the controller gets no times, so it resumes from its old state when automatic
    // is chosen again.
    if (renderScaleChoice_ == autoRenderScale) autoScale_.frame(seconds);
}

void Renderer::setOcclusionCulling(bool on) { scene_->setOcclusionCulling(on); }

int Renderer::occludedMeshes() const { return scene_->occludedMeshes(); }

Camera* Renderer::mainCamera(Engine& engine) {
    Camera* c = camera_.get();
    // The cached camera is kept until it is gone, inactive or no longer tagged; only then is a new
    // one looked up.
    if (!c || !c->isActiveAndEnabled() || !c->object().compareTag("MainCamera")) {
        c = Camera::main(engine);
        camera_.reset(c);
    }
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void Renderer::render(Engine& engine) {
    const glm::ivec2 size = window_->drawableSize();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    const RenderSettings& settings = world_.settings() ? *world_.settings() : defaultSettings_;
    Camera* camera = mainCamera(engine);
    const float blur = world_.motionBlur();
    const bool blurring = camera && blur > 0.001f && havePrevious_;

    const glm::ivec2 sceneSize = scaledSize(size, renderScale());
    // Straight into the window at the full scale without blur: no extra pass, the picture as it always was.
    const bool offscreen = camera && (blurring || sceneSize != size);
    if (offscreen) {
        target_->begin(sceneSize);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
    }
    glClearColor(settings.skyColor.r, settings.skyColor.g, settings.skyColor.b, 1);
    // Clearing obeys the depth mask, and the sky pass leaves it off. Without this line the old
    // depths could survive into the new frame.
    glDepthMask(GL_TRUE);
    // With a camera, the sky covers every pixel no mesh does.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (camera ? 0 : GL_COLOR_BUFFER_BIT));
    if (camera) {
        // Taken from the window, not the scaled target, whose rounded sides could have slightly
        // different proportions.
        camera->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const Transform& t = camera->transform();
        const Vec3 eye = t.position();
        const Quat rotation = t.rotation();
        const Mat4 view = glm::lookAtLH(eye, eye + rotation * math::forward, rotation * math::up);
        const Mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), camera->aspect,
                                                      camera->nearClipPlane, camera->farClipPlane);
        // Pixels covered by one unit at depth one, measured at window height so that a lower
        // render scale does not change which meshes count as small. At 1080 pixels and 60 degrees
        // it is 540 / tan(30°), about 935; a radius of 1 at depth 20 then covers about 47 pixels.
        const float focalPixels = static_cast<float>(size.y) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const FrameView frame{projection * view, eye, rotation * math::right, rotation * math::up, focalPixels};
        scene_->draw(world_, frame, lightingOf(world_, settings), engine.log());
        if (blurring)
            blur_->draw(*target_, size, frame.viewProjection, previousViewProjection_, blur);
        else if (offscreen)
            target_->drawToWindow(size);
        // Stored after the blur, which needs the last frame's matrix; stored earlier, both
        // matrices would be equal and show no motion.
        previousViewProjection_ = frame.viewProjection;
        havePrevious_ = true;
    }

    uiList_.build(engine, Vec2(size), font_.get());
    if (!overlay_.empty()) {
        const FrameRateLine line = frameRateLine(Vec2(size));
        // A dark band under it, so it reads over a bright facade as over the sky.
        uiList_.addRect(line.box, {0.02f, 0.03f, 0.06f, 0.55f}, UiShape::Rounded, line.fontSize * 0.3f);
        uiList_.addText(*font_, overlay_, line.fontSize, TextAlignment::UpperCenter, line.box, {1, 1, 0.3f, 1});
    }
    if (!panel_.empty()) {
        const Vec2 screen(size);
        // Text size follows the window height, about 24.5 pixels at 1080, and stops shrinking at
        // 12, below a height of 528.
        const float px = std::max(12.0f, screen.y / 44.0f);
        const UiRect box{screen * Vec2(0.15f, 0.05f), screen * Vec2(0.85f, 0.95f)};
        uiList_.addRect(box, {0.04f, 0.06f, 0.1f, 0.92f}, UiShape::Rounded, px);
        uiList_.addText(*font_, panel_, px, TextAlignment::UpperLeft, {box.min + px, box.max - px}, {1, 1, 1, 1});
    }
    ui_->draw(uiList_.quads(), size);
}

std::vector<unsigned char> Renderer::readFrame() const {
    const glm::ivec2 size = window_->drawableSize();
    const std::size_t row = static_cast<std::size_t>(size.x) * 3;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // By default OpenGL pads rows to four bytes. A 1366-pixel row is 4098 bytes and would be
    // written as 4100, running past the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run from the bottom.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size.y) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return pixels;
}

void Renderer::saveScreenshot(const std::filesystem::path& file) const {
    const glm::ivec2 size = window_->drawableSize();
    const std::vector<unsigned char> pixels = readFrame();
    // A failure to create the folder is not reported here; the write below then fails and throws
    // with the file's name.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), size.x, size.y, 3, pixels.data(), size.x * 3))
        throw std::runtime_error(file.string() + ": cannot write the screenshot");
}

Renderer& addRenderer(Engine& engine, const WindowSettings& settings) { return engine.addSystem<Renderer>(engine, settings); }

}  // namespace engine

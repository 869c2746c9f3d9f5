#pragma once
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Skyline Guardian";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen: the desktop's resolution, no mode switch
    bool vsync = true;
    std::filesystem::path cacheDirectory;  // where the renderer keeps what it builds once (the UI font's atlas)
};

// A resizable SDL window with an OpenGL 3.3 core context, current on the calling thread.
class Window {
public:
    // Throws std::runtime_error with SDL's reason when there is no display or no suitable OpenGL.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Changes the size, fullscreen and vsync of the open window (the title stays).
    void apply(const WindowSettings& settings);
    // The size of the drawing surface in pixels.
    glm::ivec2 drawableSize() const;
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine

#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/Gl.h"

namespace engine {

class Log;

// The textures materials name, drawn by code when first asked for: "facade" (a grid of windows, some lit;
// 4 x 4 windows per repeat), "road" (asphalt with a dashed centre line along u), "tiles" (paving slabs),
// "beam" (a bright core with stripes along u, fading to the sides). All repeat.
class TextureLibrary {
public:
    // The texture of a name; "" is plain white, and so is an unknown name, which is reported once.
    GLuint get(const std::string& name, Log& log);

private:
    std::unordered_map<std::string, gl::Texture> textures_;
    std::unordered_set<std::string> unknown_;
};

}  // namespace engine

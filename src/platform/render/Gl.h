#pragma once
// Small owners of OpenGL objects. Every one of them needs the renderer's context current.
#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace engine::gl {

// A linked program of a vertex and a fragment shader; throws std::runtime_error with the compiler's log.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    ShaderProgram& operator=(ShaderProgram&& o) noexcept {
        std::swap(id_, o.id_);
        return *this;
    }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // Looked up once at set-up; -1 when the shader has no such uniform.
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// A buffer, vertex array or texture name, deleted with its owner.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() {
        if (id_) Delete(id_);
    }
    GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        std::swap(id_, o.id_);
        return *this;
    }
    GLuint get() const { return id_; }

private:
    GLuint id_ = 0;
};

void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
using Buffer = GlName<deleteBuffer>;
using VertexArray = GlName<deleteVertexArray>;
using Texture = GlName<deleteTexture>;
using Framebuffer = GlName<deleteFramebuffer>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();
Framebuffer makeFramebuffer();

// Float vertex attribute `location` of `components` floats at `offset` bytes in records of `stride` bytes
// of the bound array buffer; `divisor` 1 for per-instance attributes.
void floatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset, GLuint divisor = 0);

// Makes sure the bound buffer holds at least `bytes` (growing by doubling, so growth is rare), then writes
// `data` at its start.
void uploadGrowing(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes);

}  // namespace engine::gl

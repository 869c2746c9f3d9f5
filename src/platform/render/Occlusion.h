#pragma once
// Occlusion culling on the CPU: a coarse depth buffer of the biggest solid boxes in view (the city's towers and
// blocks), against which the renderer tests each mesh's bounds before drawing it. The software renderer pays for
// every pixel a draw covers, even one its depth test then rejects, so a tower wholly behind a nearer one is
// better not sent at all.
#include <array>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Mesh.h"

namespace engine {

class OcclusionBuffer {
public:
    // The buffer's cells over the screen: 8 × 8 pixels each at 1280 × 720.
    static constexpr int columns = 160, rows = 90;

    // Empties the buffer for a frame seen through `viewProjection` (clip space as OpenGL's, depth -1 to 1).
    void clear(const Mat4& viewProjection);
    // Lays in a solid box, `bounds` placed by `model`: each cell wholly covered by it keeps the farthest depth of
    // the box's front in the cell, unless something nearer covers the cell already. Where the near plane cuts
    // the box, its front is clipped away and it covers nothing.
    void addOccluder(const Mat4& model, const Bounds& bounds);
    // True when every point of the box (`bounds` placed by `model`) lies behind the occluders laid in: nothing
    // inside it would pass the depth test. A box reaching in front of the near plane is never hidden.
    bool hides(const Mat4& model, const Bounds& bounds) const;

private:
    Mat4 viewProjection_{1.0f};
    std::array<float, columns * rows> depth_{};
    // The depth of the box's front seen through each grid corner the box covers, or past the far plane.
    std::array<float, (columns + 1) * (rows + 1)> corners_{};
};

// Picks the frame's occluders among the boxes offered (the nearest and biggest on screen), lays them into an
// `OcclusionBuffer` and counts the meshes it hides.
class OcclusionCuller {
public:
    // At most this many boxes are laid in a frame: the ones covering the most of the screen.
    static constexpr std::size_t maxOccluders = 40;
    // A box whose bounding sphere's radius on screen is smaller than this, in pixels, hides too little.
    static constexpr float smallestOccluderPixels = 24;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Starts a frame seen through `viewProjection`.
    void begin(const Mat4& viewProjection);
    // Offers a solid box in view as an occluder, with its bounding sphere's radius on screen in pixels.
    void offer(const Mat4& model, const Bounds& bounds, float screenRadius);
    // Lays the chosen occluders into the buffer; called after the last offer and before the first test.
    void layOccluders();
    // True when the box is certainly hidden this frame (never while culling is off).
    bool hides(const Mat4& model, const Bounds& bounds);
    // The meshes found hidden since `begin`.
    int hiddenCount() const { return hidden_; }

private:
    struct Candidate {
        float size;  // the bounding sphere's radius on screen
        Mat4 model;
        const Bounds* bounds;
    };

    bool enabled_ = true;
    bool any_ = false;
    Mat4 viewProjection_{1.0f};
    std::vector<Candidate> candidates_;
    OcclusionBuffer buffer_;
    int hidden_ = 0;
};

}  // namespace engine

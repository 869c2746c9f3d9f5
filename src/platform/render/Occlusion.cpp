#include "platform/render/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float nothing = std::numeric_limits<float>::infinity();
// How much farther than the occluders' depth (in clip space's -1 to 1) a box must lie to count as hidden: well
// above the rounding of its corners here and of the depth buffer's 24 bits.
constexpr float depthMargin = 1e-5f;

struct ScreenBox {
    float minX = nothing, maxX = -nothing, minY = nothing, maxY = -nothing;
    float nearest = nothing;
};

// The box's corners on screen; false when one lies in front of the near plane (or behind the eye), where the
// projection no longer bounds it.
// The box's eight corners in clip space, from its centre and half axes there.
std::array<Vec4, 8> clipCorners(const Mat4& modelViewProjection, const Bounds& bounds) {
    const Vec3 half = bounds.size() * 0.5f;
    const Vec4 centre = modelViewProjection * Vec4(bounds.center(), 1);
    const Vec4 x = modelViewProjection[0] * half.x, y = modelViewProjection[1] * half.y, z = modelViewProjection[2] * half.z;
    std::array<Vec4, 8> corners;
    for (std::size_t i = 0; i < 8; ++i) corners[i] = centre + (i & 1 ? x : -x) + (i & 2 ? y : -y) + (i & 4 ? z : -z);
    return corners;
}

// The box's corners on screen; false when one lies in front of the near plane (or behind the eye), where the
// projection no longer bounds it.
bool project(const Mat4& modelViewProjection, const Bounds& bounds, ScreenBox& out) {
    for (const Vec4& c : clipCorners(modelViewProjection, bounds)) {
        if (c.w <= 0 || c.z < -c.w) return false;
        const float x = c.x / c.w, y = c.y / c.w;
        out.minX = std::min(out.minX, x), out.maxX = std::max(out.maxX, x);
        out.minY = std::min(out.minY, y), out.maxY = std::max(out.maxY, y);
        out.nearest = std::min(out.nearest, c.z / c.w);
    }
    return true;
}

bool onScreen(const ScreenBox& box) { return box.maxX >= -1 && box.minX <= 1 && box.maxY >= -1 && box.minY <= 1; }

// The cell of `count` across -1 to 1 holding `v`, clamped to the screen.
int cellOf(float v, int count) {
    return std::clamp(static_cast<int>(std::floor((v + 1) * 0.5f * static_cast<float>(count))), 0, count - 1);
}

}  // namespace

void OcclusionBuffer::clear(const Mat4& viewProjection) {
    viewProjection_ = viewProjection;
    depth_.fill(nothing);
}

void OcclusionBuffer::addOccluder(const Mat4& model, const Bounds& bounds) {
    const Mat4 mvp = viewProjection_ * model;
    // The box's outline on screen, and where the near plane cuts it the hole clipping leaves: the outline of the
    // section, whose corners are where the box's edges cross the plane.
    const std::array<Vec4, 8> corners = clipCorners(mvp, bounds);
    const auto beyondNear = [](const Vec4& c) { return c.z + c.w; };
    ScreenBox outline, hole;
    const auto add = [](ScreenBox& box, const Vec4& c) {
        const float x = c.x / c.w, y = c.y / c.w;
        box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    };
    for (int i = 0; i < 8; ++i) {
        const Vec4& c = corners[static_cast<std::size_t>(i)];
        if (beyondNear(c) >= 0) add(outline, c);
        for (int axis = 1; axis < 8; axis <<= 1) {
            const Vec4& d = corners[static_cast<std::size_t>(i | axis)];
            if ((i & axis) || (beyondNear(c) >= 0) == (beyondNear(d) >= 0)) continue;
            const Vec4 cut = glm::mix(c, d, beyondNear(c) / (beyondNear(c) - beyondNear(d)));
            add(outline, cut), add(hole, cut);
        }
    }
    if (!onScreen(outline)) return;
    // Grid corners inside the outline; a cell is covered when its four corners are, since the outline of a box is
    // convex, and it lies clear of the hole.
    const auto firstCorner = [](float v, int count) {
        return std::max(0, static_cast<int>(std::ceil((v + 1) * 0.5f * static_cast<float>(count))));
    };
    const auto lastCorner = [](float v, int count) {
        return std::min(count, static_cast<int>(std::floor((v + 1) * 0.5f * static_cast<float>(count))));
    };
    const int i0 = firstCorner(outline.minX, columns), i1 = lastCorner(outline.maxX, columns);
    const int j0 = firstCorner(outline.minY, rows), j1 = lastCorner(outline.maxY, rows);
    if (i1 <= i0 || j1 <= j0) return;
    const auto inHole = [&](int i, int j) {
        const auto edge = [](int n, int count) { return -1 + 2 * static_cast<float>(n) / static_cast<float>(count); };
        return edge(i + 1, columns) >= hole.minX && edge(i, columns) <= hole.maxX && edge(j + 1, rows) >= hole.minY &&
               edge(j, rows) <= hole.maxY;
    };

    // The ray through a screen point (x, y), written in the box's own space as a function of clip depth z, is
    // H = inverse * (x, y, z, 1) (homogeneous, w > 0 everywhere in view). Inside the box on each axis k means
    // min_k * H.w <= H_k <= max_k * H.w: six conditions linear in z. Each bounds the depth from below or from above
    // by an affine function of x and y, or (a side seen edge on) holds or not at any depth; so the ray is inside
    // over an interval of depth, starting where it enters the box's front (before the near plane only in the hole).
    struct Affine {
        double x, y, c;
        double at(double px, double py) const { return x * px + y * py + c; }
    };
    std::array<Affine, 6> lower, upper, edgeOn;
    int lowers = 0, uppers = 0, edgesOn = 0;
    const glm::dmat4 inverse = glm::inverse(glm::dmat4(mvp));
    for (int k = 0; k < 3; ++k)
        for (const double sign : {-1.0, 1.0}) {
            // sign * (limit * H.w - H_k) >= 0, written as c.x x + c.y y + c.z z + c.w >= 0.
            const double limit = sign < 0 ? bounds.min[k] : bounds.max[k];
            glm::dvec4 c;
            for (int column = 0; column < 4; ++column) c[column] = sign * (limit * inverse[column][3] - inverse[column][k]);
            const Affine bound{-c.x / c.z, -c.y / c.z, -c.w / c.z};
            if (c.z > 0)
                lower[static_cast<std::size_t>(lowers++)] = bound;
            else if (c.z < 0)
                upper[static_cast<std::size_t>(uppers++)] = bound;
            else
                edgeOn[static_cast<std::size_t>(edgesOn++)] = {c.x, c.y, c.w};
        }
    constexpr int stride = columns + 1;
    for (int j = j0; j <= j1; ++j) {
        const double y = -1 + 2.0 * j / rows;
        for (int i = i0; i <= i1; ++i) {
            const double x = -1 + 2.0 * i / columns;
            double from = -std::numeric_limits<double>::infinity(), to = 1;
            bool inside = true;
            for (int n = 0; n < lowers; ++n) from = std::max(from, lower[static_cast<std::size_t>(n)].at(x, y));
            for (int n = 0; n < uppers; ++n) to = std::min(to, upper[static_cast<std::size_t>(n)].at(x, y));
            for (int n = 0; n < edgesOn; ++n) inside = inside && edgeOn[static_cast<std::size_t>(n)].at(x, y) >= 0;
            corners_[static_cast<std::size_t>(j * stride + i)] =
                inside && from >= -1 && from <= to && from < 1 ? static_cast<float>(from) : nothing;
        }
    }
    // The box's front seen from the eye is the farthest of its front faces' planes, a convex function across the
    // screen, so its farthest point in a cell is at one of the cell's corners.
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            if (inHole(i, j)) continue;
            const std::size_t c = static_cast<std::size_t>(j * stride + i);
            const float farthest = std::max({corners_[c], corners_[c + 1], corners_[c + stride], corners_[c + stride + 1]});
            float& cell = depth_[static_cast<std::size_t>(j * columns + i)];
            cell = std::min(cell, farthest);
        }
}

bool OcclusionBuffer::hides(const Mat4& model, const Bounds& bounds) const {
    ScreenBox screen;
    if (!project(viewProjection_ * model, bounds, screen) || !onScreen(screen)) return false;
    const int i0 = cellOf(screen.minX, columns), i1 = cellOf(screen.maxX, columns);
    const int j0 = cellOf(screen.minY, rows), j1 = cellOf(screen.maxY, rows);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (depth_[static_cast<std::size_t>(j * columns + i)] + depthMargin >= screen.nearest) return false;
    return true;
}

void OcclusionCuller::begin(const Mat4& viewProjection) {
    viewProjection_ = viewProjection;
    candidates_.clear();
    any_ = false;
    hidden_ = 0;
}

void OcclusionCuller::offer(const Mat4& model, const Bounds& bounds, float screenRadius) {
    if (enabled_ && screenRadius >= smallestOccluderPixels) candidates_.push_back({screenRadius, model, &bounds});
}

void OcclusionCuller::layOccluders() {
    if (candidates_.empty()) return;
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) { return x.size > y.size; });
    buffer_.clear(viewProjection_);
    std::size_t laid = 0;
    // Biggest on screen first, mostly the nearest: a box they hide already would add nothing.
    for (const Candidate& c : candidates_) {
        if (laid == maxOccluders) break;
        if (laid > 0 && buffer_.hides(c.model, *c.bounds)) continue;
        buffer_.addOccluder(c.model, *c.bounds);
        ++laid;
    }
    any_ = true;
}

bool OcclusionCuller::hides(const Mat4& model, const Bounds& bounds) {
    if (!any_ || !buffer_.hides(model, bounds)) return false;
    ++hidden_;
    return true;
}

}  // namespace engine

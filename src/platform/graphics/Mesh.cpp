/*
 * Builds triangle meshes: boxes, planes and round shapes from their dimensions, meshes from JSON,
 * and one mesh out of several placed parts. Round shapes start as a profile of rings that lathe
 * turns around Y, with addCap closing the cylinder. The shape builders share one winding, in which
 * the outward normal of a triangle a, b, c is -cross(b - a, c - a), and each ends in finished,
 * which sets the bounds. sharedPrimitive caches one mesh per distinct shape and hangs two coarser
 * versions on the round ones.
 */
#include "platform/graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

constexpr float pi = 3.14159265358979f;

// One ring of a surface of revolution around Y: its height, radius, the normal's vertical and radial parts
// and the texture row.
struct Ring {
    float y;
    float radius;
    float normalY;
    float normalRadial;
    float v;
};

void addQuad(Mesh& m, std::uint32_t ll, std::uint32_t lr, std::uint32_t ur, std::uint32_t ul) {
    m.indices.insert(m.indices.end(), {ll, lr, ur, ll, ur, ul});
}

// Sweeps the rings around Y from +Z towards +X. When `poles` is set the first and last rings are single
// points and their bands are fans.
void lathe(Mesh& m, const std::vector<Ring>& rings, int segments, bool poles) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // One column more than there are segments: the last lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const Ring& r : rings)
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(theta), c = std::cos(theta);
            Vertex v;
            v.position = {r.radius * s, r.y, r.radius * c};
            v.normal = glm::normalize(Vec3{r.normalRadial * s, r.normalY, r.normalRadial * c});
            v.uv = {static_cast<float>(j) / static_cast<float>(segments), r.v};
            m.vertices.push_back(v);
        }
    const auto bands = static_cast<std::uint32_t>(rings.size() - 1);
    for (std::uint32_t k = 0; k < bands; ++k)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // The rings must be listed from top to bottom, or the faces turn inside out.
            const std::uint32_t top = base + k * columns + j, bottom = top + columns;
            // On a pole ring top and top + 1 are the same point, so this triangle would have no
            // area; the last band drops its other triangle for the same reason. With 6 segments
            // and 5 rings that leaves 48 - 12 = 36 triangles.
            if (!(poles && k == 0)) m.indices.insert(m.indices.end(), {top, top + 1, bottom + 1});
            if (!(poles && k == bands - 1)) m.indices.insert(m.indices.end(), {top, bottom + 1, bottom});
        }
}

// Rings of a hemisphere of `radius` centred at height `centerY`, from angle `from` to `to` (0 at the top
// pole, pi at the bottom one); `vOf` maps a height to a texture row.
template <class V>
void hemisphereRings(std::vector<Ring>& out, float radius, float centerY, float from, float to, int steps, V vOf) {
    // Both ends are included, so `steps` must be at least 1 and gives steps + 1 rings: 0 to pi in
    // 4 steps puts them at 0, 45, 90, 135 and 180 degrees.
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const bool pole = phi == 0 || phi == pi;
        // The sine of a float pi is not quite zero, so a pole gets an exact 0 to make its vertices
        // meet in one point.
        const float radial = pole ? 0.0f : std::sin(phi);
        const float y = centerY + radius * std::cos(phi);
        out.push_back({y, radius * radial, std::cos(phi), radial, vOf(y)});
    }
}

void addCap(Mesh& m, float y, float radius, int segments, bool up) {
    // The cap has its own vertices along the rim, because its normals point straight up or down
    // while the side's point outwards.
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 normal{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}, {}});
    for (int j = 0; j <= segments; ++j) {
        const float theta = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
        const float s = std::sin(theta), c = std::cos(theta);
        m.vertices.push_back({{radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c}, {}});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t rim = center + 1 + j;
        // Theta grows from +Z towards +X, so center, rim + 1, rim faces up and the opposite order
        // faces down.
        if (up)
            m.indices.insert(m.indices.end(), {center, rim + 1, rim});
        else
            m.indices.insert(m.indices.end(), {center, rim, rim + 1});
    }
}

Mesh finished(Mesh m) {
    m.recalculateBounds();
    return m;
}

// The shape with the dimensions its type ignores set to their defaults, so equal meshes compare equal.
PrimitiveShape canonical(PrimitiveShape s) {
    const PrimitiveShape defaults;
    // A case may reset only what makePrimitive does not use for that type. Two spheres of radius 1
    // with different sizes become equal here, but a plane keeps size.x and size.z.
    switch (s.type) {
        case PrimitiveType::Box: s.radius = defaults.radius, s.height = defaults.height; break;
        case PrimitiveType::Plane: s.size.y = defaults.size.y, s.radius = defaults.radius, s.height = defaults.height; break;
        case PrimitiveType::Sphere: s.size = defaults.size, s.height = defaults.height; break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: s.size = defaults.size; break;
        case PrimitiveType::None: s = defaults; break;
    }
    return s;
}

std::vector<float> floatList(const nlohmann::json& doc, const char* key, std::size_t per, std::size_t count,
                             bool required) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) throw std::runtime_error(std::string("'") + key + "' is missing");
        return {};
    }
    if (!it->is_array()) throw std::runtime_error(std::string("'") + key + "' must be a list of numbers");
    std::vector<float> values;
    values.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_number()) throw std::runtime_error(std::string("'") + key + "' must be a list of numbers");
        values.push_back(v.get<float>());
    }
    // A `count` of 0 checks only that the list divides evenly: 7 position numbers fail because 7 %
    // 3 is 1. With 4 vertices known, the normals must be exactly 12 numbers.
    if (values.size() % per != 0 || (count && values.size() != per * count))
        throw std::runtime_error(std::string("'") + key + "' must hold " + std::to_string(per) + " numbers per vertex");
    return values;
}

}  // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

Mesh makeBox(Vec3 size) {
    struct Face {
        Vec3 normal, up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                          {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
    const Vec3 half = size * 0.5f;
    Mesh m;
    for (const Face& f : faces) {
        // Seen from outside, `right` points to the right of `up`.
        const Vec3 right = glm::cross(f.normal, f.up);
        // Multiplying by `half` picks the extent along each axis. For size (2, 4, 6) the +X face
        // has c = (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0), so its first corner is (1, -2, -3).
        const Vec3 c = f.normal * half, r = right * half, u = f.up * half;
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({c - r - u, f.normal, {0, 0}, {}});
        m.vertices.push_back({c + r - u, f.normal, {1, 0}, {}});
        m.vertices.push_back({c + r + u, f.normal, {1, 1}, {}});
        m.vertices.push_back({c - r + u, f.normal, {0, 1}, {}});
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    return finished(std::move(m));
}

Mesh makeSphere(float radius, int segments, int rings) {
    std::vector<Ring> profile;
    hemisphereRings(profile, radius, 0, 0, pi, rings, [&](float y) { return 0.5f + 0.5f * y / radius; });
    Mesh m;
    lathe(m, profile, segments, true);
    return finished(std::move(m));
}

Mesh makeCapsule(float radius, float height, int segments, int capRings) {
    // `height` includes both caps: radius 0.5 and height 2 give a body of 0.5 and a total of 2. A
    // height below twice the radius gives a body of 0, which is a sphere.
    const float body = std::max(height * 0.5f - radius, 0.0f);
    const float total = 2 * (body + radius);
    auto vOf = [&](float y) { return 0.5f + y / total; };
    std::vector<Ring> profile;
    hemisphereRings(profile, radius, body, 0, pi / 2, capRings, vOf);
    // Each half has a ring at the widest angle, one at +body and one at -body; the band lathe puts
    // between them is the straight side.
    hemisphereRings(profile, radius, -body, pi / 2, pi, capRings, vOf);
    Mesh m;
    lathe(m, profile, segments, true);
    return finished(std::move(m));
}

Mesh makeCylinder(float radius, float height, int segments) {
    const float half = height * 0.5f;
    Mesh m;
    lathe(m, {{half, radius, 0, 1, 1}, {-half, radius, 0, 1, 0}}, segments, false);
    addCap(m, half, radius, segments, true);
    addCap(m, -half, radius, segments, false);
    return finished(std::move(m));
}

Mesh makePlane(Vec2 size, int subdivisions) {
    Mesh m;
    // At least one cell, since n is a divisor below. With n = 2 and size.x = 10 the columns stand
    // at x = -5, 0 and 5, making 9 vertices and 4 quads.
    const int n = std::max(subdivisions, 1);
    const auto columns = static_cast<std::uint32_t>(n + 1);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j) {
            const Vec2 uv{static_cast<float>(j) / static_cast<float>(n), static_cast<float>(k) / static_cast<float>(n)};
            m.vertices.push_back({{(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y}, {0, 1, 0}, uv, {}});
        }
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(n); ++k)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
            const std::uint32_t ll = k * columns + j;
            addQuad(m, ll, ll + 1, ll + 1 + columns, ll + columns);
        }
    return finished(std::move(m));
}

Mesh makePrimitive(const PrimitiveShape& s) {
    switch (s.type) {
        case PrimitiveType::Box: return makeBox(s.size);
        case PrimitiveType::Sphere: return makeSphere(s.radius);
        case PrimitiveType::Capsule: return makeCapsule(s.radius, s.height);
        case PrimitiveType::Cylinder: return makeCylinder(s.radius, s.height);
        case PrimitiveType::Plane: return makePlane({s.size.x, s.size.z});
        case PrimitiveType::None: break;
    }
    return {};
}

namespace {

// A round part a few pixels across is drawn with six sides: still round-ish, at a sixteenth of the triangles.
Mesh tinyPrimitive(const PrimitiveShape& s) {
    switch (s.type) {
        case PrimitiveType::Sphere: return makeSphere(s.radius, 6, 4);
        case PrimitiveType::Capsule: return makeCapsule(s.radius, s.height, 6, 2);
        default: return makeCylinder(s.radius, s.height, 6);
    }
}

std::shared_ptr<const Mesh> coarsePrimitive(const PrimitiveShape& s) {
    Mesh m;
    switch (s.type) {
        case PrimitiveType::Sphere: m = makeSphere(s.radius, 12, 8); break;
        case PrimitiveType::Capsule: m = makeCapsule(s.radius, s.height, 12, 4); break;
        case PrimitiveType::Cylinder: m = makeCylinder(s.radius, s.height, 12); break;
        default: return nullptr;
    }
    // The levels form a chain: the full mesh owns this 12-sided one, which owns the 6-sided one,
    // where the chain ends.
    m.coarse = std::make_shared<const Mesh>(tinyPrimitive(s));
    return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace

std::shared_ptr<const Mesh> sharedPrimitive(const PrimitiveShape& shape) {
    // Entries stay for the rest of the program, so asking again for an equal shape returns the
    // same mesh.
    static std::vector<std::pair<PrimitiveShape, std::shared_ptr<const Mesh>>> cache;
    const PrimitiveShape key = canonical(shape);
    for (auto& [s, mesh] : cache)
        if (s == key) return mesh;
    Mesh m = makePrimitive(key);
    // This has to be set before the mesh moves into a pointer to const. It is null for boxes and
    // planes.
    m.coarse = coarsePrimitive(key);
    cache.emplace_back(key, std::make_shared<const Mesh>(std::move(m)));
    return cache.back().second;
}

Mesh combineMeshes(std::span<const MeshPart> parts) {
    Mesh out;
    for (const MeshPart& part : parts) {
        // A part's indices count from its own first vertex, so they are shifted by the vertices
        // already in `out`: after a part of 24, index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const glm::mat3 linear(part.transform);
        // The inverse transpose keeps normals at right angles to the surface under uneven scale:
        // with x doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        for (Vertex v : part.mesh->vertices) {
            v.position = Vec3(part.transform * Vec4(v.position, 1));
            const Vec3 n = normalMatrix * v.normal;
            // A result whose length is zero or not a number fails the test, and the part's own
            // normal stays.
            v.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
            out.vertices.push_back(v);
        }
        // A mirroring transform, such as a scale of (-1, 1, 1) with determinant -1, reverses the
        // winding; swapping b and c turns it back.
        const bool mirrored = glm::determinant(linear) < 0;
        const auto& idx = part.mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const std::uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (mirrored)
                out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
            else
                out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        }
    }
    return finished(std::move(out));
}

Mesh meshFromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("a mesh must be a JSON object");
    // Read first, because the positions set the vertex count that the other lists and the indices
    // are checked against.
    const std::vector<float> positions = floatList(doc, "positions", 3, 0, true);
    const std::size_t count = positions.size() / 3;
    const std::vector<float> normals = floatList(doc, "normals", 3, count, false);
    const std::vector<float> uvs = floatList(doc, "uvs", 2, count, false);
    const std::vector<float> colors = floatList(doc, "colors", 4, count, false);
    Mesh m;
    m.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vertex& v = m.vertices[i];
        v.position = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        if (!uvs.empty()) v.uv = {uvs[2 * i], uvs[2 * i + 1]};
        if (!colors.empty()) v.color = {colors[4 * i], colors[4 * i + 1], colors[4 * i + 2], colors[4 * i + 3]};
        if (!normals.empty()) v.normal = glm::normalize(Vec3{normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]});
    }
    auto idx = doc.find("indices");
    if (idx == doc.end() || !idx->is_array() || idx->size() % 3 != 0)
        throw std::runtime_error("'indices' must be a list of three vertex numbers per triangle");
    for (const auto& i : *idx) {
        // Compared as size_t before it is narrowed to 32 bits, so a huge number cannot wrap round
        // to a valid one. Negative and fractional numbers are refused too.
        if (!i.is_number_unsigned() || i.get<std::size_t>() >= count)
            throw std::runtime_error("'indices' holds " + i.dump() + ", not a vertex number below " + std::to_string(count));
        m.indices.push_back(i.get<std::uint32_t>());
    }
    if (normals.empty()) {
        std::vector<Vec3> sum(count, Vec3(0));
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                       c = m.vertices[m.indices[i + 2]].position;
            // The cross product is twice as long as the triangle's area, so larger triangles weigh
            // more in the sum. The minus fits the winding: (0, 0, 0), (1, 0, 0), (1, 0, 1) have
            // the cross product (0, -1, 0), so the normal points to +Y.
            const Vec3 n = -glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) sum[m.indices[i + k]] += n;
        }
        // A vertex that no triangle uses, or whose triangles cancel out, keeps its default normal.
        for (std::size_t i = 0; i < count; ++i)
            if (glm::length(sum[i]) > 0) m.vertices[i].normal = glm::normalize(sum[i]);
    }
    return finished(std::move(m));
}

}  // namespace engine

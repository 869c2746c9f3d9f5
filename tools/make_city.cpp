// Writes the city template: a grid of blocks with streets and pavements, buildings of varied heights and
// colours (taller towards the middle), a plaza in the central block, street lamps, and a skyline of distant
// towers around it. Every piece is a box, so the renderer draws the whole city in a few instanced batches.
// The same seed always gives the same city.
//
//   make_city OUTPUT [SEED]      e.g. make_city assets/templates/City.json 7
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

using json = nlohmann::ordered_json;

namespace {

constexpr int blocksPerSide = 9;  // odd, so one block sits in the middle for the plaza
constexpr double blockSize = 60;
constexpr double streetWidth = 14;
constexpr double pavementHeight = 0.2;
constexpr double roadHeight = 0.1;
constexpr double pavementMargin = 4;  // from the block's edge to its buildings
constexpr double floorHeight = 3.2;
constexpr double windowWidth = 3.5;
constexpr int windowsPerTextureRepeat = 4;  // the "facade" texture holds 4 x 4 windows
// The walking agents' navigation mesh covers the middle blocks of the city (where the missions are) and the
// streets round them; its build time at every load grows with the area, so the outer blocks are left out.
constexpr double navigationHalfExtent = 192;  // the 5 x 5 middle blocks and their streets
constexpr double navigationCellSize = 0.3;
// The block east of the plaza is a vacant lot where missions put up their own buildings (the warehouse).
constexpr int vacantBlockX = blocksPerSide / 2 + 1, vacantBlockZ = blocksPerSide / 2;

struct Rgb {
    double r, g, b;
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
};

const Rgb palette[] = {{0.72, 0.72, 0.70}, {0.86, 0.79, 0.64}, {0.68, 0.38, 0.30}, {0.93, 0.93, 0.90},
                       {0.52, 0.64, 0.80}, {0.42, 0.44, 0.48}, {0.80, 0.70, 0.56}, {0.47, 0.63, 0.62}};

// splitmix64: small, and the same everywhere, unlike the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * n) % n; }
    bool chance(double p) { return next() < p; }

private:
    std::uint64_t state_;
};

double rounded(double v) { return std::round(v * 100) / 100; }

json vec(double x, double y, double z) { return json::array({rounded(x), rounded(y), rounded(z)}); }

json colour(Rgb c) { return json::array({rounded(c.r), rounded(c.g), rounded(c.b)}); }

struct Box {
    double x, y, z;           // centre
    double sx, sy, sz;        // size
    Rgb color;
    std::string texture = "";
    double uScale = 1, vScale = 1;
    bool emissive = false;
    double yaw = 0;
    bool solid = false;  // walked on or bumped into: gets a box collider of its own size and, within the
                         // navigation area, is part of the navigation mesh (its top walked on where flat, its
                         // sides in the way)
};

bool inNavigationArea(const Box& b) {
    return std::abs(b.x) <= navigationHalfExtent && std::abs(b.z) <= navigationHalfExtent;
}

Box solid(Box b) {
    b.solid = true;
    return b;
}

json object(const std::string& name, const Box& b) {
    json material = {{"color", colour(b.color)}};
    if (!b.texture.empty()) {
        material["texture"] = b.texture;
        material["textureScale"] = json::array({rounded(b.uScale), rounded(b.vScale)});
    }
    if (b.emissive) material["emissive"] = true;
    json transform = {{"position", vec(b.x, b.y, b.z)}, {"scale", vec(b.sx, b.sy, b.sz)}};
    if (b.yaw != 0) transform["rotation"] = vec(0, b.yaw, 0);
    json components = json::array({{{"type", "MeshFilter"}, {"primitive", "Box"}},
                                   {{"type", "MeshRenderer"}, {"material", material}}});
    if (b.solid) {
        components.push_back({{"type", "BoxCollider"}});
        if (inNavigationArea(b)) components.push_back({{"type", "NavMeshSource"}});
    }
    return {{"name", name}, {"transform", transform}, {"components", components}};
}

json group(const std::string& name) { return {{"name", name}, {"children", json::array()}}; }

// The ground's collision in tiles of 300 m: the physics engine's ray tests grow unreliable on boxes much larger.
json groundColliders() {
    json g = group("Ground Colliders");
    constexpr int tiles = 8;
    constexpr double tile = 2400.0 / tiles;
    for (int i = 0; i < tiles; ++i)
        for (int j = 0; j < tiles; ++j) {
            const double x = -1200 + tile * (i + 0.5), z = -1200 + tile * (j + 0.5);
            g["children"].push_back({{"name", "Tile " + std::to_string(i) + "-" + std::to_string(j)},
                                     {"transform", {{"position", vec(x, -0.05, z)}, {"scale", vec(tile, 0.1, tile)}}},
                                     {"components", json::array({{{"type", "BoxCollider"}}})}});
        }
    return g;
}

// Groups one key a line, each box on a line of its own: readable, and a change shows as a small diff.
void write(std::ostream& out, const json& o, int depth) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    if (!o.contains("children")) {
        out << pad << o.dump();
        return;
    }
    out << pad << "{\"name\": " << o["name"].dump() << ", \"children\": [\n";
    const json& children = o["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        write(out, children[i], depth + 1);
        out << (i + 1 < children.size() ? ",\n" : "\n");
    }
    out << pad << "]}";
}

double cityExtent() { return blocksPerSide * blockSize + (blocksPerSide + 1) * streetWidth; }

// The centre of block i (0 to blocksPerSide - 1) along one axis.
double blockCentre(int i) {
    return -cityExtent() / 2 + streetWidth * (i + 1) + blockSize * (i + 0.5);
}

// The centre of street line i (0 to blocksPerSide) along one axis.
double streetCentre(int i) { return -cityExtent() / 2 + (streetWidth + blockSize) * i + streetWidth / 2; }

json streets() {
    json g = group("Streets");
    const Rgb asphalt{0.33, 0.34, 0.36};
    int n = 0;
    for (int line = 0; line <= blocksPerSide; ++line) {
        for (int i = 0; i < blocksPerSide; ++i) {
            // A street segment between two crossings, running along x, and its twin running along z; the
            // road texture's dashes run along u, so the z-running ones are turned a quarter.
            Box along{blockCentre(i), roadHeight / 2, streetCentre(line), blockSize, roadHeight, streetWidth, asphalt, "road",
                      blockSize / 20, 1};
            g["children"].push_back(object("Road " + std::to_string(++n), solid(along)));
            Box across = along;
            across.x = streetCentre(line), across.z = blockCentre(i), across.yaw = 90;
            g["children"].push_back(object("Road " + std::to_string(++n), solid(across)));
        }
        for (int k = 0; k <= blocksPerSide; ++k)
            g["children"].push_back(object("Crossing " + std::to_string(line) + "-" + std::to_string(k),
                                           solid({streetCentre(k), roadHeight / 2, streetCentre(line), streetWidth,
                                                  roadHeight, streetWidth, asphalt * 0.95})));
    }
    return g;
}

void addBuilding(json& block, const std::string& name, double x, double z, double w, double d, double h, Random& random) {
    const Rgb c = palette[random.below(static_cast<int>(std::size(palette)))];
    const double base = pavementHeight;
    block["children"].push_back(object(name, solid({x, base + h / 2, z, w, h, d, c, "facade",
                                                    (w + d) / 2 / windowWidth / windowsPerTextureRepeat,
                                                    h / floorHeight / windowsPerTextureRepeat})));
    // The roof slab is solid too, so whoever lands on the roof stands on what is drawn.
    block["children"].push_back(object(name + " Roof", solid({x, base + h + 0.3, z, w + 0.6, 0.6, d + 0.6, c * 0.55})));
    // Tall towers get a narrower top tier.
    if (h > 50 && random.chance(0.5)) {
        const double top = h * random.range(0.15, 0.3), tw = w * 0.6, td = d * 0.6;
        block["children"].push_back(object(name + " Tier", solid({x, base + h + 0.6 + top / 2, z, tw, top, td, c * 0.9,
                                                                  "facade", (tw + td) / 2 / windowWidth / windowsPerTextureRepeat,
                                                                  top / floorHeight / windowsPerTextureRepeat})));
    }
}

void addTree(json& parent, const std::string& name, double x, double z, double ground, Random& random) {
    const double h = random.range(3, 5);
    parent["children"].push_back(object(name + " Trunk", solid({x, ground + h / 2, z, 0.4, h, 0.4, {0.36, 0.26, 0.18}})));
    const double crown = random.range(2.5, 3.5);
    parent["children"].push_back(
        object(name + " Crown", {x, ground + h + crown / 2 - 0.5, z, crown, crown, crown, {0.25, 0.5 + random.range(0, 0.12), 0.22}}));
}

void addLamp(json& parent, const std::string& name, double x, double z) {
    parent["children"].push_back(object(name + " Pole", {x, pavementHeight + 2.5, z, 0.18, 5, 0.18, {0.2, 0.21, 0.23}}));
    parent["children"].push_back(object(name + " Light", {x, pavementHeight + 5.1, z, 0.7, 0.25, 0.7, {1, 0.93, 0.75}, "", 1, 1, true}));
}

json cityBlock(int bx, int bz, Random& random) {
    const double cx = blockCentre(bx), cz = blockCentre(bz);
    json block = group("Block " + std::to_string(bx) + "-" + std::to_string(bz));
    block["children"].push_back(object("Pavement", solid({cx, pavementHeight / 2, cz, blockSize, pavementHeight, blockSize,
                                                          {0.66, 0.66, 0.64}, "tiles", blockSize / 4, blockSize / 4})));
    const double half = blockSize / 2 - 1;
    addLamp(block, "Lamp 1", cx - half, cz - half);
    addLamp(block, "Lamp 2", cx + half, cz + half);

    // Taller towards the middle of the city.
    const double centre = (blocksPerSide - 1) / 2.0;
    const double fromMiddle = std::hypot(bx - centre, bz - centre) / std::hypot(centre, centre);
    const double typical = 110 - 90 * std::sqrt(fromMiddle);
    const int lots = random.chance(0.5) ? 2 : 3;
    const double inner = blockSize - 2 * pavementMargin, lot = inner / lots;
    // The vacant lot still draws its buildings' numbers (into a group it throws away), so every other block
    // stays as it was.
    json discarded = group("");
    json& built = bx == vacantBlockX && bz == vacantBlockZ ? discarded : block;
    for (int i = 0; i < lots; ++i)
        for (int j = 0; j < lots; ++j) {
            const double lx = cx - inner / 2 + lot * (i + 0.5), lz = cz - inner / 2 + lot * (j + 0.5);
            const std::string name = "Building " + std::to_string(i * lots + j + 1);
            if (random.chance(0.08)) {
                addTree(built, name + " Garden Tree", lx, lz, pavementHeight, random);
                continue;
            }
            const double w = lot - random.range(1.5, 5), d = lot - random.range(1.5, 5);
            const double h = std::max(9.0, std::round(typical * random.range(0.5, 1.4) / floorHeight) * floorHeight);
            addBuilding(built, name, lx, lz, w, d, h, random);
        }
    return block;
}

json plaza(Random& random) {
    const int middle = blocksPerSide / 2;
    const double cx = blockCentre(middle), cz = blockCentre(middle);
    const double ground = pavementHeight;
    json p = group("Plaza");
    p["children"].push_back(object("Paving", solid({cx, ground / 2, cz, blockSize, ground, blockSize, {0.78, 0.74, 0.66},
                                                    "tiles", blockSize / 3, blockSize / 3})));
    // A square fountain: four basin walls, water, and a column.
    const Rgb stone{0.82, 0.8, 0.74};
    const double basin = 12, wall = 0.6, wallHeight = 0.8;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const double offset = (side % 2 ? 1 : -1) * (basin - wall) / 2;
        p["children"].push_back(object("Fountain Wall " + std::to_string(side + 1),
                                       solid({cx + (alongX ? 0 : offset), ground + wallHeight / 2, cz + (alongX ? offset : 0),
                                              alongX ? basin : wall, wallHeight, alongX ? wall : basin, stone})));
    }
    p["children"].push_back(object("Fountain Water", {cx, ground + 0.3, cz, basin - 2 * wall, 0.2, basin - 2 * wall, {0.3, 0.55, 0.75}}));
    p["children"].push_back(object("Fountain Column", solid({cx, ground + 2.5, cz, 1.4, 5, 1.4, stone})));
    p["children"].push_back(object("Fountain Top", {cx, ground + 5.3, cz, 2.4, 0.6, 2.4, stone}));
    // Trees and benches in a ring, planters at the corners.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4, r = 20;
        const double tx = cx + r * std::cos(a), tz = cz + r * std::sin(a);
        addTree(p, "Tree " + std::to_string(i + 1), tx, tz, ground, random);
        const double br = 14;
        Box bench{cx + br * std::cos(a + 0.39), ground + 0.25, cz + br * std::sin(a + 0.39), 2.4, 0.5, 0.7, {0.45, 0.32, 0.2}};
        bench.yaw = 90 - (a + 0.39) * 180 / 3.14159265358979;
        p["children"].push_back(object("Bench " + std::to_string(i + 1), bench));
    }
    for (int i = 0; i < 4; ++i) {
        const double px = cx + (i % 2 ? 1 : -1) * 24, pz = cz + (i / 2 ? 1 : -1) * 24;
        p["children"].push_back(object("Planter " + std::to_string(i + 1), solid({px, ground + 0.5, pz, 4, 1, 4, {0.55, 0.5, 0.45}})));
        p["children"].push_back(object("Planter " + std::to_string(i + 1) + " Hedge", {px, ground + 1.3, pz, 3.6, 0.8, 3.6, {0.27, 0.48, 0.24}}));
    }
    addLamp(p, "Lamp 1", cx - 29, cz - 29);
    addLamp(p, "Lamp 2", cx + 29, cz + 29);
    addLamp(p, "Lamp 3", cx - 29, cz + 29);
    addLamp(p, "Lamp 4", cx + 29, cz - 29);
    return p;
}

// Towers far beyond the streets, all round, hazed by the fog into a silhouette.
json skyline(Random& random) {
    json g = group("Skyline");
    const int towers = 140;
    for (int i = 0; i < towers; ++i) {
        const double a = (i + random.range(-0.3, 0.3)) * 2 * 3.14159265358979 / towers;
        const double r = random.range(480, 800);
        const double w = random.range(18, 50), d = random.range(18, 50), h = random.range(30, 170);
        const double shade = random.range(0.5, 0.65);
        g["children"].push_back(object("Tower " + std::to_string(i + 1),
                                       {r * std::cos(a), h / 2, r * std::sin(a), w, h, d, {shade, shade + 0.04, shade + 0.1}}));
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_city OUTPUT [SEED]\n";
        return 2;
    }
    char* end = nullptr;
    const std::uint64_t seed = argc == 3 ? std::strtoull(argv[2], &end, 10) : 7;
    if (argc == 3 && *end != '\0') {
        std::cerr << "make_city: the seed must be a whole number, got '" << argv[2] << "'\n";
        return 2;
    }
    Random random(seed);
    json city = group("City");
    city["children"].push_back({{"name", "Navigation Settings"},
                                {"components", json::array({{{"type", "NavMeshSettings"}, {"cellSize", navigationCellSize}}})}});
    // The ground drawn round the city, not under it (assets/meshes/GroundRing.json: 2400 m across, its hole 10 to
    // 20 m inside the streets' edge): the software renderer pays for every pixel it covers, hidden or not.
    city["children"].push_back({{"name", "Ground"},
                                {"components", json::array({{{"type", "MeshFilter"}, {"mesh", "GroundRing"}},
                                                            {{"type", "MeshRenderer"},
                                                             {"material", {{"color", colour({0.42, 0.47, 0.36})}}}}})}});
    city["children"].push_back(groundColliders());
    city["children"].push_back(streets());
    json blocks = group("Blocks");
    for (int bx = 0; bx < blocksPerSide; ++bx)
        for (int bz = 0; bz < blocksPerSide; ++bz)
            if (bx != blocksPerSide / 2 || bz != blocksPerSide / 2) blocks["children"].push_back(cityBlock(bx, bz, random));
    city["children"].push_back(blocks);
    city["children"].push_back(plaza(random));
    city["children"].push_back(skyline(random));

    const std::filesystem::path file = argv[1];
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    write(out, city, 0);
    out << "\n";
    if (!out) {
        std::cerr << "make_city: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

/*
 * Stores built meshes in files named after a hash of their input. buildNavMeshCached computes the
 * key and tries load; on null it builds the mesh and passes it to store, which writes the file and
 * then prunes old ones. load checks size, header, key and checksum before readMesh gives any bytes
 * to Detour. A file that fails a check costs a warning and a rebuild, not an error.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/data/AtomicFile.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {

// Raise when buildNavMesh comes to make a different mesh from the same input, so old files stop matching.
constexpr std::uint32_t builderVersion = 1;
// Eight characters with no terminator, so it must be compared by size and not as a C string.
constexpr char magic[8] = {'S', 'K', 'Y', 'N', 'A', 'V', 'M', 'C'};
// More meshes than the scenes of the game ever need at once; older files beyond these are removed.
constexpr std::size_t filesKept = 16;
// 512 MiB. load reads the whole file into memory, so it checks this first.
constexpr std::uintmax_t largestFile = 512u << 20;

// The file: magic, key, checksum of the rest, then the mesh parameters and each tile as its size and bytes.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint64_t checksum;
};

std::uint64_t checksum(std::string_view bytes) {
    StateHasher h;
    h.bytes(bytes.data(), bytes.size());
    return h.value();
}

template <class T>
void append(std::string& out, const T& plain) {
    // Writes the value's bytes in this machine's layout, and Reader::read copies them back the
    // same way, so T must be plain data without pointers.
    out.append(reinterpret_cast<const char*>(&plain), sizeof plain);
}

// Reads the file's parts in order; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    template <class T>
    bool read(T& plain) {
        // A failed read leaves both `plain` and the position as they were.
        if (rest_.size() < sizeof plain) return false;
        std::memcpy(&plain, rest_.data(), sizeof plain);
        rest_.remove_prefix(sizeof plain);
        return true;
    }
    // Gives fewer bytes when fewer are left: take(100) with 60 remaining returns 60, so the caller
    // must compare sizes.
    std::string_view take(std::size_t size) {
        const std::string_view part = rest_.substr(0, size);
        rest_.remove_prefix(part.size());
        return part;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    // A view of the unread bytes; the buffer behind it must outlive the reader.
    std::string_view rest_;
};

// The mesh in `body`, or why it cannot be made.
NavMeshData readMesh(std::string_view body, std::string& problem) {
    Reader in(body);
    dtNavMeshParams params{};
    std::int32_t tiles = 0;
    if (!in.read(params) || !in.read(tiles) || tiles < 0 || tiles > params.maxTiles) {
        problem = "the mesh parameters are not sound";
        return nullptr;
    }
    NavMeshData mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        problem = "Detour refuses the mesh parameters";
        return nullptr;
    }
    for (std::int32_t i = 0; i < tiles; ++i) {
        std::int32_t size = 0;
        // The sign is checked before the cast to size_t below, where -1 would become a huge size.
        if (!in.read(size) || size <= 0) {
            problem = "tile " + std::to_string(i) + " is cut short";
            return nullptr;
        }
        const std::string_view bytes = in.take(static_cast<std::size_t>(size));
        if (bytes.size() != static_cast<std::size_t>(size)) {
            problem = "tile " + std::to_string(i) + " is cut short";
            return nullptr;
        }
        // Must come from dtAlloc, because the mesh releases its tiles with Detour's own free
        // function.
        auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
        if (!data) {
            problem = "out of memory";
            return nullptr;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile still belongs to this function; tiles accepted earlier are freed with
            // `mesh`.
            dtFree(data);
            problem = "Detour refuses tile " + std::to_string(i);
            return nullptr;
        }
    }
    if (!in.atEnd()) {
        problem = "there are bytes after the last tile";
        return nullptr;
    }
    return mesh;
}

}  // namespace

std::uint64_t navMeshKey(const NavGeometry& g, const NavMeshBuildSettings& s) {
    StateHasher h;
    h.add(builderVersion);
    // A Detour with another tile format gets other keys, so its files are not mixed with these.
    h.add(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    h.add(s);
    // The lengths are hashed too, so the same bytes split differently between the arrays do not
    // look alike.
    h.add(g.vertices.size());
    h.bytes(g.vertices.data(), g.vertices.size() * sizeof(float));
    h.add(g.triangles.size());
    h.bytes(g.triangles.data(), g.triangles.size() * sizeof(int));
    // vector<bool> has no plain array to hash in one go, so the flags are added singly.
    for (bool w : g.walkable) h.add(w);
    return h.value();
}

NavMeshCache::NavMeshCache(std::filesystem::path directory, Warn warn)
    : directory_(std::move(directory)), warn_(std::move(warn)) {}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
    char name[32];
    // Key 255 gives navmesh-00000000000000ff.bin, 28 characters and a terminator in the 32.
    // pruneOldest looks for this prefix and ending, so change them together.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return directory_ / name;
}

NavMeshData NavMeshCache::load(std::uint64_t key) const {
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return nullptr;  // not cached yet
    auto ignore = [&](const std::string& why) {
        warn_("navigation mesh cache " + file.string() + ": " + why + "; building the mesh again");
        return nullptr;
    };
    if (size > largestFile) return ignore("the file is too large");
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // A stream that failed to open has its fail bit set but not end-of-file, so it is caught here.
    if (!stream.good() && !stream.eof()) return ignore("the file cannot be read");
    Reader in(bytes);
    Header header{};
    if (!in.read(header) || std::memcmp(header.magic, magic, sizeof magic) != 0) return ignore("not a navigation mesh file");
    // Catches a file that was renamed or copied under another key's name.
    if (header.key != key) return ignore("the file belongs to other geometry");
    const std::string_view body = std::string_view(bytes).substr(sizeof header);
    // Comes before readMesh because Detour checks little more than a tile's magic and version, and
    // would use damaged offsets or counts as they are.
    if (checksum(body) != header.checksum) return ignore("the file is damaged");
    std::string problem;
    NavMeshData mesh = readMesh(body, problem);
    if (!mesh) return ignore(problem);
    return mesh;
}

void NavMeshCache::store(std::uint64_t key, const dtNavMesh& mesh) const {
    std::string body;
    append(body, *mesh.getParams());
    std::int32_t tiles = 0;
    // Slots without a header are unused. This test must match the one in the loop below, since
    // readMesh expects exactly as many tiles as the count says.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t->header && t->dataSize > 0) ++tiles;
    append(body, tiles);
    // Tiles in their slot order, which is the order they were added in: a mesh loaded from the file then
    // hands out the same polygon references as the mesh that was built.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t->header || t->dataSize <= 0) continue;
        append(body, static_cast<std::int32_t>(t->dataSize));
        body.append(reinterpret_cast<const char*>(t->data), static_cast<std::size_t>(t->dataSize));
    }
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.key = key;
    header.checksum = checksum(body);
    std::string file;
    append(file, header);
    file += body;
    try {
        writeFileAtomically(fileFor(key), file);
    } catch (const std::exception& e) {
        // The caller still has its built mesh, so a failed write is no reason to stop.
        warn_(std::string("navigation mesh not cached: ") + e.what());
        return;
    }
    // Runs after the write, so the new file is counted.
    pruneOldest();
}

void NavMeshCache::pruneOldest() const {
    struct Entry {
        std::filesystem::file_time_type written;
        std::filesystem::path path;
    };
    std::vector<Entry> files;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("navmesh-") && name.ends_with(".bin")) files.push_back({entry.last_write_time(ec), entry.path()});
    }
    if (files.size() <= filesKept) return;
    // Newest first, so with 18 files those at 16 and 17 are removed. Age counts from writing: load
    // does not renew a file's time.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.written > b.written; });
    for (std::size_t i = filesKept; i < files.size(); ++i) std::filesystem::remove(files[i].path, ec);
}

NavMeshBuildResult buildNavMeshCached(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                      const NavMeshCache& cache) {
    // Bad settings and empty geometry skip the cache, and buildNavMesh gives the error or the
    // empty result.
    if (!checkBuildSettings(settings).empty() || geometry.triangleCount() == 0) return buildNavMesh(geometry, settings);
    const std::uint64_t key = navMeshKey(geometry, settings);
    if (NavMeshData cached = cache.load(key)) return {std::move(cached), {}};
    NavMeshBuildResult built = buildNavMesh(geometry, settings);
    // Failed and empty builds are not stored, so they run again next time.
    if (built.mesh) cache.store(key, *built.mesh);
    return built;
}

}  // namespace engine

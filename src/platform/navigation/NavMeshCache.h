#pragma once
// Built navigation meshes kept on disk, so a scene whose geometry has not changed loads its mesh instead of
// voxelising it again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/navigation/NavMeshBuilder.h"

namespace engine {

// A hash of everything the build depends on: the geometry, the settings and the builder's own version.
std::uint64_t navMeshKey(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

// One file per key in a directory. A file that is damaged, truncated or of another key is never trusted:
// loading reports it through `warn` and gives nothing, and the next store replaces it.
class NavMeshCache {
public:
    using Warn = std::function<void(const std::string&)>;

    NavMeshCache(std::filesystem::path directory, Warn warn);

    std::filesystem::path fileFor(std::uint64_t key) const;
    // The stored mesh for `key`, or null when there is none or it cannot be used.
    NavMeshData load(std::uint64_t key) const;
    // Writes the mesh atomically (a crash leaves the old file or the new one); a failure is only warned about.
    void store(std::uint64_t key, const dtNavMesh& mesh) const;

private:
    void pruneOldest() const;

    std::filesystem::path directory_;
    Warn warn_;
};

// The mesh for the geometry from the cache when it holds one, otherwise built and stored there.
NavMeshBuildResult buildNavMeshCached(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                      const NavMeshCache& cache);

}  // namespace engine

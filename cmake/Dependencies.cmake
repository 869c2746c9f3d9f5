# Every library comes from Debian's packages; scripts/bootstrap.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
# tweeny is header-only and ships no CMake files.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
if(SKYLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Bullet's own CMake package is broken on Debian; its pkg-config file is sound.
pkg_check_modules(BT REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither CMake nor pkg-config files: wrap the Debian libraries as imported targets.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

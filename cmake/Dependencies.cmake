# Every library comes from Debian's packages; scripts/bootstrap.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
if(SKYLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Bullet's own CMake package is broken on Debian; its pkg-config file is sound.
pkg_check_modules(BT REQUIRED IMPORTED_TARGET bullet)

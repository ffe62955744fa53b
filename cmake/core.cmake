# core.cmake: the program below its front ends, the library talven_core, as the desktop
# build (CMakeLists.txt) and the web page's (web/CMakeLists.txt) both make it: the
# language and its warnings, the fonts the program holds in itself, and every source in
# src/ outside src/front/. Each build links it with what its platform brings.
get_filename_component(TALVEN_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)

# Fonts are converted from Debian's font packages at build time and compiled in.
include(${TALVEN_ROOT}/src/platform/fonts.cmake)

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS ${TALVEN_ROOT}/src/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/front/")
add_library(talven_core STATIC ${CORE_SOURCES} ${TALVEN_FONT_SOURCES})
target_include_directories(talven_core PUBLIC ${TALVEN_ROOT}/src)

# The voltage tester's network is solved with Eigen, a library of headers only.
find_path(TALVEN_EIGEN_DIR Eigen/Sparse HINTS /usr/include/eigen3 PATH_SUFFIXES eigen3
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_include_directories(talven_core SYSTEM PUBLIC ${TALVEN_EIGEN_DIR})

# Initial cache of the web build (scripts/web.sh passes it with -C to emcmake cmake).
# The whole tree compiles with these: exceptions caught as on the desktop, the standard
# headers emscripten's libc++ lacks from compat/, and coroutines that resume by tail
# calls.
get_filename_component(_web_dir "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_CXX_FLAGS "-isystem ${_web_dir}/compat -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine"
    CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1" CACHE STRING "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# -O2, not -O3: level 1 draws as many frames a second (11.0 against 11.0 on two cores, the
# game's frame on the main thread 7.9 ms against 7.7), and the build is a minute quicker.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
# Each emcc run costs more than the code it compiles: the sources compiled in batches.
set(VELMORA_UNITY ON CACHE BOOL "")
set(VELMORA_TESTS OFF CACHE BOOL "")
set(VELMORA_BENCH OFF CACHE BOOL "")
set(VELMORA_DESKTOP OFF CACHE BOOL "")

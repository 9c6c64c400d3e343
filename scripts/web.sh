#!/usr/bin/env bash
# The game in a web browser (WebAssembly through Debian's emscripten).
#
#   scripts/web.sh          build, then serve it on localhost and print the address
#   scripts/web.sh build    build only (build-web/dist/ holds the page)
#   scripts/web.sh deps     packages, sources and the libraries only
#   scripts/web.sh test     build, then the browser tests (headless chromium)
#   scripts/web.sh sdl2-answers   write platform/web/sdl2-checks.cmake from the last
#                           configure of SDL2 (after a change of emscripten or SDL2)
#
# From a fresh machine: installs the Debian packages it needs (apt-get), fetches the
# Debian source packages of SDL2, SDL2_mixer, Bullet and Dear ImGui into build-web/src
# (with a source list of its own, the machine's apt set-up is left alone), builds them
# with emscripten, then builds the game. The built libraries (and emscripten's library
# cache) are kept outside the tree, in one folder per set of Debian source versions,
# tool versions and build recipe, so every clone on the machine builds them once. Every
# step leaves a stamp, so a second run only rebuilds the game.
#
# Environment: VELMORA_WEB_BUILD (folder, default build-web), VELMORA_WEB_CACHE (the
# libraries' cache, default ~/.cache/velmora-web), VELMORA_WEB_JOBS (parallel jobs,
# default: the cores, at most 6), VELMORA_WEB_PORT (default 8080).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VELMORA_WEB_BUILD:-$root/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${VELMORA_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
what=${1:-serve}
cache_root=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}
say() { echo "web: $*" >&2; }

# ---- Debian packages --------------------------------------------------------------------
install_packages() {
  local groups=(web)
  [ "$what" = test ] && groups+=(browser)
  "$root/scripts/install-deps.sh" "${groups[@]}"
}

# ---- emscripten set-up: a configuration and a writable cache of our own -----------------
# Debian's configuration freezes its cache; ours is a copy that may grow.
# Both live beside the libraries (see choose_libs), shared by every tree on the machine:
# emscripten empties its cache whenever the configuration's text changes, so there is one
# configuration for the cache.
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript tools find acorn there
setup_emscripten() {
  export EM_CONFIG=$libs/em/config
  if [ ! -f "$libs/em/cache.stamp" ]; then
    say "copying emscripten's cache"
    rm -rf "$libs/em/cache"
    mkdir -p "$libs/em"
    cp -a /usr/share/emscripten/cache "$libs/em/cache"
    touch "$libs/em/cache.stamp"
  fi
  cat > "$EM_CONFIG.new.$$" << EOF
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
CACHE = '$libs/em/cache'
PORTS = '$libs/em/ports'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
EOF
  if cmp -s "$EM_CONFIG.new.$$" "$EM_CONFIG"; then rm "$EM_CONFIG.new.$$"; else mv "$EM_CONFIG.new.$$" "$EM_CONFIG"; fi
}

# ---- Debian source packages -------------------------------------------------------------
sources=(libsdl2 libsdl2-mixer bullet imgui)
apt=$out/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
          -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
# The source lists, fresh each run (they name the versions the libraries are built from);
# offline, the last ones do.
update_source_lists() {
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  # The suites of the machine's own Debian, as source lines.
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  cat > "$apt/sources.list" << EOF
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian $codename-updates main
deb-src http://deb.debian.org/debian-security $codename-security main
EOF
  if ! apt-get "${apt_opts[@]}" update -q > "$apt/update.log" 2>&1; then
    [ -f "$apt/versions" ] || { cat "$apt/update.log" >&2; exit 1; }
    say "could not update the source lists (see $apt/update.log); the last ones are used"
    return 0
  fi
  local s v
  for s in "${sources[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$s" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -1)
    [ -n "$v" ] || { say "no Debian source of $s in the lists"; exit 1; }
    echo "$s $v"
  done > "$apt/versions"
}
fetch_sources() {
  local need=0 s
  for s in "${sources[@]}"; do [ -f "$out/src/$s.stamp" ] || need=1; done
  [ $need -eq 0 ] && return 0
  mkdir -p "$out/src"
  say "fetching Debian source packages: ${sources[*]}"
  for s in "${sources[@]}"; do
    [ -f "$out/src/$s.stamp" ] && continue
    (cd "$out/src" && apt-get "${apt_opts[@]}" source -q "$s" > "$s.log" 2>&1) || { cat "$out/src/$s.log" >&2; exit 1; }
    touch "$out/src/$s.stamp"
  done
}
# The unpacked folder of a source package (name-version).
srcdir() {
  local d
  d=$(find "$out/src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || { say "no source of $1 in $out/src"; exit 1; }
  echo "$d"
}

# ---- the libraries, built once a machine into the cache ---------------------------------
cmake_dep() {   # name source-folder cmake-options...
  local name=$1 src=$2; shift 2
  local stamp=$libs/stamps/$name.stamp
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(basename "$src") $*" ] && return 0
  say "building $name ($(basename "$src"))"
  rm -rf "$out/deps/$name"
  mkdir -p "$out/deps/$name"
  (cd "$out/deps/$name" &&
   emcmake cmake "$src" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
     -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" > configure.log 2>&1 &&
   make -j"$jobs" install > build.log 2>&1) || { tail -n 30 "$out/deps/$name"/*.log >&2; exit 1; }
  echo "$(basename "$src") $*" > "$stamp"
}

build_imgui() {
  local src stamp=$libs/stamps/imgui.stamp
  src=$(srcdir imgui)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(basename "$src") gl2+gl3 stb" ] && return 0
  say "building imgui ($(basename "$src"))"
  local b=$out/deps/imgui f objs=()
  rm -rf "$b"; mkdir -p "$b"
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp misc/cpp/imgui_stdlib.cpp \
           backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp backends/imgui_impl_opengl2.cpp; do
    em++ -O2 -std=c++17 -I"$src" -I"$prefix/include/SDL2" -c "$src/$f" -o "$b/$(basename "$f" .cpp).o" &
    objs+=("$b/$(basename "$f" .cpp).o")
  done
  # stb's image reader and writer, which Debian's libstb-dev ships compiled.
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    > "$b/stb.c"
  emcc -O2 -I/usr/include/stb -c "$b/stb.c" -o "$b/stb.o" &
  wait
  for f in "${objs[@]}" "$b/stb.o"; do [ -f "$f" ] || { say "imgui or stb did not compile"; exit 1; }; done
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  emar rcs "$prefix/lib/libstb.a" "$b/stb.o"
  mkdir -p "$prefix/include/imgui/backends"
  cp "$src"/*.h "$src"/misc/cpp/imgui_stdlib.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl{2,3}.h "$src"/backends/imgui_impl_opengl3_loader.h \
     "$prefix/include/imgui/backends/"
  echo "$(basename "$src") gl2+gl3 stb" > "$stamp"
}

# Header-only libraries come from the machine's Debian packages; CMake finds them through
# small package files of our own (the machine's would add /usr/include to the web build).
header_libs() {
  mkdir -p "$prefix/include" "$prefix/lib/cmake/nlohmann_json" "$prefix/lib/cmake/glm"
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  ln -sfn /usr/include/glm "$prefix/include/glm"
  ln -sfn /usr/include/stb "$prefix/include/stb"
  local v
  v=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')
  cat > "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" << EOF
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
  printf 'set(PACKAGE_VERSION "%s")\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' "$v" \
    > "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
  cat > "$prefix/lib/cmake/glm/glmConfig.cmake" << EOF
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
}

# tinygltf is a header with its implementation inside; Debian ships it compiled for the
# machine, the browser gets its own compile of the same header.
build_tinygltf() {
  local stamp=$libs/stamps/tinygltf.stamp b=$out/deps/tinygltf v
  v=$(dpkg-query -W -f='${Version}' libtinygltf-dev)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$v with stb" ] && return 0
  say "building tinygltf ($v)"
  rm -rf "$b"; mkdir -p "$b" "$prefix/lib/cmake/TinyGLTF"
  ln -sfn /usr/include/tiny_gltf.h "$prefix/include/tiny_gltf.h"
  printf '#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n' > "$b/tinygltf.cpp"
  em++ -O2 -std=c++17 -fexceptions -I"$prefix/include" -I"$prefix/include/stb" -c "$b/tinygltf.cpp" -o "$b/tinygltf.o"
  emar rcs "$prefix/lib/libtinygltf.a" "$b/tinygltf.o"
  cat > "$prefix/lib/cmake/TinyGLTF/TinyGLTFConfig.cmake" << EOF
if(NOT TARGET TinyGLTF::TinyGLTF)
  add_library(TinyGLTF::TinyGLTF STATIC IMPORTED)
  set_target_properties(TinyGLTF::TinyGLTF PROPERTIES IMPORTED_LOCATION "$prefix/lib/libtinygltf.a"
                        INTERFACE_INCLUDE_DIRECTORIES "$prefix/include"
                        INTERFACE_LINK_LIBRARIES "$prefix/lib/libstb.a")
endif()
EOF
  echo "$v with stb" > "$stamp"
}

# SDL2's configure runs some 160 checks, each a run of emcc (most of its build time on a
# small machine); platform/web/sdl2-checks.cmake holds their answers for the emscripten and
# SDL2 it names in its first line, and is used only with those.
sdl2_answers=$root/platform/web/sdl2-checks.cmake
sdl2_answers_for() { echo "# answers of SDL2's configure checks: emscripten $(dpkg-query -W -f='${Version}' emscripten), $1"; }
write_sdl2_answers() {
  local cache=$out/deps/sdl2/CMakeCache.txt src
  [ -f "$cache" ] || { say "no configure of SDL2 in $out/deps/sdl2"; exit 1; }
  src=$(srcdir libsdl2)
  { sdl2_answers_for "$(basename "$src")"
    echo "# (scripts/web.sh sdl2-answers writes this from a configure of SDL2)"
    grep -E '^(HAVE_[A-Za-z0-9_]*|STDC_HEADERS|LIBC_IS_GLIBC):INTERNAL=' "$cache" |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } > "$sdl2_answers"
  say "wrote $sdl2_answers ($(grep -c '^set' "$sdl2_answers") answers)"
}

build_deps() {
  mkdir -p "$libs/stamps"
  local sdl answers=()
  sdl=$(srcdir libsdl2)
  [ -f "$sdl2_answers" ] && [ "$(head -1 "$sdl2_answers")" = "$(sdl2_answers_for "$(basename "$sdl")")" ] &&
    answers=(-C "$sdl2_answers")
  cmake_dep sdl2 "$sdl" "${answers[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  cmake_dep sdl2_mixer "$(srcdir libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  # Single precision, as Debian's libbullet-dev, so the physics matches the native build.
  cmake_dep bullet "$(srcdir bullet)" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  build_imgui
  header_libs
  build_tinygltf
}

# A small program that links every library: proves the set-up before the game builds.
check_deps() {
  local t=$out/deps/check
  [ -f "$libs/stamps/check.stamp" ] && return 0
  mkdir -p "$t"
  em++ -O1 -std=c++20 -o "$t/check.js" "$root/platform/web/deps_check.cpp" -I"$prefix/include" \
    -I"$prefix/include/SDL2" -I"$prefix/include/bullet" -I"$prefix/include/imgui" -L"$prefix/lib" \
    "$prefix/lib/libSDL2_mixer.a" -lSDL2 -limgui -lBulletDynamics -lBulletCollision -lLinearMath -sUSE_WEBGL2=1 -sMINIFY_HTML=0 \
    -sENVIRONMENT=node -sEXIT_RUNTIME=1
  node --no-experimental-fetch "$t/check.js" > "$t/check.out"
  grep -q "libraries ok" "$t/check.out" || { cat "$t/check.out" >&2; say "library check failed"; exit 1; }
  touch "$libs/stamps/check.stamp"
}

# The cache's folder for these libraries: named by the Debian source versions, the tools'
# versions and the recipe above (these functions' text and the check program), so that a
# change of any of them builds anew beside the old.
choose_libs() {
  local tools recipe key
  tools=$(dpkg-query -W -f='${Package} ${Version}\n' emscripten binaryen nlohmann-json3-dev libglm-dev libstb-dev \
          libtinygltf-dev)
  recipe=$({ declare -f setup_emscripten fetch_sources cmake_dep build_imgui header_libs build_tinygltf build_deps \
             check_deps; cat "$root/platform/web/deps_check.cpp"; } | sha256sum)
  key=$(printf '%s\n' "$(cat "$apt/versions")" "$tools" "$recipe" | sha256sum | cut -c1-16)
  libs=$cache_root/$key
  prefix=$libs/prefix
  mkdir -p "$libs"
}

install_packages
update_source_lists
choose_libs
# One set-up and one build of a set at a time on the machine: a second run waits for the
# first and finds emscripten's cache copied and the libraries built (a copy made while
# another run compiled took the system headers from under it).
exec 9> "$libs.lock"
flock 9
setup_emscripten
if [ "$what" = sdl2-answers ]; then write_sdl2_answers; exit 0; fi
if [ ! -f "$libs/ready" ]; then
  fetch_sources
  build_deps
  check_deps
  date -u +%FT%TZ > "$libs/ready"
fi
flock -u 9
say "libraries ready in $prefix"
[ "$what" = deps ] && exit 0

# ---- the content the page downloads ----------------------------------------------------
# The game's sounds are made by the native build (tools/audio, the `sounds` target); a
# tree without them gets them from a native build of that target here.
make_sounds() {
  [ -d "$root/content/sounds/music" ] && return 0
  say "making the game's sounds (native build of the sounds target)"
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF > /dev/null
  cmake --build "$out/native" -j"$jobs" --target sounds > "$out/native-sounds.log" 2>&1 ||
    { tail -20 "$out/native-sounds.log" >&2; exit 1; }
}

# build-web/content: the content folder as the page gets it. Long sounds (music,
# ambience) are packed as Ogg Vorbis beside their names ("x.ogg" for "x.wav", which the
# game takes in its place): a tenth of the download. Files are converted or copied only
# when newer than their packed form; content.stamp changes when anything did, and the
# page is packed again.
stage_content() {
  local src=$root/content dst=$out/content changed=0 f rel to
  mkdir -p "$dst"
  while IFS= read -r -d '' f; do
    rel=${f#"$src"/}
    to=$dst/$rel
    if [[ $rel == *.wav ]] && [ "$(stat -c %s "$f")" -gt 262144 ]; then
      to=$dst/${rel%.wav}.ogg
      [ "$to" -nt "$f" ] && continue
      mkdir -p "$(dirname "$to")"
      rm -f "$dst/$rel"
      oggenc -Q -q 3 -o "$to.part" "$f" && mv "$to.part" "$to" || { say "could not pack $rel"; exit 1; }
    else
      [ "$to" -nt "$f" ] && continue
      mkdir -p "$(dirname "$to")"
      rm -f "${to%.wav}.ogg"
      cp -p "$f" "$to" && touch "$to"
    fi
    changed=1
  done < <(find "$src" -type f -print0)
  # What the tree no longer has goes from the page too.
  while IFS= read -r -d '' f; do
    rel=${f#"$dst"/}
    [ -e "$src/$rel" ] || { [[ $rel == *.ogg ]] && [ -e "$src/${rel%.ogg}.wav" ]; } || { rm -f "$f"; changed=1; }
  done < <(find "$dst" -type f -print0)
  [ $changed -eq 1 ] || [ ! -f "$out/content.stamp" ] && date +%s.%N > "$out/content.stamp"
  return 0
}

# ---- the game ---------------------------------------------------------------------------
build_game() {
  local b=$out/game dist=$out/dist
  make_sounds
  stage_content
  # A build against other libraries (or another emscripten cache) starts afresh.
  grep -qsx "CMAKE_PREFIX_PATH:[A-Z]*=$prefix" "$b/CMakeCache.txt" || rm -rf "$b"
  if ! grep -qsx "VELMORA_WEB_CONTENT:PATH=$out/content" "$b/CMakeCache.txt"; then
    emcmake cmake -S "$root" -B "$b" -C "$root/platform/web/WebBuild.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DVELMORA_WEB_CONTENT="$out/content" \
      > "$out/game-configure.log" 2>&1 || { cat "$out/game-configure.log" >&2; exit 1; }
  fi
  say "building the game"
  cmake --build "$b" -j"$jobs" --target velmora-web velmora-sim velmora-sim-web > "$out/game-build.log" 2>&1 ||
    { grep -E "error|Error" "$out/game-build.log" | head -40 >&2; exit 1; }
  mkdir -p "$dist"
  cp "$b"/platform/web/index.{html,js,wasm,data} "$b"/platform/web/sim.{html,js,wasm,data} "$dist/"
  cp "$root"/platform/web/{manifest.webmanifest,icon.svg} "$dist/"
  [ -f "$dist/icon-512.png" ] && [ "$dist/icon-512.png" -nt "$root/platform/web/make_icons.py" ] ||
    python3 "$root/platform/web/make_icons.py" "$dist"
  local bytes=0 f
  for f in "$dist"/index.* "$dist"/manifest.webmanifest "$dist"/icon*; do
    bytes=$((bytes + $(gzip -6 -c "$f" | wc -c)))
  done
  say "built $dist: the game's download is $(awk -v b=$bytes 'BEGIN { printf "%.1f", b / 1048576 }') MB compressed"
}
build_game
[ "$what" = build ] && exit 0

if [ "$what" = test ]; then
  exec "$root/platform/web/test/run.sh" "$out"
fi
exec node "$root/platform/web/serve.mjs" "$out/dist" "${VELMORA_WEB_PORT:-8080}"

#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test. Runs as root (CI and
# fresh machines), or through sudo when it is there and we are not root.
# VELMORA_DESKTOP=1 adds what the window needs: SDL2 and SDL2_mixer, Dear ImGui with
# stb, OpenGL, a font, and a virtual display for its tests.
# VELMORA_FUZZ=1 adds clang 14 with libFuzzer and its sanitizer runtimes (scripts/fuzz.sh,
# the sanitizer build of scripts/test.sh).
#
#   scripts/install-deps.sh          everything the variables above ask for
#   scripts/install-deps.sh build    the optimised build and its tests (gcc), without clang
#   scripts/install-deps.sh fuzz     clang 14, libFuzzer and the sanitizer runtimes
#   scripts/install-deps.sh web      the browser build (scripts/web.sh): emscripten, node
#   scripts/install-deps.sh browser  the browser tests: chromium, npm (for puppeteer-core)
#
# So a build can start while the rest downloads and unpacks (.ci/run): apt-get waits for
# another apt-get's lock instead of failing, and VELMORA_APT_UPDATED=1 says the package
# lists were just updated (no second update; one is made if an install fails without).
set -euo pipefail
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build fuzz)
packages=()
for g in "${groups[@]}"; do
  case "$g" in
    build)
      packages+=(cmake g++ make ninja-build ccache pkg-config googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
                 libglm-dev libbullet-dev libtinygltf-dev python3)
      # The build makes the game's sounds: speech, a General MIDI renderer and its soundfont.
      packages+=(espeak-ng fluidsynth musescore-general-soundfont-small)
      # LLVM's linker: the build links with it where it is there (checked when configuring).
      [ "${VELMORA_FUZZ:-0}" = "1" ] && packages+=(lld)
      [ "${VELMORA_DESKTOP:-0}" = "1" ] && packages+=(libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libgl-dev
                                                      libgl1-mesa-dri fonts-dejavu-core xvfb xauth)
      ;;
    fuzz)
      [ "${VELMORA_FUZZ:-0}" = "1" ] && packages+=(clang-14 libclang-rt-14-dev lld)
      ;;
    web)
      packages+=(emscripten binaryen dpkg-dev cmake ninja-build make python3 nlohmann-json3-dev libglm-dev libstb-dev libtinygltf-dev
                 gzip fonts-dejavu-core vorbis-tools)
      command -v node > /dev/null || packages+=(nodejs)
      ;;
    browser)
      packages+=(chromium)
      command -v npm > /dev/null || packages+=(npm)
      ;;
    *) echo "install-deps.sh: unknown group '$g' (build, fuzz, web or browser)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt-get (ours in the background, or the machine's own updates) holds the lock
# for a while: wait for it.
install=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=1800 install -y -q --no-install-recommends "${missing[@]}")
if [ "${VELMORA_APT_UPDATED:-0}" = "1" ] && "${install[@]}"; then
  exit 0
fi
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=1800 update -q
"${install[@]}"

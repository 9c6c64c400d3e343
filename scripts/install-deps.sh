#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test. Runs as root (CI and
# fresh machines), or through sudo when it is there and we are not root.
# VELMORA_DESKTOP=1 adds what the window needs: SDL2 and SDL2_mixer, Dear ImGui with
# stb, OpenGL, a font, and a virtual display for its tests.
set -euo pipefail
packages=(cmake g++ make ninja-build ccache pkg-config googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libbullet-dev libtinygltf-dev python3)
# The build makes the game's sounds: speech, a General MIDI renderer and its soundfont.
packages+=(espeak-ng fluidsynth musescore-general-soundfont-small)
# VELMORA_FUZZ=1 adds clang 14 with libFuzzer and its sanitizer runtimes (scripts/fuzz.sh),
# and LLVM's linker (the build links with it where it is there).
if [ "${VELMORA_FUZZ:-0}" = "1" ]; then
  packages+=(clang-14 libclang-rt-14-dev lld)
fi
if [ "${VELMORA_DESKTOP:-0}" = "1" ]; then
  packages+=(libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

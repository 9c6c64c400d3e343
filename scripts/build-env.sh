# Sourced by the build scripts: `velmora_configure DIR ARGS...` configures a build tree
# with Ninja (where it is installed and DIR is new or already Ninja's; a tree made by
# another generator keeps it) and the compiler cache where it is installed.
velmora_configure() {
  local dir=$1
  shift
  local extra=()
  if command -v ninja >/dev/null && { [ ! -f "$dir/CMakeCache.txt" ] || grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; }; then
    extra+=(-G Ninja)
  fi
  if command -v ccache >/dev/null; then
    extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" "${extra[@]}" "$@"
}

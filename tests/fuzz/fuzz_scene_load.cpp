// The scene loader on any bytes: it loads a scene or refuses the file with a LoadError;
// nothing else may escape, crash or hang.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<Engine> engine = [] {
        fuzz::quiet();
        return fuzz::make_engine();
    }();
    try {
        auto scene = engine->loader().load_text(fuzz::text_of(data, size), "fuzz.json");
    } catch (const LoadError&) {
    }
    return 0;
}

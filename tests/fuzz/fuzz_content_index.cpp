// The content index (index.json) on any bytes: the first scene's name, or a LoadError
// naming the file.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneLoader.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Registry registry;
    static const std::filesystem::path dir = fuzz::scratch("content");
    std::ofstream(dir / "index.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        SceneLoader(registry, dir).first_scene();
    } catch (const LoadError&) {
    }
    return 0;
}

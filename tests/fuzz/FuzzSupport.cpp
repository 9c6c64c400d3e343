/*
 * Gives each fuzzing process its own scratch folder and builds engines that keep their data in it.
 * The folder is made on first use and removed at normal exit. scratch() empties a slot before
 * handing it out, and make_engine() takes the "data" slot each time, so a new engine starts
 * without the data of the one before, which should be gone by then.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "app/GameClasses.h"

namespace velmora::fuzz {

// Kept for the whole run (never freed): the exit handler that removes it runs after
// ordinary statics are gone.
static const std::filesystem::path& root() {
    static const std::filesystem::path* r = [] {
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        auto* p = new std::filesystem::path(base / ("velmora-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root(), ec);
        });
        return p;
    }();
    return *r;
}

std::filesystem::path scratch(const std::string& slot) {
    const auto p = root() / slot;
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
    std::filesystem::create_directories(p);
    return p;
}

void quiet() {
    // A stream without a buffer goes into the bad state and drops whatever is written to it.
    if (!std::getenv("VELMORA_FUZZ_VERBOSE")) std::cerr.rdbuf(nullptr);
}

std::unique_ptr<Engine> make_engine(const std::filesystem::path& content) {
    Engine::Options o;
    o.content_dir = content.empty() ? std::filesystem::path(VELMORA_SOURCE_DIR "/content") : content;
    o.data_dir = scratch("data");
    o.keep_trace = false;
    o.open_urls = false;
    auto e = std::make_unique<Engine>(o);
    register_game_classes(e->registry());
    return e;
}

}  // namespace velmora::fuzz

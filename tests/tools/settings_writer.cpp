// For scripts/settings-kill-test.py: opens the settings store in the folder given, then
// sets "counter" to 1, 2, 3, ... a few milliseconds apart, printing "ack N NANOSECONDS"
// (steady clock, the same clock as the script's) after each set returns, until killed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/services/Settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings-writer DATA_DIR\n");
        return 2;
    }
    velmora::Settings s(argv[1]);
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::int32_t n = s.get_int("counter") + 1;; ++n) {
        s.set_int("counter", n);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
        std::printf("ack %d %lld\n", n, static_cast<long long>(ns));
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 8000)(rng)));
    }
}

#include "engine/services/Device.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Trace.h"

extern char** environ;

namespace velmora {

Device::Device(Trace& trace, int memory_mb, bool open_for_real)
    : trace_(trace), memory_mb_(memory_mb > 0 ? memory_mb : system_memory_mb()), open_for_real_(open_for_real) {}

int Device::system_memory_mb() {
#if defined(__EMSCRIPTEN__)
    // A browser tells its memory in gigabytes, where it tells it at all.
    const int browser_mb = EM_ASM_INT({
        return (typeof navigator !== 'undefined' && navigator.deviceMemory) ? navigator.deviceMemory * 1024 : 0;
    });
    if (browser_mb > 0) return browser_mb;
#endif
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key) {
        if (key == "MemTotal:") {
            in >> kb;
            return int(kb / 1024);
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 4096;
}

void Device::set_sleep_timeout(int value) {
    if (value == sleep_timeout_) return;
    sleep_timeout_ = value;
    trace_.emit("sleep " + std::to_string(value));
}

void Device::open_url(const std::string& url) {
    trace_.emit("open " + url);
    if (!open_for_real_) return;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
#if defined(__EMSCRIPTEN__)
    // In a browser the page opens in a new tab, cut off from the game's page.
    EM_ASM({
        if (typeof window !== 'undefined') window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
    }, url.c_str());
#else
    // The address is one argument of the browser launcher; no shell sees it.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
        // The launcher may run for a while; a detached waiter collects it when it ends,
        // so no zombie stays behind and the frame never waits.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
#endif
}

void Device::quit() {
    if (quit_) return;
    quit_ = true;
    trace_.emit("quit");
}

}  // namespace velmora

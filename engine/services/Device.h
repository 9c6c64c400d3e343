#pragma once
#include <string>

namespace velmora {

class Trace;

// Services of the device: memory size, screen sleep, web pages, quitting.
class Device {
public:
    Device(Trace& trace, int memory_mb, bool open_for_real);

    // The system memory in megabytes (from the system, or as set for the run).
    int memory_mb() const { return memory_mb_; }
    void set_sleep_timeout(int value);  // -1: never sleep; traced as "sleep V"
    int sleep_timeout() const { return sleep_timeout_; }
    // Opens a web page in the browser: a process started with the address as its
    // argument, never through a shell. Only http and https addresses are opened.
    void open_url(const std::string& url);
    void quit();  // traced as "quit"; the frame loop stops after this frame
    bool quit_requested() const { return quit_; }

    static int system_memory_mb();

private:
    Trace& trace_;
    int memory_mb_;
    bool open_for_real_;
    int sleep_timeout_ = -2;
    bool quit_ = false;
};

}  // namespace velmora

#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/SceneLoader.h"

namespace velmora {

int CommandLine::bad(const std::string& message) const {
    std::cerr << program_ << ": " << message << "\n" << usage_;
    return 2;
}

int CommandLine::fail(const std::string& message) const {
    std::cerr << program_ << ": " << message << "\n";
    return 2;
}

bool CommandLine::to_double(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *text && !*end;
}

bool CommandLine::to_long(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *text && !*end;
}

std::filesystem::path CommandLine::default_content() {
    if (std::filesystem::exists("content/index.json")) return "content";
#ifdef VELMORA_CONTENT_DIR
    return VELMORA_CONTENT_DIR;
#else
    return "content";
#endif
}

bool CommandLine::read_script(const std::string& file, RunnerScript& out) const {
    try {
        out = RunnerScript::read(file);
        return true;
    } catch (const LoadError& e) {
        fail(e.what());
        return false;
    }
}

bool CommandLine::open_trace(const std::string& file, std::FILE*& out) const {
    out = nullptr;
    if (file.empty()) return true;
    if (file == "-") {
        out = stdout;
        return true;
    }
    out = std::fopen(file.c_str(), "w");
    if (!out) fail(file + ": cannot be written: " + std::strerror(errno));
    return out != nullptr;
}

void CommandLine::close_trace(std::FILE* out) {
    if (out == stdout) std::fflush(stdout);
    else if (out) std::fclose(out);
}

}  // namespace velmora

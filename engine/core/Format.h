#pragma once
#include <cstdio>
#include <string>

namespace velmora {

// Numbers in trace lines: shortest text that reads back the same float ("0.01", "5").
inline std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace velmora

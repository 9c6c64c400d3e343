/*
 * Stamps an event with the clock's time, writes it to the output if one is set and keeps the line
 * in memory. Lookups parse those kept lines again, so they see times rounded to three decimals and
 * miss whatever was emitted while keeping was off.
 */
#include "engine/core/Trace.h"

#include <cstdlib>

namespace velmora {

void Trace::emit(std::string_view event) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", now_ ? now_() : 0.0);
    std::string line = stamp;
    line.append(event);
    if (out_) {
        std::fwrite(line.data(), 1, line.size(), out_);
        std::fputc('\n', out_);
    }
    if (keep_) lines_.push_back(std::move(line));
}

// The view points into `line` and is valid only as long as that string.
static std::string_view event_of(const std::string& line) {
    auto sp = line.find(' ');
    return sp == std::string::npos ? std::string_view{} : std::string_view(line).substr(sp + 1);
}

double Trace::time_of(std::string_view event, double from) const {
    for (const auto& line : lines_) {
        double t = std::strtod(line.c_str(), nullptr);
        // The slack absorbs rounding in a computed `from`: 0.1 + 0.2 still finds a line stamped
        // 0.300.
        if (t + 1e-9 < from) continue;
        if (event_of(line) == event) return t;
    }
    return -1.0;
}

int Trace::count(std::string_view event) const {
    int n = 0;
    for (const auto& line : lines_)
        if (event_of(line) == event) ++n;
    return n;
}

std::vector<std::string> Trace::events_with_prefix(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        auto ev = event_of(line);
        if (ev.substr(0, prefix.size()) == prefix) out.emplace_back(ev);
    }
    return out;
}

std::string Trace::quote(std::string_view text) {
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, are not taken for control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace velmora

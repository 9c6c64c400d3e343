#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The trace: one line per effect the game has on the world, stamped with the scaled
// time since the run began ("%.3f event"). The headless runner prints it; tests keep
// it in memory and look lines up.
class Trace {
public:
    Trace() = default;

    // Where lines go besides memory: a file, stdout, or nowhere (nullptr).
    void set_output(std::FILE* out) { out_ = out; }
    void set_keep(bool keep) { keep_ = keep; }
    void set_clock(std::function<double()> now) { now_ = std::move(now); }

    void emit(std::string_view event);
    // Lines as printed ("12.000 on UI/failpanal").
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // Lookups for tests: the first line at or after `from` whose event equals `event`.
    // Returns the time, or a negative value when there is none.
    double time_of(std::string_view event, double from = -1.0) const;
    int count(std::string_view event) const;
    // Every event text (without the time) that starts with `prefix`.
    std::vector<std::string> events_with_prefix(std::string_view prefix) const;

    // Quotes a text the way the trace shows it: "..." with \" \\ \n and \xNN escapes.
    static std::string quote(std::string_view text);

private:
    std::FILE* out_ = nullptr;
    bool keep_ = true;
    std::function<double()> now_;
    std::vector<std::string> lines_;
};

}  // namespace velmora

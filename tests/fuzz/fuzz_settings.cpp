// The settings reader on any bytes as settings.json. A file that does not load is set
// aside and the store starts empty. A file that loads must round-trip bit for bit: its
// values, written by a fresh store and read back, are the same values (floats and strings
// compared by their bytes), and writing those again gives the very same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "engine/services/Settings.h"

using namespace velmora;

namespace {

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool same(const Settings::Value& a, const Settings::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

void fill(Settings& s, const std::vector<std::pair<std::string, Settings::Value>>& values) {
    for (const auto& [key, v] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&v)) s.set_int(key, *i);
        else if (const auto* f = std::get_if<float>(&v)) s.set_float(key, *f);
        else s.set_string(key, std::get<std::string>(v));
    }
}

// Values in a fresh folder, saved; returns the file written.
std::string write_fresh(const std::string& slot, const std::vector<std::pair<std::string, Settings::Value>>& values) {
    const auto dir = fuzz::scratch(slot);
    {
        Settings s(dir);
        fill(s, values);
        s.flush();
        if (!s.take_save_problem().empty()) std::abort();
    }
    return read_all(dir / "settings.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::scratch("in");
    std::ofstream(dir / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::vector<std::pair<std::string, Settings::Value>> loaded;
    {
        Settings s(dir);
        if (!s.take_load_problem().empty()) {
            // Set aside whole: nothing half-loaded, the file moved out of the way.
            if (!s.snapshot().empty() || std::filesystem::exists(dir / "settings.json")) std::abort();
            return 0;
        }
        loaded = s.snapshot();
    }
    if (loaded.empty()) return 0;  // nothing to write, nothing written
    const std::string first = write_fresh("b", loaded);
    std::vector<std::pair<std::string, Settings::Value>> again;
    const auto back = fuzz::scratch("c");
    std::ofstream(back / "settings.json", std::ios::binary) << first;
    {
        Settings s(back);
        if (!s.take_load_problem().empty()) std::abort();
        again = s.snapshot();
    }
    if (again.size() != loaded.size()) std::abort();
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (again[i].first != loaded[i].first || !same(again[i].second, loaded[i].second)) std::abort();
    if (write_fresh("d", again) != first) std::abort();
    return 0;
}

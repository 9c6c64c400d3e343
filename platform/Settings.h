/*
 * Keeps one int, float or string per key. The setters share set(), which stores a value and then
 * tells the observer, but does neither if the value is unchanged.
 */
#pragma once
// Placeholder store kept in memory; the durable store replaces this file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace velmora {

class Settings {
public:
    explicit Settings(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Getters don't convert between types: after set_int("k", 3), get_float("k") gives 0, the same
    // as for a missing key.
    std::int32_t get_int(const std::string& key) const {
        auto it = v_.find(key);
        return it != v_.end() && std::holds_alternative<std::int32_t>(it->second) ? std::get<std::int32_t>(it->second) : 0;
    }
    float get_float(const std::string& key) const {
        auto it = v_.find(key);
        return it != v_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : 0.0f;
    }
    std::string get_string(const std::string& key) const {
        auto it = v_.find(key);
        return it != v_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : "";
    }
    void set_int(const std::string& key, std::int32_t v) { set(key, v, "int", std::to_string(v)); }
    void set_float(const std::string& key, float v) {
        char b[32];
        // This text is only for the observer and has six significant digits: 0.1234567 is reported
        // as 0.123457 but stored in full.
        std::snprintf(b, sizeof b, "%g", v);
        set(key, v, "float", b);
    }
    void set_string(const std::string& key, const std::string& v) { set(key, v, "string", v); }
    // Tells a stored 0 from a missing key, which the getters can't.
    bool has(const std::string& key) const { return v_.count(key) != 0; }
    void save_soon() {}
    void flush() {}
    void set_change_observer(std::function<void(const std::string&, const char*, const std::string&)> f) { obs_ = std::move(f); }
    std::string take_load_problem() { return {}; }
    static std::filesystem::path default_dir() { return "/tmp/velmora"; }

private:
    using V = std::variant<std::int32_t, float, std::string>;
    void set(const std::string& key, V v, const char* type, const std::string& text) {
        auto it = v_.find(key);
        // Variants of different types are never equal, so a float 1 replaces an int 1 and is
        // reported.
        if (it != v_.end() && it->second == v) return;
        v_[key] = std::move(v);
        // Called after the store, so an observer that reads the key gets the new value.
        if (obs_) obs_(key, type, text);
    }
    std::filesystem::path dir_;
    std::map<std::string, V> v_;
    std::function<void(const std::string&, const char*, const std::string&)> obs_;
};

}  // namespace velmora

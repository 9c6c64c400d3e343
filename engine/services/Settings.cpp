// GCC 12 reports a false -Warray-bounds deep inside nlohmann's parent tracking
// (JSON_DIAGNOSTICS) once its parser is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include "engine/services/Settings.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include "engine/content/Json.h"
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Floats are parsed with strtof and printed in their own shortest form, so a value read
// back is the same 32-bit float the player set (no detour through double).
using FileJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

constexpr const char* kFormat = "velmora-settings/1";
constexpr auto kMinInterval = std::chrono::milliseconds(250);
// A failed save is tried again after 1 s, then 2, 4, ... up to 30 s between tries.
constexpr auto kFirstRetry = std::chrono::seconds(1);
constexpr auto kLongestRetry = std::chrono::seconds(30);
// A settings file is a few kilobytes; anything far bigger is not one of ours.
constexpr off_t kMaxFileBytes = 16 << 20;
constexpr std::uint32_t kDefaultNan = 0x7fc00000u;

// A file that parsed as JSON but is not a settings file we understand.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

// Strict UTF-8 (no overlongs, surrogates or code points past U+10FFFF), the same rule the
// JSON writer enforces, so anything passing here can be written as a plain JSON string.
bool valid_utf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p;
        int len;
        unsigned lo = 0x80, hi = 0xbf;  // allowed range of the second byte
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            len = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            len = 3;
            if (c == 0xe0) lo = 0xa0;
            if (c == 0xed) hi = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            len = 4;
            if (c == 0xf0) lo = 0x90;
            if (c == 0xf4) hi = 0x8f;
        } else {
            return false;
        }
        if (end - p < len) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i < len; ++i)
            if ((p[i] & 0xc0) != 0x80) return false;
        p += len;
    }
    return true;
}

std::string to_hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string from_hex(const std::string& hex, const std::string& where) {
    if (hex.size() % 2 != 0) throw BadFile(where + ": hex text of odd length");
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int a = hex_digit(hex[i]), b = hex_digit(hex[i + 1]);
        if (a < 0 || b < 0) throw BadFile(where + ": bad hex digit");
        out += static_cast<char>(a * 16 + b);
    }
    return out;
}

#if defined(__EMSCRIPTEN__)
// The browser build's C++ library has no float to_chars: the same text built from printf,
// the fewest digits that read back as the same float, written fixed or scientific,
// whichever is shorter (fixed on a tie), as to_chars writes them.
std::string float_text(float f) {
    if (std::isnan(f)) return std::signbit(f) ? "-nan" : "nan";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    if (f == 0.0f) return std::signbit(f) ? "-0" : "0";
    char buf[64];
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(f));
    const std::string sci_text = buf;  // [-]d[.ddd]e(+|-)XX
    const std::size_t e = sci_text.find('e');
    const bool negative = sci_text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci_text[i] != '.') digits += sci_text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(sci_text.c_str() + e + 1);
    const std::string sign = negative ? "-" : "";
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific =
        sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + exp_text;
    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent < 0)
        fixed = sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (n <= exponent + 1)
        fixed = sign + digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    else
        fixed = sign + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}
#else
std::string float_text(float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
#endif

bool same_value(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same_value(std::int32_t a, std::int32_t b) { return a == b; }
bool same_value(const std::string& a, const std::string& b) { return a == b; }

std::string value_text(std::int32_t v) { return std::to_string(v); }
std::string value_text(float v) { return float_text(v); }
std::string value_text(const std::string& v) { return v; }

// Appends `s` (valid UTF-8) as a JSON string: quotes, backslashes and control characters
// escaped, every other byte as it is.
void append_json_string(std::string& out, const std::string& s) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// One stored value as it appears in the file:
//   {"int": -3}   {"float": 0.3}   {"float": "inf" | "-inf" | "nan:7fc00001"}
//   {"string": "Ana"}   {"string": {"hex": "fffe41"}} for bytes that are not valid UTF-8.
// JSON has no infinities or NaNs, so those go as text, NaNs with their exact bits. Finite
// floats are written in their shortest round-trip form and always look like a float.
void append_value(std::string& out, const Settings::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out += "{\"int\": ";
        out += std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        out += "{\"float\": ";
        if (std::isfinite(*f)) {
            const std::string text = float_text(*f);
            out += text;
            if (text.find_first_of(".e") == std::string::npos) out += ".0";  // keeps -0.0 a float
        } else if (std::isinf(*f)) {
            out += *f > 0 ? "\"inf\"" : "\"-inf\"";
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "\"nan:%08x\"", std::bit_cast<std::uint32_t>(*f));
            out += buf;
        }
    } else {
        const auto& s = std::get<std::string>(value);
        out += "{\"string\": ";
        if (valid_utf8(s)) {
            append_json_string(out, s);
        } else {
            out += "{\"hex\": \"" + to_hex(s) + "\"}";
        }
    }
    out += '}';
}

float decode_float_text(const std::string& text, const std::string& where) {
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    if (text == "nan") return std::bit_cast<float>(kDefaultNan);
    if (text.size() == 12 && text.compare(0, 4, "nan:") == 0) {
        std::uint32_t bits = 0;
        const auto r = std::from_chars(text.data() + 4, text.data() + 12, bits, 16);
        const float f = std::bit_cast<float>(bits);
        if (r.ec == std::errc() && r.ptr == text.data() + 12 && std::isnan(f)) return f;
    }
    throw BadFile(where + ": 'float' text is not inf, -inf or nan:<bits>");
}

Settings::Value decode_value(const FileJson& j, const std::string& where) {
    if (!j.is_object() || j.size() != 1)
        throw BadFile(where + ": value must be an object with one of int, float or string");
    const auto member = j.begin();
    const std::string& type = member.key();
    const FileJson& v = member.value();
    if (type == "int") {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v.get<std::uint64_t>());
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(i);
        }
        throw BadFile(where + ": 'int' is not a 32-bit integer");
    }
    if (type == "float") {
        if (v.is_number()) return v.get<float>();
        if (v.is_string()) return decode_float_text(v.get<std::string>(), where);
        throw BadFile(where + ": 'float' is not a number");
    }
    if (type == "string") {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_object() && v.size() == 1) {
            const auto hex = v.find("hex");
            if (hex != v.end() && hex->is_string()) return from_hex(hex->get<std::string>(), where);
        }
        throw BadFile(where + ": 'string' is neither text nor {\"hex\": ...}");
    }
    throw BadFile(where + ": unknown value type '" + type + "'");
}

// Returns 0 and fills `out`, or the errno of the failed open/read. Never blocks on a FIFO
// or a device put where the file should be: those, and files far too big, are refused
// (`not_regular` says which kind of thing it was).
int read_file(const std::filesystem::path& path, std::string& out, std::string& not_regular) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        not_regular = S_ISFIFO(st.st_mode)   ? "a FIFO"
                      : S_ISCHR(st.st_mode)  ? "a character device"
                      : S_ISBLK(st.st_mode)  ? "a block device"
                      : S_ISSOCK(st.st_mode) ? "a socket"
                      : S_ISDIR(st.st_mode)  ? "a folder"
                      : S_ISREG(st.st_mode)  ? "a file of " + std::to_string(st.st_size) + " bytes"
                                             : "not a regular file";
        ::close(fd);
        return 0;
    }
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            return err;
        }
    }
    ::close(fd);
    return 0;
}

bool write_all(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Some file systems cannot fsync a folder; that is not a failed save.
bool sync_dir(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Moves `from` to `to` unless `to` exists; returns 0 or an errno (EEXIST if taken).
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if !defined(__EMSCRIPTEN__)  // the browser's file system has no renameat2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File system without RENAME_NOREPLACE: check first (racy, but only we write here).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Appends one member object of the file, a value a line, in key order.
void append_members(std::string& out, const char* name, const std::map<std::string, const Settings::Value*>& members) {
    out += ",\n  \"";
    out += name;
    out += "\": {";
    bool first = true;
    for (const auto& [key, value] : members) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        append_json_string(out, key);
        out += ": ";
        append_value(out, *value);
    }
    out += first ? "}" : "\n  }";
}

}  // namespace

Settings::Settings(std::filesystem::path dir)
    : dir_(std::move(dir)), file_(dir_ / "settings.json"), retry_delay_(kFirstRetry) {
    load();
    if constexpr (kSaverThread) saver_ = std::thread([this] { saver_loop(); });
}

Settings::~Settings() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    if constexpr (!kSaverThread) {
        if (change_seq_ != clean_seq_) attempt_locked(lock);  // one last try
        return;
    }
    lock.unlock();
    saver_cv_.notify_one();
    saver_.join();
}

Settings::Value* Settings::find_locked(const std::string& key) const {
    for (const auto& r : recent_)
        if (r.key && *r.key == key) return r.value;
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    Value* value = const_cast<Value*>(&it->second);  // `values_` itself is not const
    recent_[recent_next_++ % std::size(recent_)] = {&it->first, value};
    return value;
}

std::int32_t Settings::get_int(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Value* v = find_locked(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : 0;
}

float Settings::get_float(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Value* v = find_locked(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

std::string Settings::get_string(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Value* v = find_locked(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

std::vector<std::pair<std::string, Settings::Value>> Settings::snapshot() const {
    std::vector<std::pair<std::string, Value>> out;
    {
        std::lock_guard lock(mutex_);
        out.assign(values_.begin(), values_.end());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool Settings::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return find_locked(key) != nullptr;
}

// The frame-thread path: one lookup under the lock, and a wake-up of the saver only for the
// first change after a save, so a slider moving every frame costs no system call.
template <class T>
void Settings::store(const std::string& key, const T& v, const char* type) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (Value* slot = find_locked(key); !slot) {
            values_.emplace(key, v);
        } else if (const T* cur = std::get_if<T>(slot); cur && same_value(*cur, v)) {
            return;
        } else {
            *slot = v;
        }
        ++change_seq_;
        if (!saver_told_) {
            saver_told_ = true;
            wake = true;
        }
    }
    if (wake) saver_cv_.notify_one();
    if (observer_) observer_(key, type, value_text(v));
}

void Settings::set_int(const std::string& key, std::int32_t v) { store(key, v, "int"); }
void Settings::set_float(const std::string& key, float v) { store(key, v, "float"); }
void Settings::set_string(const std::string& key, const std::string& v) { store(key, v, "string"); }

void Settings::save_soon() {
    {
        std::lock_guard lock(mutex_);
        save_now_ = true;
    }
    saver_cv_.notify_one();
}

void Settings::flush() {
    std::unique_lock lock(mutex_);
    if (change_seq_ == clean_seq_) return;
    if constexpr (!kSaverThread) {
        attempt_locked(lock);  // no saver to wait for: write now, on this thread
        return;
    }
    const auto target = change_seq_;
    // An attempt already running may have missed the latest writes: wait for the next one.
    const auto ticket = attempts_started_ + 1;
    ++flush_waiters_;
    saver_cv_.notify_one();
    saved_cv_.wait(lock, [&] { return clean_seq_ >= target || attempts_done_ >= ticket; });
    --flush_waiters_;
}

void Settings::set_change_observer(ChangeObserver f) { observer_ = std::move(f); }

std::string Settings::take_load_problem() {
    std::lock_guard lock(mutex_);
    return std::exchange(load_problem_, std::string());
}

std::string Settings::take_save_problem() {
    std::lock_guard lock(mutex_);
    return std::exchange(save_problem_, std::string());
}

std::string Settings::save_failure() const {
    std::lock_guard lock(mutex_);
    return save_failure_;
}

bool Settings::all_saved() const {
    std::lock_guard lock(mutex_);
    return change_seq_ == clean_seq_;
}

std::uint64_t Settings::save_count() const {
    std::lock_guard lock(mutex_);
    return save_count_;
}

std::filesystem::path Settings::default_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "velmora";  // relative ones are ignored
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::filesystem::path(home) / ".local/share/velmora";
    passwd pw;
    passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return std::filesystem::path(found->pw_dir) / ".local/share/velmora";
    return std::filesystem::path("velmora");
}

Settings::Batch::Batch(Settings& s) : settings_(s) {
    std::lock_guard lock(settings_.mutex_);
    ++settings_.batch_depth_;
}

Settings::Batch::~Batch() {
    {
        std::lock_guard lock(settings_.mutex_);
        --settings_.batch_depth_;
    }
    settings_.saver_cv_.notify_one();
}

void Settings::load() {
    // Temporary files of a run that ended mid-save (its process is gone), and the fixed
    // name older builds used. Unlinking never follows a link, so a planted one goes
    // without harm to what it points at.
    const std::string tmp_prefix = file_.filename().string() + ".tmp";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_.empty() ? "." : dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(tmp_prefix, 0) != 0) continue;
        bool stale = name.size() == tmp_prefix.size();
        if (name.compare(tmp_prefix.size(), 1, "-") == 0) {
            long pid = 0;
            const char* first = name.c_str() + tmp_prefix.size() + 1;
            const auto r = std::from_chars(first, name.c_str() + name.size(), pid);
            stale = r.ec == std::errc() && *r.ptr == '-' && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                    errno == ESRCH;
        }
        if (stale) ::unlink(it->path().c_str());
    }

    std::string text, not_regular;
    const int err = read_file(file_, text, not_regular);
    if (err == ENOENT) return;  // first run

    std::string cause;
    if (err != 0) {
        cause = "could not be read: " + errno_text(err);
    } else if (!not_regular.empty()) {
        cause = "is not a settings file: it is " + not_regular;
    } else {
        try {
            const FileJson doc = FileJson::parse(text);
            if (!doc.is_object()) throw BadFile("top level is not an object");
            const auto format = doc.find("format");
            if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat)
                throw BadFile(std::string("format tag is not \"") + kFormat + "\"");
            const auto values = doc.find("values");
            if (values == doc.end() || !values->is_object()) throw BadFile("\"values\" is not an object");
            Map loaded;
            for (const auto& [key, v] : values->items())
                loaded[key] = decode_value(v, "values/" + key);
            if (const auto hex_keys = doc.find("hex_keys"); hex_keys != doc.end()) {
                if (!hex_keys->is_object()) throw BadFile("\"hex_keys\" is not an object");
                for (const auto& [key, v] : hex_keys->items())
                    loaded[from_hex(key, "hex_keys/" + key)] = decode_value(v, "hex_keys/" + key);
            }
            values_ = std::move(loaded);
            return;
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            if (const auto pos = what.find("] "); what.rfind("[json.exception", 0) == 0 && pos != std::string::npos)
                what.erase(0, pos + 2);
            cause = "is not valid JSON at byte " + std::to_string(e.byte) + ": " + what;
        } catch (const BadFile& e) {
            cause = std::string("is not a settings file: ") + e.what();
        } catch (const std::exception& e) {
            cause = std::string("could not be loaded: ") + e.what();
        }
    }

    // Keep the player's file for a look later, under a name no earlier problem used.
    std::string line = file_.string() + " " + cause;
    struct stat st;
    if (::lstat(file_.c_str(), &st) == 0) {
        const std::string base = file_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
        int rc = EEXIST;
        std::string aside;
        for (int n = 0; n < 10000 && rc == EEXIST; ++n) {
            aside = n == 0 ? base : base + "-" + std::to_string(n);
            rc = rename_no_replace(file_, aside);
        }
        if (rc == 0) {
            sync_dir(dir_);
            line += "; kept aside as " + std::filesystem::path(aside).filename().string();
        } else {
            line += "; could not keep it aside: " + errno_text(rc);
        }
    }
    load_problem_ = line + "; starting with empty settings";
}

bool Settings::write_file(const Map& snapshot, std::string& error, std::string& cause) const {
    // Keys that are not valid UTF-8 cannot be JSON member names; they go hex-encoded.
    std::map<std::string, const Value*> plain, hex;
    for (const auto& [key, value] : snapshot) {
        if (valid_utf8(key))
            plain.emplace(key, &value);
        else
            hex.emplace(to_hex(key), &value);
    }
    std::string text = "{\n  \"format\": \"";
    text += kFormat;
    text += "\"";
    append_members(text, "values", plain);
    if (!hex.empty()) append_members(text, "hex_keys", hex);
    text += "\n}\n";

    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (ec) {
            cause = ec.message();
            error = "cannot create folder " + dir_.string() + ": " + cause;
            return false;
        }
    }
    // Write a whole new file beside the old one and rename it over: a crash leaves
    // either the old or the new file, never a torn one. The new file is made afresh under
    // a name of its own: whatever already lies there (a link left to trap us) is never
    // opened.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = file_.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + errno_text(errno);
        cause = errno_text(errno);
        return false;
    }
    auto failed = [&](const std::string& what, const std::filesystem::path& of) {
        cause = errno_text(errno);
        error = what + " " + of.string() + ": " + cause;
        return false;
    };
    bool ok = write_all(fd, text) || failed("cannot write", tmp);
    if (ok && ::fsync(fd) != 0) ok = failed("cannot sync", tmp);
    if (::close(fd) != 0 && ok) ok = failed("cannot close", tmp);
    if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) ok = failed("cannot replace", file_);
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (!sync_dir(dir_)) return failed("cannot sync folder", dir_);
    return true;
}

// The throttle: a save starts once there are unsaved changes, no batch holds them back
// (unless someone waits in flush()), and the last attempt is far enough behind.
bool Settings::save_due_locked(std::chrono::steady_clock::time_point& wait_until, bool& wait_forever) {
    wait_forever = false;
    const bool dirty = change_seq_ != clean_seq_;
    if (stopping_) return dirty;
    if (!dirty) {
        save_now_ = false;  // nothing new to write
        wait_forever = true;
        return false;
    }
    if (batch_depth_ > 0 && flush_waiters_ == 0) {
        wait_forever = true;
        return false;
    }
    if (!save_now_ && flush_waiters_ == 0 && last_attempt_ != std::chrono::steady_clock::time_point::min()) {
        const auto due = last_attempt_ + (last_failed_ ? retry_delay_ : std::chrono::steady_clock::duration(kMinInterval));
        if (std::chrono::steady_clock::now() < due) {
            wait_until = due;
            return false;
        }
    }
    return true;
}

bool Settings::attempt_locked(std::unique_lock<std::mutex>& lock) {
    // Copy under the lock, serialise and write outside it.
    const auto seq = change_seq_;
    ++attempts_started_;
    save_now_ = false;
    saver_told_ = false;
    bool ok;
    std::string error, cause;
    // Saves start at least kMinInterval apart, counted from the start of the last one, so
    // a change waits at most that long plus the save under way.
    const auto started = std::chrono::steady_clock::now();
    {
        Map snapshot = values_;
        lock.unlock();
        ok = write_file(snapshot, error, cause);
    }
    lock.lock();
    last_attempt_ = started;
    ++attempts_done_;
    if (ok) {
        clean_seq_ = seq;
        ++save_count_;
        save_failure_.clear();
        retry_delay_ = kFirstRetry;
    } else {
        if (!last_failed_)
            save_problem_ = "could not save " + file_.string() + " (" + error +
                            "); keeping the values in memory and trying again";
        else
            retry_delay_ = std::min<std::chrono::steady_clock::duration>(retry_delay_ * 2, kLongestRetry);
        save_failure_ = cause.empty() ? error : cause;
    }
    last_failed_ = !ok;
    saved_cv_.notify_all();
    return ok;
}

void Settings::saver_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_ && change_seq_ == clean_seq_) return;
        std::chrono::steady_clock::time_point until;
        bool forever = false;
        if (!save_due_locked(until, forever)) {
            if (forever) saver_cv_.wait(lock);
            else saver_cv_.wait_until(lock, until);
            continue;
        }
        const bool ok = attempt_locked(lock);
        if (stopping_ && !ok) return;  // one last try only; the values die with the game
    }
}

void Settings::poll() {
    if constexpr (kSaverThread) return;
    std::unique_lock lock(mutex_);
    std::chrono::steady_clock::time_point until;
    bool forever = false;
    if (save_due_locked(until, forever)) attempt_locked(lock);
}

}  // namespace velmora

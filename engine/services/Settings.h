#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {

// The player's stored settings (volumes, controls, unlocked routes, the name typed on the
// title screen), kept in memory and saved as <dir>/settings.json by a background thread.
// Setters and getters belong to the game's main thread; they never touch the disk, so the
// options menu can move a slider every frame. File format and policies: docs/settings.md.
class Settings {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using ChangeObserver =
        std::function<void(const std::string& key, const char* type, const std::string& text)>;

    // Reads <dir>/settings.json if present. A bad file is kept aside and reported through
    // take_load_problem(); the store then starts empty. Never throws for a bad file.
    explicit Settings(std::filesystem::path dir);
    // Final durable save of any unsaved change, then joins the saver thread.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // A missing key, or one holding another type, reads as the type's empty value.
    std::int32_t get_int(const std::string& key) const;
    float get_float(const std::string& key) const;
    std::string get_string(const std::string& key) const;
    bool has(const std::string& key) const;
    // Every key with its value, sorted by key (tests, the debug overlay).
    std::vector<std::pair<std::string, Value>> snapshot() const;

    // A key holds one type at a time; setting another type replaces the value.
    void set_int(const std::string& key, std::int32_t v);
    void set_float(const std::string& key, float v);
    void set_string(const std::string& key, const std::string& v);

    // Ask the saver for a save now instead of at the next throttle slot (scene loads).
    void save_soon();
    // Blocks until every write so far is durably on disk, or a save of them has failed
    // (take_save_problem() then says why). Used at quit.
    void flush();

    // Called on the setting thread when a set changes a value: (key, "int"|"float"|"string",
    // text), ints in decimal, floats in shortest round-trip form, strings raw.
    void set_change_observer(ChangeObserver f);

    // One line about a problem met while reading the file, returned once; empty if none.
    std::string take_load_problem();
    // One line about a failed save (file and cause), returned once per run of failures;
    // empty if none. A failed save keeps the values in memory and is retried with back-off.
    std::string take_save_problem();
    // The cause of the latest save's failure ("No space left on device"), or empty when
    // the latest save went well: what the window shows the player while it lasts.
    std::string save_failure() const;
    // Every change so far is on disk.
    bool all_saved() const;

    // Where there are no threads (a browser without shared memory) saves run on the
    // game's thread: the engine calls this once a frame, and it writes when a save is due
    // by the same rules the saver thread follows. Elsewhere it does nothing.
    void poll();
    // True where saves run on a thread of their own.
    static constexpr bool kSaverThread =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    // Saves written so far; lets tests and the debug overlay watch the throttle.
    std::uint64_t save_count() const;
    const std::filesystem::path& file_path() const { return file_; }

    // $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
    static std::filesystem::path default_dir();

    // Holds back background saves while alive, so a group of related sets (the options
    // menu's "apply") reaches the file together or not at all. flush() still saves.
    class Batch {
    public:
        explicit Batch(Settings& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& settings_;
    };

private:
    using Map = std::unordered_map<std::string, Value>;

    // The last few keys set or read, checked before hashing: a slider hits the same two
    // keys every frame. Map nodes are never erased, so the pointers stay valid.
    struct RecentKey {
        const std::string* key = nullptr;
        Value* value = nullptr;
    };
    Value* find_locked(const std::string& key) const;

    template <class T>
    void store(const std::string& key, const T& v, const char* type);
    void load();
    void saver_loop();
    // Whether a save should start now; else how long to wait (nullopt: until woken).
    bool save_due_locked(std::chrono::steady_clock::time_point& wait_until, bool& wait_forever);
    // One save attempt of the current values; the lock is released while writing.
    bool attempt_locked(std::unique_lock<std::mutex>& lock);
    // Writes the whole snapshot durably; on failure returns false and fills `error`.
    // `cause` is the short reason (the system's words).
    bool write_file(const Map& snapshot, std::string& error, std::string& cause) const;

    const std::filesystem::path dir_;
    const std::filesystem::path file_;

    mutable std::mutex mutex_;
    Map values_;
    mutable RecentKey recent_[4];
    mutable unsigned recent_next_ = 0;
    ChangeObserver observer_;  // main thread only
    std::condition_variable saver_cv_;
    std::condition_variable saved_cv_;
    std::uint64_t change_seq_ = 0;     // bumped by every change
    std::uint64_t clean_seq_ = 0;      // change_seq_ covered by the last good save
    std::uint64_t attempts_started_ = 0;
    std::uint64_t attempts_done_ = 0;
    std::uint64_t save_count_ = 0;
    bool saver_told_ = false;  // saver already woken for the current unsaved changes
    bool save_now_ = false;
    bool stopping_ = false;
    bool last_failed_ = false;
    int batch_depth_ = 0;
    int flush_waiters_ = 0;
    std::chrono::steady_clock::time_point last_attempt_ = std::chrono::steady_clock::time_point::min();
    std::chrono::steady_clock::duration retry_delay_;  // after a failed save; doubles while they fail
    std::string load_problem_;
    std::string save_problem_;
    std::string save_failure_;
    std::thread saver_;
};

}  // namespace velmora

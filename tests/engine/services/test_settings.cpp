/*
 * Exercises the settings store through its public calls and through the settings.json it leaves in
 * a folder. Many tests write with one Settings object, destroy or flush it, then open a second one
 * on the same folder, so the values checked have gone through the disk and not just memory. Others
 * plant broken files, folders, a FIFO or links first and read the load or save problem the store
 * reports. The FIFO and crash checks run a store in a forked child, so that a hang or a kill can't
 * take the test process with it.
 */
#include "engine/services/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using velmora::Settings;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // mkdtemp writes the final name over the XXXXXX in the string's own buffer, so the template
    // must be writable and path_ may be taken only after the call.
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "velmora-settings-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing. remove_all deletes a symlink
        // itself and not its target. Tests declare the folder before the store, so the store is
        // destroyed first and can still save into it.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that can't be opened gives an empty string, just like an empty file, so callers that care
// must check that it exists.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// rfind with position 0 tries only the start of the name, which makes it a prefix test. The
// directory order is unspecified, so callers may count or search the result but not rely on its
// order.
std::vector<fs::path> files_starting_with(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// Floats are compared by bit pattern because == can't show exactness: a NaN differs from itself,
// while 0.0f and -0.0f count as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Polls `done` for up to two seconds.
template <class F>
bool eventually(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last try after the deadline, for a condition that came true during the final sleep.
    return done();
}

}  // namespace

// A read never converts: "lock1" holding the string "yes" reads as int 0, the same as a key never
// set. Only has() tells the two apart, since it asks for the key whatever its type.
TEST(Settings, UnsetKeysAndKeysOfAnotherTypeReadAsEmpty) {
    TempDir dir;
    Settings s(dir.path());
    EXPECT_EQ(s.get_int("lock1"), 0);
    EXPECT_EQ(bits(s.get_float("Music")), bits(0.0f));
    EXPECT_EQ(s.get_string("PlayerName"), "");
    EXPECT_FALSE(s.has("lock1"));

    s.set_string("lock1", "yes");
    s.set_int("Music", 7);
    EXPECT_TRUE(s.has("lock1"));
    EXPECT_EQ(s.get_int("lock1"), 0);
    EXPECT_EQ(bits(s.get_float("lock1")), bits(0.0f));
    EXPECT_EQ(s.get_string("Music"), "");
    // Neither a folder without settings.json nor a read with the wrong type counts as a load
    // problem.
    EXPECT_EQ(s.take_load_problem(), "");
}

TEST(Settings, ValuesRoundTripExactlyThroughTheFile) {
    // Strings that plain JSON text can't carry unchanged stand next to ones that it can. The
    // length 10 keeps the bytes after the NUL, where a plain literal would stop at "nul". The last
    // string has its only bad byte after 100000 good ones, so a check of just the beginning would
    // miss it.
    const std::vector<std::string> strings = {
        "",
        "Ana",
        std::string("\xff\xfe", 2),
        "\xc3",                       // cut-off two-byte sequence
        "caf\xc3\xa9 \xe2\x82\xac",   // valid UTF-8 stays plain text
        "\xed\xa0\x80",               // encoded surrogate: not valid UTF-8
        "\xc0\xaf",                   // overlong slash
        "\"quoted\" \\back\\slash/",
        "line\nbreak\r\n\ttab",
        "\x01\x1f\x7f",
        std::string("nul\0inside", 10),
        std::string(100000, 'x') + "\xff",
    };
    // The limits would expose a detour through float: 2147483647 would come back as 2147483648.
    const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min()};
    // The edges of the format: signed zeros, subnormals, infinities, and two NaNs that differ in
    // sign and payload and must keep both.
    std::vector<float> floats = {0.3f, 0.0f, -0.0f, 1.0f, 16777216.0f, 1e20f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), -1.17549421e-38f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::bit_cast<float>(0x7fc00000u), std::bit_cast<float>(0xffc00001u)};
    // The fixed seed gives the same 20000 patterns on each run. Every 32-bit draw is taken as a
    // float as it stands, so about 1 in 256, some 78 of them, has the all-ones exponent of an
    // infinity or NaN.
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) floats.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));

    TempDir dir;
    {
        // There is no flush here: the end of the block destroys the store, and that alone must
        // write everything before the next store opens.
        Settings s(dir.path());
        for (std::size_t i = 0; i < strings.size(); ++i) s.set_string("s" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) s.set_int("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) s.set_float("f" + std::to_string(i), floats[i]);
        s.set_int(std::string("key\xff", 4), 42);  // even a key that is not UTF-8
    }
    Settings s(dir.path());
    EXPECT_EQ(s.take_load_problem(), "");
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(s.get_string("s" + std::to_string(i)), strings[i]) << "string #" << i;
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.get_int("i" + std::to_string(i)), ints[i]);
    // ASSERT stops at the first wrong float, where EXPECT could print thousands of failures.
    for (std::size_t i = 0; i < floats.size(); ++i)
        ASSERT_EQ(bits(s.get_float("f" + std::to_string(i))), bits(floats[i])) << "float #" << i;
    EXPECT_EQ(s.get_int(std::string("key\xff", 4)), 42);
}

TEST(Settings, FileIsPlainJsonInTheDocumentedLayout) {
    TempDir dir;
    {
        Settings s(dir.path());
        s.set_int("lock1", 1);
        s.set_float("Music", 0.3f);
        s.set_string("PlayerName", "Ana");
        s.set_string("Raw", std::string("\xff\xfe", 2));
    }
    const std::string text = read_bytes(dir.path() / "settings.json");
    // Comparing the whole text pins the layout byte for byte. Keys come in byte order and not in
    // the order set, so "lock1" goes last because capitals sort before small letters. 0.3f is
    // written as the short 0.3, and the bytes ff fe, which are not UTF-8, become the hex text
    // "fffe".
    EXPECT_EQ(text,
              "{\n"
              "  \"format\": \"velmora-settings/1\",\n"
              "  \"values\": {\n"
              "    \"Music\": {\"float\": 0.3},\n"
              "    \"PlayerName\": {\"string\": \"Ana\"},\n"
              "    \"Raw\": {\"string\": {\"hex\": \"fffe\"}},\n"
              "    \"lock1\": {\"int\": 1}\n"
              "  }\n"
              "}\n");
}

// A key holds one value of one type. The old int must be gone from memory and after a reload, and
// the closing brace right after "cockpit" in the expected text shows that no second type shares
// the entry.
TEST(Settings, SettingAnotherTypeReplacesTheValue) {
    TempDir dir;
    {
        Settings s(dir.path());
        s.set_int("Camera", 2);
        s.set_string("Camera", "cockpit");
        EXPECT_EQ(s.get_int("Camera"), 0);
        EXPECT_EQ(s.get_string("Camera"), "cockpit");
    }
    Settings s(dir.path());
    EXPECT_EQ(s.get_int("Camera"), 0);
    EXPECT_EQ(s.get_string("Camera"), "cockpit");
    const std::string text = read_bytes(dir.path() / "settings.json");
    EXPECT_NE(text.find("\"Camera\": {\"string\": \"cockpit\"}"), std::string::npos) << text;
}

// The second store sets only PlayerName, yet its save replaces the whole file, so it must also
// write back the two keys it had merely loaded.
TEST(Settings, SavingKeepsKeysNotTouchedThisRun) {
    TempDir dir;
    {
        Settings s(dir.path());
        s.set_int("lock1", 1);
        s.set_float("Music", 0.5f);
    }
    {
        Settings s(dir.path());
        s.set_string("PlayerName", "Ana");
        s.flush();
    }
    Settings s(dir.path());
    EXPECT_EQ(s.get_int("lock1"), 1);
    EXPECT_EQ(s.get_float("Music"), 0.5f);
    EXPECT_EQ(s.get_string("PlayerName"), "Ana");
}

TEST(Settings, ObserverHearsOnlyChanges) {
    TempDir dir;
    Settings s(dir.path());
    std::vector<std::string> calls;
    // Each call is flattened to "key type text", so one vector comparison catches a missing, extra
    // or reordered call.
    s.set_change_observer([&](const std::string& key, const char* type, const std::string& text) {
        calls.push_back(key + " " + type + " " + text);
    });
    const float nan = std::bit_cast<float>(0x7fc00000u);
    s.set_int("a", 1);
    s.set_int("a", 1);
    s.set_int("a", -42);
    s.set_float("a", -42.0f);  // same number, other type: a change
    s.set_float("f", 0.3f);
    s.set_float("f", 0.3f);
    s.set_float("f", 1e20f);
    s.set_float("f", -0.0f);
    s.set_float("f", 0.0f);  // other sign bit is another value
    // NaN set twice is reported once, which needs a comparison by bits: with == the second NaN
    // would look like a change.
    s.set_float("n", nan);
    s.set_float("n", nan);
    // The observer gets the raw bytes, not the hex form used in the file.
    s.set_string("s", "x\xff\n");
    s.set_string("s", "x\xff\n");
    // An unset key already reads as "", but setting it to "" creates the key and so counts as a
    // change.
    s.set_string("e", "");
    // Fourteen sets give ten calls; the four exact repeats stay silent.
    const std::vector<std::string> want = {
        "a int 1",   "a int -42",    "a float -42", "f float 0.3", "f float 1e+20",
        "f float -0", "f float 0",   "n float nan", "s string x\xff\n", "e string ",
    };
    EXPECT_EQ(calls, want);
}

TEST(Settings, CorruptFileIsKeptAsideReportedOnceAndReplacedByTheNextSave) {
    struct Case {
        const char* name;
        std::string content;
        const char* cause;  // expected in the report
    };
    // The head ends after a complete, valid entry "a". A loader that stored entries while reading
    // would already hold "a" when it met the bad one, so has("a") being false below shows that
    // loading is all or nothing.
    const std::string head = R"({"format":"velmora-settings/1","values":{"a":{"int":1},)";
    // Broken syntax is reported by byte position, and a bad entry by its path, such as values/b.
    // Cutting 5 characters off the head ends the text inside the key "int, with its closing quote
    // gone. 2147483648 is one more than an int32 holds, and g is no hex digit.
    const std::vector<Case> cases = {
        {"truncated", head.substr(0, head.size() - 5), "at byte"},
        {"empty", "", "at byte 1"},
        {"binary", std::string("\0\x01\x02", 3), "at byte"},
        {"invalid UTF-8 inside JSON", head + "\"b\":{\"string\":\"\xff\"}}}", "at byte"},
        {"not an object", "[1,2]", "not an object"},
        {"wrong format tag", R"({"format":"velmora-settings/9","values":{"a":{"int":1}}})", "format tag"},
        {"values missing", R"({"format":"velmora-settings/1"})", "\"values\""},
        {"int out of range", head + R"("b":{"int":2147483648}}})", "values/b"},
        {"int as text", head + R"("b":{"int":"3"}}})", "values/b"},
        {"two types", head + R"("b":{"int":1,"float":2.0}}})", "values/b"},
        {"unknown type", head + R"("b":{"bool":true}}})", "values/b"},
        {"float as object", head + R"("b":{"float":{}}}})", "values/b"},
        {"bad float text", head + R"("b":{"float":"nan:00000000"}}})", "values/b"},
        {"bad hex", head + R"("b":{"string":{"hex":"4g"}}}})", "values/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.json";
        write_bytes(file, c.content);
        {
            Settings s(dir.path());
            const std::string problem = s.take_load_problem();
            EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.cause), std::string::npos) << problem;
            EXPECT_NE(problem.find("kept aside as settings.json.corrupt-"), std::string::npos) << problem;
            // Taking the report clears it, so a caller can show it once without keeping track.
            EXPECT_EQ(s.take_load_problem(), "");
            EXPECT_FALSE(s.has("a"));  // nothing half-loaded

            const auto aside = files_starting_with(dir.path(), "settings.json.corrupt-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_NE(problem.find(aside[0].filename().string()), std::string::npos);
            EXPECT_FALSE(fs::exists(file));
            // The kept file must hold the original bytes, since it is the player's only copy of
            // the old settings.
            EXPECT_EQ(read_bytes(aside[0]), c.content);

            s.set_int("fresh", 7);
            s.flush();
        }
        // The second start finds the newly saved file, so it must report nothing, and must neither
        // add another kept file nor touch the first.
        Settings again(dir.path());
        EXPECT_EQ(again.take_load_problem(), "");
        EXPECT_EQ(again.get_int("fresh"), 7);
        const auto aside = files_starting_with(dir.path(), "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_bytes(aside[0]), c.content);
    }
}

TEST(Settings, KeptAsideFilesNeverOverwriteEarlierOnes) {
    TempDir dir;
    // Take the names the next few seconds would use, so the store must pick a suffix.
    const auto now = std::time(nullptr);
    // Kept files are named after the time in seconds. Taking five seconds' worth of names makes
    // the store meet a used one even if the test runs slowly.
    for (auto t = now; t < now + 5; ++t)
        write_bytes(dir.path() / ("settings.json.corrupt-" + std::to_string(t)), "earlier " + std::to_string(t));
    // Both rounds may fall within the same second, so the second must also step past the name the
    // first one chose.
    for (int round = 0; round < 2; ++round) {
        write_bytes(dir.path() / "settings.json", "broken " + std::to_string(round));
        Settings s(dir.path());
        EXPECT_NE(s.take_load_problem(), "");
    }
    for (auto t = now; t < now + 5; ++t)
        EXPECT_EQ(read_bytes(dir.path() / ("settings.json.corrupt-" + std::to_string(t))), "earlier " + std::to_string(t));
    // The suffix the store picks isn't known here, so the kept files are recognised by content. A
    // count of exactly 1 shows that round 1 did not replace the file of round 0.
    std::vector<std::string> kept;
    for (const auto& p : files_starting_with(dir.path(), "settings.json.corrupt-")) kept.push_back(read_bytes(p));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "broken 0"), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "broken 1"), 1);
}

// A folder can't be read as settings, and left in place it would keep a regular file from taking
// its name. Once it is moved aside, the save at the end of the block can succeed.
TEST(Settings, UnreadableFileIsKeptAsideToo) {
    TempDir dir;
    fs::create_directory(dir.path() / "settings.json");
    {
        Settings s(dir.path());
        const std::string problem = s.take_load_problem();
        EXPECT_NE(problem.find("is not a settings file: it is a folder"), std::string::npos) << problem;
        EXPECT_NE(problem.find("kept aside"), std::string::npos) << problem;
        s.set_int("lock1", 1);
    }
    Settings s(dir.path());
    EXPECT_EQ(s.take_load_problem(), "");
    EXPECT_EQ(s.get_int("lock1"), 1);
}

// A FIFO (or a device) where the file should be is never opened blocking: it is set aside
// like a corrupt file and the game starts at once. Checked in a child, so a hang fails.
TEST(Settings, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
    TempDir dir;
    // A plain blocking open of a FIFO for reading waits until someone opens it for writing, and
    // nobody does here.
    ASSERT_EQ(::mkfifo((dir.path() / "settings.json").c_str(), 0600), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // If the store hangs, SIGALRM ends the child after ten seconds, waitpid returns and WIFEXITED
    // is false. The verdict travels as the exit code, since a failed EXPECT in the child would not
    // count in the parent. _exit runs no destructors, so the child leaves the shared folder alone,
    // but it also has to flush by hand first.
    if (pid == 0) {
        ::alarm(10);
        Settings s(dir.path());
        const std::string problem = s.take_load_problem();
        s.set_int("lock1", 1);
        s.flush();
        const bool ok = problem.find("is not a settings file: it is a FIFO") != std::string::npos &&
                        problem.find("kept aside") != std::string::npos && problem.rfind("settings:", 0) != 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the store hung or crashed on a FIFO (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the problem line was wrong";
    Settings s(dir.path());
    EXPECT_EQ(s.take_load_problem(), "");
    EXPECT_EQ(s.get_int("lock1"), 1);
    EXPECT_EQ(files_starting_with(dir.path(), "settings.json.corrupt-").size(), 1u);
}

// Temporary files are made afresh: a link left under any name the store might use (the
// old fixed name, or the next few of its own) is never followed, and what it points at,
// outside the data folder, stays as it was.
TEST(Settings, LeftOverTemporaryLinksAreNeverFollowed) {
    TempDir dir, outside;
    const fs::path victim = outside.path() / "victim.txt";
    write_bytes(victim, "precious");
    fs::create_symlink(victim, dir.path() / "settings.json.tmp");
    {
        Settings s(dir.path());
        for (int n = 0; n < 8; ++n)
            fs::create_symlink(victim, dir.path() / ("settings.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
        s.set_int("lock1", 1);
        s.flush();
        // Meeting a planted name must not make the save fail.
        EXPECT_EQ(s.take_save_problem(), "");
    }
    EXPECT_EQ(read_bytes(victim), "precious");

    // Left-overs of a game that is gone (and the old fixed name) are cleared at start;
    // those of a store still running (here, this process) are not.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    // The pid must belong to no process, and until it is reaped an ended child still occupies its
    // pid.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // create_symlink throws if the name exists, so this line also shows that the link planted
    // under the fixed name before the first store is gone.
    fs::create_symlink(victim, dir.path() / "settings.json.tmp");
    fs::create_symlink(victim, dir.path() / ("settings.json.tmp-" + std::to_string(gone) + "-0"));
    Settings s(dir.path());
    EXPECT_EQ(s.get_int("lock1"), 1);
    // The prefix matches the fixed name as well as the numbered ones. Of the ten links that could
    // be there, the fixed one and the one with the ended child's pid must be cleared, which leaves
    // 8.
    EXPECT_EQ(files_starting_with(dir.path(), "settings.json.tmp").size(), 8u) << "only this process's planted names stay";
    EXPECT_EQ(read_bytes(victim), "precious");
}

TEST(Settings, FailedSaveIsReportedKeepsValuesAndRecovers) {
    TempDir dir;
    // A regular file in the middle of the path makes creating the folder fail with ENOTDIR, even
    // for root, whom permission bits would not stop. Removing the file later lifts the obstacle.
    const fs::path blocker = dir.path() / "blocker";
    write_bytes(blocker, "a file where the data folder should go");
    const fs::path data = blocker / "velmora";
    {
        Settings s(data);
        s.take_load_problem();
        s.set_int("lock1", 1);
        s.flush();  // must return although the save fails
        const std::string problem = s.take_save_problem();
        EXPECT_NE(problem.find("could not save"), std::string::npos) << problem;
        EXPECT_NE(problem.find(data.string()), std::string::npos) << problem;
        // Taking the problem clears only the report; save_failure() keeps the system's error text
        // until a save succeeds.
        EXPECT_EQ(s.save_failure(), "Not a directory");
        EXPECT_FALSE(s.all_saved());
        EXPECT_EQ(s.take_save_problem(), "");
        EXPECT_EQ(s.get_int("lock1"), 1);
        s.set_int("lock2", 2);
        s.flush();

        fs::remove(blocker);
        s.flush();  // retried at once, and now the folder can be made
        // Once a save has succeeded, no report may be left over from the second failed flush.
        EXPECT_EQ(s.take_save_problem(), "");
        EXPECT_EQ(s.save_failure(), "");
        EXPECT_TRUE(s.all_saved());
    }
    Settings s(data);
    EXPECT_EQ(s.take_load_problem(), "");
    EXPECT_EQ(s.get_int("lock1"), 1);
    EXPECT_EQ(s.get_int("lock2"), 2);
}

// Neither "a" nor "b" exists yet, so the first real save has to create both levels.
TEST(Settings, FlushIsDurableAndCreatesTheFolder) {
    TempDir dir;
    const fs::path data = dir.path() / "a" / "b";
    Settings s(data);
    s.flush();  // nothing written yet: no file needed
    EXPECT_FALSE(fs::exists(data / "settings.json"));

    s.set_string("PlayerName", "Ana");
    s.set_float("Music", 0.25f);
    s.flush();
    // The first store has not been destroyed, so the reader can only see what flush() itself put
    // on disk.
    Settings reader(data);  // while the first store is still alive
    EXPECT_EQ(reader.get_string("PlayerName"), "Ana");
    EXPECT_EQ(reader.get_float("Music"), 0.25f);
    EXPECT_FALSE(fs::exists(data / "settings.json.tmp"));
}

TEST(Settings, SlidingValuesAreThrottledButReachTheDisk) {
    TempDir dir;
    Settings s(dir.path());
    const auto start = std::chrono::steady_clock::now();
    float v = 0.0f;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200)) {
        v += 0.001f;
        s.set_float("Music", v);
        s.set_float("Sfx", 1.0f - v);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The count is read before the time, so the elapsed time covers at least the span in which the
    // counted saves were made.
    const auto saves = s.save_count();
    const auto elapsed_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // About a thousand frames of changes, yet no more than one save per 250 ms.
    EXPECT_GE(saves, 1u);
    // After 1200 ms the limit is 1200 / 250 + 1 = 5 saves; the extra one is for the first save,
    // which has no earlier one to wait for.
    EXPECT_LE(saves, static_cast<std::uint64_t>(elapsed_ms / 250 + 1)) << elapsed_ms << " ms";

    // The last values reach the disk without a flush.
    EXPECT_TRUE(eventually([&] {
        // Both values must come from the last pass of the loop. Exact comparison works because
        // 1.0f - v is the same float expression that was stored.
        Settings reader(dir.path());
        return reader.get_float("Music") == v && reader.get_float("Sfx") == 1.0f - v;
    }));
}

TEST(Settings, SaveSoonSavesWithoutAFlush) {
    TempDir dir;
    Settings s(dir.path());
    s.set_int("lock1", 1);
    s.flush();
    s.set_int("lock2", 1);  // inside the 250 ms after the last save
    s.save_soon();
    // The first store stays alive while polling; its destructor would save too and hide a
    // save_soon() that did nothing.
    EXPECT_TRUE(eventually([&] { return Settings(dir.path()).get_int("lock2") == 1; }));
}

TEST(Settings, DefaultDirFollowsXdgDataHome) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The values are copied because setenv may invalidate the pointers getenv returned. nullopt
    // stands for a variable that was not set, which differs from an empty one.
    const std::optional<std::string> xdg = old_xdg ? std::optional<std::string>(old_xdg) : std::nullopt;
    const std::optional<std::string> home = old_home ? std::optional<std::string>(old_home) : std::nullopt;

    ::setenv("HOME", "/home/driver", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Settings::default_dir(), fs::path("/data/xdg/velmora"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored, and the folder falls back to .local/share under HOME,
    // just as when the variable is unset.
    EXPECT_EQ(Settings::default_dir(), fs::path("/home/driver/.local/share/velmora"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::default_dir(), fs::path("/home/driver/.local/share/velmora"));

    // Later tests share this process, so a variable that was unset is unset again and not left
    // empty. The checks above are EXPECTs, so a failure still gets here.
    xdg ? ::setenv("XDG_DATA_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

namespace {

// Every key the crash child writes follows from one generation number.
void write_generation(Settings& s, std::int32_t gen) {
    // The batch keeps a save from falling between the four sets. It ends when this function
    // returns, before the caller flushes.
    Settings::Batch batch(s);
    s.set_int("gen", gen);
    s.set_float("half", static_cast<float>(gen) * 0.5f);
    s.set_string("name", "route-" + std::to_string(gen));
    // Length and letter both change with the generation, so a file mixed from two saves shows. For
    // gen 510 the pad is 510 % 509 = 1 character, and 510 % 26 = 16 makes it a "q".
    s.set_string("pad", std::string(static_cast<std::size_t>(gen % 509), static_cast<char>('a' + gen % 26)));
}

::testing::AssertionResult holds_one_generation(Settings& s) {
    // Without "gen" nothing has been saved yet, which is fine only if the other three keys are
    // missing too.
    if (!s.has("gen")) {
        if (s.has("half") || s.has("name") || s.has("pad"))
            return ::testing::AssertionFailure() << "keys without a generation";
        return ::testing::AssertionSuccess();
    }
    const std::int32_t gen = s.get_int("gen");
    if (s.get_float("half") != static_cast<float>(gen) * 0.5f ||
        s.get_string("name") != "route-" + std::to_string(gen) ||
        s.get_string("pad") !=
            std::string(static_cast<std::size_t>(gen % 509), static_cast<char>('a' + gen % 26)))
        return ::testing::AssertionFailure() << "keys of mixed generations around gen " << gen;
    return ::testing::AssertionSuccess();
}

}  // namespace

// A child process saves new generations as fast as it can and is killed at random moments;
// the file left behind must always be one whole generation, at least the last one flushed.
TEST(SettingsCrash, KillAtAnyMomentLeavesTheOldOrTheNewFile) {
    TempDir dir;
    // The seed is new on each run and printed with a failure. It repeats the delays, though not
    // the exact moment at which a kill hits.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int max_delay_us = 3000;  // widened below if one save takes longer on this build
    std::int32_t flushed = 0;  // highest generation the child reported durable

    // All rounds use the same folder, so each child goes on from the file the previous kill left
    // behind.
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            try {
                Settings s(dir.path());
                std::int32_t gen = s.get_int("gen");
                if (::write(fds[1], &gen, sizeof gen) != sizeof gen) ::_exit(3);  // loaded: ready
                for (;;) {
                    // The number goes into the pipe only after flush() returns, so each generation
                    // the parent reads after the first message was already on disk.
                    write_generation(s, ++gen);
                    s.flush();
                    if (::write(fds[1], &gen, sizeof gen) != sizeof gen) ::_exit(3);
                }
            } catch (...) {
            }
            ::_exit(2);
        }
        ::close(fds[1]);
        // Wait until the child has loaded, however slow fork is here, then kill it mid-work.
        std::int32_t gen = 0;
        // The parent has closed its copy of the write end, so a child that dies before loading
        // makes this read return 0 and fail, and the draining loop below ends instead of blocking.
        ASSERT_EQ(::read(fds[0], &gen, sizeof gen), static_cast<ssize_t>(sizeof gen));
        if (round == 0) {
            // Let the first child finish one save, and size the kill window to a few saves.
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ(::read(fds[0], &gen, sizeof gen), static_cast<ssize_t>(sizeof gen));
            flushed = gen;
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
            // If the first save took 2000 us, the window grows to 6000 us; at 500 us it stays at
            // 3000.
            max_delay_us = std::max<int>(max_delay_us, static_cast<int>(3 * took.count()));
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, max_delay_us)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that left through _exit(2) or _exit(3) had an error of its own, so only death by
        // SIGKILL counts.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
        while (::read(fds[0], &gen, sizeof gen) == sizeof gen) flushed = std::max(flushed, gen);
        ::close(fds[0]);

        Settings s(dir.path());
        ASSERT_EQ(s.take_load_problem(), "") << "round " << round;
        if (flushed > 0) {
            ASSERT_TRUE(s.has("gen")) << "round " << round;
        }
        // The file may be ahead of the reports: a child killed between saving 42 and writing it to
        // the pipe leaves 42 with 41 reported. Finding 40 would mean that a flushed save was lost.
        ASSERT_GE(s.get_int("gen"), flushed) << "round " << round;
        ASSERT_TRUE(holds_one_generation(s)) << "round " << round;
    }
    EXPECT_GT(flushed, 0) << "the child never got a save done";
    // A half-written file would have been set aside as corrupt by the next store to open it.
    EXPECT_TRUE(files_starting_with(dir.path(), "settings.json.corrupt").empty());
}

// The headless runner as other tools use it: options, exit codes and the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// What one run left behind: its exit code, or -1 if it did not exit normally, and its stdout and
// stderr in one string.
struct Result {
    int status;
    std::string out;
};

// Runs the simulator through the shell and waits for it to end. The arguments are pasted in as
// shell text, so quotes in them count: --trace '' passes an empty value. They follow the default
// --content, and the cases below that give a --content of their own rely on the later one winning.
Result sim(const std::string& args) {
    std::string cmd = std::string(VELMORA_SIM_PATH) + " --content " VELMORA_SOURCE_DIR "/content " + args + " 2>&1";
    Result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose gives a wait status, not an exit code, so it has to be unpacked: an exit with 2
    // arrives as 512 on Linux. A run killed by a signal becomes -1, which matches none of the
    // codes the tests expect.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string temp_file(const std::string& name, const std::string& text) {
    auto p = std::filesystem::temp_directory_path() / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path reaches the simulator.
    std::ofstream(p) << text;
    return p.string();
}

// A content folder whose index holds `index`.
std::string hostile_content(const std::string& index) {
    static int n = 0;
    // The process id keeps parallel test runs apart, and the counter keeps the folders of one run
    // apart.
    auto dir = std::filesystem::temp_directory_path() / ("velmora-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "index.json") << index;
    return dir.string();
}

TEST(Runner, ScriptedDemoGivesTheExpectedTrace) {
    auto data = std::filesystem::temp_directory_path() / "velmora-runner-data";
    auto r = sim("--scene Start --until 4 --data-dir " + data.string() + " --script " +
                 temp_file("velmora-demo.txt", "1 press UI/offerbtn\n3 press UI/closebtn\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    // The whole output is compared, stderr included, so an extra warning or a changed order fails
    // the test. Both presses yield lines stamped with their own time, and the last second up to 4
    // must stay silent.
    EXPECT_EQ(r.out,
              "0.000 scene Start\n"
              "1.000 on UI/offerpanel\n"
              "1.000 log ok\n"
              "1.000 ad show-banner 1\n"
              "1.000 off UI/offerbtn\n"
              "1.000 on UI/closebtn\n"
              "3.000 off UI/offerpanel\n"
              "3.000 ad hide-banner 1\n"
              "3.000 off UI/closebtn\n"
              "3.000 on UI/offerbtn\n"
              "3.000 ad interstitial\n");
}

TEST(Runner, BadArgumentsAndContentExitWithTwoAndNameThePlace) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--until soon", "--until takes seconds"},
        {"--frobnicate 1", "unknown option --frobnicate"},
        {"--scene NoSuchScene", "NoSuchScene.json: (file): cannot be read"},
        {"--script " + temp_file("velmora-bad.txt", "1 press A\n2 fly B\n"), "velmora-bad.txt: line 2: unknown command \"fly\""},
        {"--script " + temp_file("velmora-bad2.txt", "soon press A\n"), "line 1: expected a time in seconds"},
        // Times and numbers that never fall due or mean nothing.
        {"--script " + temp_file("velmora-nan.txt", "1 press A\nnan press A\n"), "line 2: expected a time in seconds, found \"nan\""},
        {"--script " + temp_file("velmora-inf.txt", "inf press A\n"), "line 1: expected a time in seconds, found \"inf\""},
        {"--script " + temp_file("velmora-nanaxis.txt", "1 axis Vertical nan\n"), "line 1: expected a finite number"},
        {"--script " + temp_file("velmora-infslide.txt", "1 slide A -inf\n"), "line 1: expected a finite number"},
        {"--step nan", "--step takes seconds"},
        {"--step 1e-300", "--step takes seconds"},
        {"--step inf", "--step takes seconds"},
        {"--until nan", "--until takes seconds"},
        {"--until inf", "--until takes seconds"},
        // A content index with a number past the range of a double.
        {"--content " + hostile_content(R"({"format": "velmora-content/1", "firstScene": "Start", "x": 1e999})"),
         "index.json: (file): not readable JSON"},
        {"--content " + hostile_content("[" + std::string(30000, '[') + std::string(30000, ']') + "]"),
         "index.json: (file): nested deeper than 256 levels"},
    };
    for (auto& c : cases) {
        auto r = sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        // Only a part of the output is matched, because the full messages can carry temporary
        // paths that differ between machines.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Runner, ACommandOnAMissingObjectIsReportedAndTheRunGoesOn) {
    auto r = sim("--scene Start --until 2 --trace - --script " +
                 temp_file("velmora-missing.txt", "0.5 press UI/nothing\n1 press UI/offerbtn\n"));
    // The bad command at 0.5 s still decides the exit code, although the press at 1 s works and
    // appears in the trace.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("velmora-missing.txt:1: no object at \"UI/nothing\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1.000 on UI/offerpanel"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Stored settings that cannot be read are told once, worded once; progress that cannot be
// saved is told with the file and the cause, and the run does not pass for a good one.
TEST(Runner, SettingsProblemsAreToldOnStderrAndAFailedSaveFailsTheRun) {
    const auto base = std::filesystem::temp_directory_path() / ("velmora-runner-settings-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the run starts from known
    // files.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "data");
    // The JSON stops where a value is due, so the parser fails at the end of the text.
    std::ofstream(base / "data" / "settings.json") << "{\"format\": ";
    auto r = sim("--scene Start --until 0.5 --trace '' --data-dir " + (base / "data").string());
    // Unreadable settings are reported but do not fail the run; only the failed save further down
    // does.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("error: settings: " + (base / "data" / "settings.json").string() + " is not valid JSON at byte"),
              std::string::npos) << r.out;
    // Guards against the prefix being added twice as the message is passed along.
    EXPECT_EQ(r.out.find("settings: settings:"), std::string::npos) << r.out;

    std::ofstream(base / "blocker") << "a file where the data folder should go";
    // A path that runs through a regular file cannot become a folder for any user, root included,
    // which makes this failure more dependable than one based on permissions.
    const auto blocked = base / "blocker" / "velmora";
    r = sim("--scene Mainmanue --until 2 --trace '' --data-dir " + blocked.string() + " --script " +
            temp_file("velmora-set.txt", "1 call Menu Mainmanue.btncontrol\n"));
    // A failed save gives 1, distinct from the 2 that bad arguments and bad script commands give.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("error: settings: could not save " + (blocked / "settings.json").string() +
                         " (cannot create folder " + blocked.string() + ": Not a directory)"),
              std::string::npos) << r.out;
    // The checks above are EXPECTs, which do not leave the test when they fail, so this clean-up
    // is still reached.
    std::filesystem::remove_all(base);
}

}  // namespace

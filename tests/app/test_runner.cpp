// The headless runner as other tools use it: options, exit codes and the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
    int status;
    std::string out;
};

Result sim(const std::string& args) {
    std::string cmd = std::string(VELMORA_SIM_PATH) + " --content " VELMORA_SOURCE_DIR "/content " + args + " 2>&1";
    Result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string temp_file(const std::string& name, const std::string& text) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p) << text;
    return p.string();
}

TEST(Runner, ScriptedDemoGivesTheExpectedTrace) {
    auto data = std::filesystem::temp_directory_path() / "velmora-runner-data";
    auto r = sim("--scene Start --until 4 --data-dir " + data.string() + " --script " +
                 temp_file("velmora-demo.txt", "1 press UI/offerbtn\n3 press UI/closebtn\n"));
    ASSERT_EQ(r.status, 0) << r.out;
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
    };
    for (auto& c : cases) {
        auto r = sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Runner, ACommandOnAMissingObjectIsReportedAndTheRunGoesOn) {
    auto r = sim("--scene Start --until 2 --trace - --script " +
                 temp_file("velmora-missing.txt", "0.5 press UI/nothing\n1 press UI/offerbtn\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("velmora-missing.txt:1: no object at \"UI/nothing\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1.000 on UI/offerpanel"), std::string::npos) << r.out;
}

}  // namespace

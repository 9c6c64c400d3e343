// The same script gives the same run whatever the frame step: presses, sequence steps
// and the ends of runs that fall on the same moment resolve the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Two rain notices 3 s apart (the second's start ties with the first's steps), seat
// belts pressed during the countdown, respawns of both routes (one at a moment off some
// steps' frame grid) with the bus settling after each, pause and resume, in every level.
const char* kScript =
    "10 call GameManager Gamemanager.rain\n"
    "13 call GameManager Gamemanager.rain\n"
    "14 call GameManager Gamemanager.snow\n"
    "17 call GameManager Gamemanager.night\n"
    "20 call GameManager Gamemanager.skip\n"
    "30 call GameManager Gamemanager.enginestrt\n"
    "30 call GameManager Gamemanager.seatbelt\n"
    "40 call GameManager Gamemanager.postions\n"
    "47.3 call GameManager Gamemanager.postions2\n"
    "55 call GameManager Gamemanager.postions2\n"
    "65 call GameManager Gamemanager.postions\n"
    "80 call GameManager Gamemanager.seatbelt\n"
    "82 call GameManager Gamemanager.seatbelt\n"
    "83 call GameManager Gamemanager.rain\n"
    "86 call GameManager Gamemanager.rain\n"
    "90 call GameManager Gamemanager.pause\n"
    "93 call GameManager Gamemanager.resume\n";

std::string run_sim(int level, const std::string& step, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-steps-" + std::to_string(level));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(VELMORA_SIM_PATH) + " --content " VELMORA_SOURCE_DIR "/content --scene Gameplay --level " +
                            std::to_string(level) + " --until 100 --step " + step + " --script " + script +
                            " --data-dir " + (dir / "data").string() + " --trace - 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

class FrameStep : public testing::TestWithParam<int> {};

TEST_P(FrameStep, DoesNotChangeTheTrace) {
    const int level = GetParam();
    const auto script = std::filesystem::temp_directory_path() / ("velmora-steps-" + std::to_string(level) + ".txt");
    std::ofstream(script) << kScript;
    const std::string reference = run_sim(level, "0.1", script.string());
    ASSERT_NE(reference.find("\n90.000 "), std::string::npos) << "the run reached the pause:\n" << reference;
    for (const char* step : {"0.125", "0.016666666666666666", "0.02"})
        EXPECT_EQ(run_sim(level, step, script.string()), reference) << "level " << level << ", step " << step;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FrameStep, testing::Range(0, 12));

}  // namespace

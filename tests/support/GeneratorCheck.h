#pragma once
// Runs one of our content generators with --check (the committed files are what it makes
// and valid): the test passes on exit 0, skips where python3 is missing, and fails
// otherwise with `fix`, the command that brings the files up to date.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace velmora::test {

inline void run_generator_check(const std::string& tool, const std::string& fix) {
    std::string path = VELMORA_SOURCE_DIR "/" + tool;
    char* argv[] = {const_cast<char*>("python3"), path.data(), const_cast<char*>("--check"), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) != 0) GTEST_SKIP() << "python3 not available";
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 127) GTEST_SKIP() << "python3 not available";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "run: " << fix;
}

}  // namespace velmora::test

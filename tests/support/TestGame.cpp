/*
 * Builds a whole engine for one test and drives it through a Runner, so simulated time moves only
 * when the test asks. The constructor settles the data folder, routes engine errors into a list
 * and registers the game classes before a scene can be loaded. A test then loads a scene, gives
 * commands, runs to a time and reads objects and trace.
 */
#include "support/TestGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

#include "app/GameClasses.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace velmora::test {

static std::filesystem::path fresh_dir() {
    static std::atomic<int> n{0};
    auto p = std::filesystem::temp_directory_path() /
             ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Process ids get reused, so a folder of this name may survive from an earlier run.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

TestGame::TestGame() : TestGame(Config{}) {}

TestGame::TestGame(Config cfg) : cfg_(std::move(cfg)) {
    data_dir_ = cfg_.data_dir;
    if (data_dir_.empty()) {
        data_dir_ = fresh_dir();
        own_data_dir_ = true;
    }
    Engine::Options o;
    o.content_dir = cfg_.content_dir;
    o.data_dir = data_dir_;
    o.memory_mb = cfg_.memory_mb;
    o.seed = cfg_.seed;
    o.ads = cfg_.ads;
    o.keep_trace = true;
    o.error_out = [this](const std::string& line) { errors_.push_back(line); };
    engine_ = std::make_unique<Engine>(o);
    register_game_classes(engine_->registry());
    runner_ = std::make_unique<Runner>(*engine_);
}

TestGame::~TestGame() {
    // The runner holds a reference to the engine, so it goes first. Both go while errors_ still
    // exists, since the engine's error callback appends to it.
    runner_.reset();
    engine_.reset();
    if (own_data_dir_) std::filesystem::remove_all(data_dir_);
    if (testing::Test::HasFailure())
        for (const auto& line : errors_) std::cerr << "(engine error) " << line << "\n";
}

int TestGame::errors_with(const std::string& text) const {
    int n = 0;
    // Each matching line adds one, however often the text occurs in it.
    for (const auto& line : errors_) n += line.find(text) != std::string::npos;
    return n;
}

void TestGame::load_text(const std::string& json) {
    auto scene = engine_->loader().load_text(json, "test scene");
    engine_->scenes().install(std::move(scene));
}

void TestGame::load_file(const std::filesystem::path& file) {
    engine_->scenes().install(engine_->loader().load_file(file, ""));
}

void TestGame::load_scene(const std::string& name) { engine_->scenes().load_now(name); }

Object* TestGame::find(const std::string& path) { return engine_->scenes().find(path); }

Object& TestGame::obj(const std::string& path) {
    Object* o = find(path);
    if (!o) {
        // A reference cannot report absence, so the failure is recorded and the throw then ends
        // the test body.
        ADD_FAILURE() << "no object at " << path;
        throw std::runtime_error("no object at " + path);
    }
    return *o;
}

void TestGame::script(const std::string& text) {
    // Times in the text are absolute; commands join those not yet run.
    auto s = RunnerScript::parse(text, "test script");
    runner_ = std::make_unique<Runner>(*engine_, std::move(s));
}

void TestGame::run_until(double t, double step) { runner_->run_until(t, step); }

void TestGame::do_(const std::string& command) {
    // The leading 0 only satisfies the script syntax; the command is executed directly, without
    // waiting for its time.
    auto s = RunnerScript::parse("0 " + command, "test command");
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_TRUE(runner_->execute(s.commands[0])) << command;
}

}  // namespace velmora::test

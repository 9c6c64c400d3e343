// Scene files: what loads, and every kind of refusal naming file, JSON pointer and cause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AudioClip.h"
#include "engine/components/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Text.h"
#include "support/TestGame.h"
#include "engine/scene/SceneManager.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Both arguments are pasted in as JSON text, so error pointers start at "/objects/0" for the first
// object and at "/assets" for the second argument.
std::string scene(const std::string& objects, const std::string& assets = "{}") {
    return R"({"format": "velmora-scene/1", "name": "T", "objects": )" + objects + R"(, "assets": )" + assets + "}";
}

TEST(Loader, LoadsObjectsComponentsReferencesAndAssets) {
    TestGame g;
    // The button names one target listed before it and one listed after it ("Ads"), so references
    // can be resolved only once all the objects exist. "UI/item[1]" is the second of two siblings
    // with the same name, counted from 0.
    g.load_text(scene(R"([
      {"name": "UI", "children": [
        {"name": "label", "components": [{"type": "Text", "text": "hi"}]},
        {"name": "item"}, {"name": "item", "active": false}]},
      {"name": "btn", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Button", "onClick": [{"target": "UI/item[1]", "setActive": true},
                                                      {"target": "Ads", "call": "CallAds.showIntersitial"}]},
                      {"type": "BoxCollider", "trigger": true, "size": [4, 3, 2], "enabled": false}]},
      {"name": "Ads", "components": [{"type": "CallAds"}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "material": "floormat1"}]}])",
                     R"({"textures": {"asphalt": {"checker": [[0,0,0],[1,1,1]], "size": 8}},
                         "materials": {"floormat1": {"color": [1,1,1,1], "texture": "asphalt"}}})"));
    EXPECT_EQ(g.comp<Text>("UI/label").text(), "hi");
    // The object is found by path although it is inactive.
    EXPECT_FALSE(g.on("UI/item[1]"));
    EXPECT_EQ(g.obj("btn").tag(), "Player");
    EXPECT_NEAR(g.obj("btn").position().y, 2.0f, 1e-6);
    EXPECT_NEAR((g.obj("btn").forward()).x, 1.0f, 1e-5);  // yaw 90 faces +X
    EXPECT_FALSE(g.comp<BoxCollider>("btn").enabled());
    // One press must run both onClick entries: the first switches the item on, the second calls
    // the ad.
    g.do_("press btn");
    EXPECT_TRUE(g.on("UI/item[1]"));
    EXPECT_EQ(g.count("ad interstitial"), 1);
    // path() writes the index back for a name shared by siblings, so its result can be used again
    // to look the object up.
    EXPECT_EQ(g.obj("UI/item[1]").path(), "UI/item[1]");
}

// An object with `depth` levels of children below it.
std::string deep_children(int depth) {
    std::string text;
    // Built with loops, so a depth of 30000 costs the test no call stack. A depth of 1 gives one
    // "n" with the leaf as its child.
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return "[" + text + "]";
}

// `pointer` must match in full, while `cause` needs only to occur in the message. An empty pointer
// stands for a fault of the file as a whole, found before there is any JSON tree to point into.
struct Refusal {
    const char* what;
    std::string text;
    const char* pointer;
    const char* cause;
};

TEST(Loader, RefusesBadFilesWholeWithPointerAndCause) {
    // Indexes in the pointers count from 0 and name the exact element: in "unknown operation" the
    // Button is the second component, hence "/components/1". The two large numbers fail at
    // different stages: 1e999 already fails in the JSON parser, so it has no pointer, while 1e300
    // fits a double and is refused only when the position is read as floats.
    const std::vector<Refusal> cases = {
        {"not json", "{\"format\": ", "", "not valid JSON at byte"},
        {"format", R"({"format": "velmora-scene/2", "name": "T", "objects": []})", "/format", "velmora-scene/1"},
        {"unknown top field", R"({"format": "velmora-scene/1", "name": "T", "object": []})", "/object", "unknown field"},
        {"unknown kind", scene(R"([{"name": "a", "components": [{"type": "Teleporter"}]}])"), "/objects/0/components/0/type",
         "unknown kind \"Teleporter\""},
        {"unknown field", scene(R"([{"name": "a", "components": [{"type": "BoxCollider", "sise": [1,1,1]}]}])"),
         "/objects/0/components/0/sise", "unknown field \"sise\""},
        {"wrong type", scene(R"([{"name": "a", "components": [{"type": "BoxCollider", "trigger": "yes"}]}])"),
         "/objects/0/components/0/trigger", "wrong type: expected a boolean, found a string"},
        {"wrong vector", scene(R"([{"name": "a", "position": [1, 2]}])"), "/objects/0/position", "an array of 3 numbers"},
        {"slash in name", scene(R"([{"name": "a/b"}])"), "/objects/0/name", "cannot contain \"/\""},
        {"unresolved reference", scene(R"([{"name": "a", "children": [{"name": "b"}]},
            {"name": "c", "components": [{"type": "Button", "onClick": [{"target": "a/x", "setActive": true}]}]}])"),
         "/objects/1/components/0/onClick/0/target", "no object at path \"a/x\""},
        {"call on an object without the class", scene(R"([{"name": "c", "components": [{"type": "Button",
            "onClick": [{"target": "c", "call": "CallAds.Extra"}]}]}])"),
         "/objects/0/components/0/onClick/0/target", "carries no CallAds"},
        {"unknown operation", scene(R"([{"name": "c", "components": [{"type": "CallAds"}, {"type": "Button",
            "onClick": [{"target": "c", "call": "CallAds.fly"}]}]}])"),
         "/objects/0/components/1/onClick/0/call", "no operation \"fly\""},
        {"missing asset", scene(R"([{"name": "f", "components": [{"type": "MeshRenderer", "material": "mud"}]}])"),
         "/objects/0/components/0/material", "no material named \"mud\""},
        {"component reference to the wrong kind", scene(R"([{"name": "f"},
            {"name": "i", "components": [{"type": "InputField", "textComponent": "f"}]}])"),
         "/objects/1/components/0/textComponent", "carries no Text"},
        {"number past a double", scene(R"([{"name": "a", "position": [1e999, 0, 0]}])"), "", "number overflow parsing '1e999'"},
        {"number past a float", scene(R"([{"name": "a", "position": [0, 1e300, 0]}])"), "/objects/0/position/1",
         "past the range of a float"},
        {"nesting past the limit", scene(deep_children(30000)), "", "nested deeper than 256 levels at byte"},
        {"escaping file", scene("[]", R"({"textures": {"t": {"file": "../../etc/passwd"}}})"), "/assets/textures/t/file",
         "without \"..\""},
        {"clip group", scene("[]", R"({"clips": {"c": {"file": "a.wav", "group": "speech"}}})"), "/assets/clips/c/group",
         "\"voice\", \"music\", \"cue\" or \"effect\""},
        {"clip synth", scene("[]", R"({"clips": {"c": {"synth": "petrol"}}})"), "/assets/clips/c/synth", "\"diesel\""},
        {"clip of two kinds", scene("[]", R"({"clips": {"c": {"synth": "diesel", "tone": 90}}})"), "/assets/clips/c",
         "one of \"file\", \"tone\" or \"synth\""},
        {"particle effect of no known kind", scene(R"([{"name": "fx", "components": [{"type": "ParticleEffect",
            "effect": "plasma"}]}])"), "/objects/0/components/0/effect", "unknown effect \"plasma\" (fire, smoke"},
        {"particle count past the limit", scene(R"([{"name": "fx", "components": [{"type": "ParticleEffect",
            "count": 1000000}]}])"), "/objects/0/components/0/count", "from 1 to 4000, not 1000000"},
    };
    for (const auto& c : cases) {
        // A new game for each case, so that no scene or asset of an earlier one can affect the
        // result.
        TestGame g;
        try {
            // The name passed here stands for a file on disk; the error has to report it back as
            // its file.
            g.engine().loader().load_text(c.text, "bad.json");
            // Records the failure and goes on, so one file that loads by mistake does not hide the
            // remaining cases.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "bad.json") << c.what;
            EXPECT_EQ(e.pointer(), c.pointer) << c.what << ": " << e.what();
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << c.what << ": " << e.what();
        }
        // Refused whole: no partly built scene may be left as the current one.
        EXPECT_EQ(g.engine().scenes().current(), nullptr) << c.what;
    }
}

TEST(Loader, ARuntimeLoadOfABrokenSceneKeepsTheCurrentOne) {
    TestGame g;
    g.load_text(scene(R"([{"name": "stay"}])"));
    // The caller gets no exception for a scene that is not there. The failure has to show up as a
    // fault while the game runs, which is why the checks come after a stretch of play.
    g.engine().scenes().load("NoSuchScene");
    g.run_until(0.1);
    EXPECT_NE(g.find("stay"), nullptr);
    // Exactly one: the failed load must not be tried again and reported on every frame.
    EXPECT_EQ(g.engine().fault_count(), 1);
    EXPECT_EQ(g.errors_with("NoSuchScene.json: (file): cannot be read"), 1);
}

// A scene asked for during play that cannot be read is one fault line; the scene on screen
// stays and the game goes on.
TEST(Loader, ARuntimeLoadOfAnUnreadableNumberOrNestingKeepsTheCurrentOne) {
    // A content directory of the test's own, with the process id in its name so that parallel runs
    // do not collide.
    const auto content = std::filesystem::temp_directory_path() / ("velmora-hostile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "scenes");
    // The first scene named here, "T", has no file in this directory; the test loads a scene of
    // that name from text instead.
    std::ofstream(content / "index.json") << R"({"format": "velmora-content/1", "firstScene": "T"})";
    std::ofstream(content / "scenes" / "Huge.json") << R"({"format": "velmora-scene/1", "name": "Huge", "objects": [{"name": "a", "position": [1e999, 0, 0]}]})";
    std::ofstream(content / "scenes" / "Deep.json") << R"({"format": "velmora-scene/1", "name": "Deep", "objects": )" + deep_children(30000) + "}";
    TestGame::Config cfg;
    cfg.content_dir = content;
    {
        // The game lives in an inner block, so it is gone before its content directory is removed.
        TestGame g(cfg);
        g.load_text(scene(R"([{"name": "stay"}])"));
        // Both files are asked for in the same game, so the second request also shows that the
        // engine still takes orders after the first fault.
        for (const char* bad : {"Huge", "Deep"}) {
            g.engine().scenes().load(bad);
            // The load is carried out while the game runs, so each request needs its own stretch
            // of time before the next.
            g.run_for(0.1);
            EXPECT_NE(g.find("stay"), nullptr) << bad;
        }
        EXPECT_EQ(g.engine().fault_count(), 2);
        std::string faults;
        // The fault lines are joined into one text, which is searched below and printed whole when
        // something is missing.
        for (const auto& line : g.trace().events_with_prefix("fault ")) faults += line + "\n";
        // "(file)" stands where the pointer would be, because the parser gave up before there was
        // a tree to point into.
        EXPECT_NE(faults.find("Huge.json: (file): not readable JSON"), std::string::npos) << faults;
        EXPECT_NE(faults.find("Deep.json: (file): nested deeper than 256 levels"), std::string::npos) << faults;
    }
    std::filesystem::remove_all(content);
}

TEST(Loader, ShippedContentLoads) {
    TestGame g;
    auto first = g.engine().loader().first_scene();
    // Whatever lies in the scenes directory is taken for a scene, and its name without the
    // extension is what the loader is given. A new scene file is covered without a change here.
    for (auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/content/scenes")) {
        auto name = entry.path().stem().string();
        // EXPECT rather than ASSERT, so that one broken scene does not keep the others from being
        // tried.
        EXPECT_NO_THROW(g.engine().loader().load(name)) << name;
    }
    // Beyond reading the files, the first scene is also brought up in the game itself.
    EXPECT_NO_THROW(g.load_scene(first));
}

}  // namespace

// A build that packs a long sound as Ogg Vorbis ships "x.ogg" in place of "x.wav": the
// clip named "x.wav" finds it; a clip with neither file is refused, naming the WAV.
TEST(Loader, AClipPackedAsOggIsFoundUnderItsWavName) {
    const auto content = std::filesystem::temp_directory_path() / ("velmora-packed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "sounds");
    // A few letters are enough for these files: the test is about which file is found, and the
    // load below is expected to accept this one without decoding it.
    std::ofstream(content / "sounds" / "tune.ogg") << "OggS";
    std::ofstream(content / "sounds" / "both.wav") << "RIFF";
    std::ofstream(content / "sounds" / "both.ogg") << "OggS";
    // Three outcomes: only the Ogg is there, so it is taken; both are there, so the WAV wins;
    // neither is there, so the WAV path comes back and the error names what the scene wrote.
    EXPECT_EQ(clip_path(content, "sounds/tune.wav"), content / "sounds" / "tune.ogg");
    EXPECT_EQ(clip_path(content, "sounds/both.wav"), content / "sounds" / "both.wav");
    EXPECT_EQ(clip_path(content, "sounds/gone.wav"), content / "sounds" / "gone.wav");
    TestGame::Config cfg;
    cfg.content_dir = content;
    {
        TestGame g(cfg);
        // The same lookup through the loader: the scene still says "tune.wav", although the
        // directory holds only "tune.ogg".
        EXPECT_NO_THROW(g.engine().loader().load_text(
            scene("[]", R"({"clips": {"tune": {"file": "sounds/tune.wav", "group": "music"}}})"), "T.json"));
        try {
            // Loaded from text in the same game, after a scene that was accepted, so the refusal
            // is due to this clip alone.
            g.engine().loader().load_text(scene("[]", R"({"clips": {"gone": {"file": "sounds/gone.wav"}}})"), "T.json");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(e.cause().find("file \"sounds/gone.wav\" not found"), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(content);
}

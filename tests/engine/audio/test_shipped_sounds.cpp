// Every clip a shipped scene names is real sound: it decodes, it is not silent, it is at
// the common loudness without clipping, and it lasts as long as its use needs (a voice
// line fits the time its panel is on screen, and says the panel's words).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/audio/Levels.h"
#include "engine/content/Json.h"
#include "engine/audio/Pcm.h"

namespace velmora::audio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// VELMORA_SOURCE_DIR must expand to a string literal, since it is joined to "/content" at compile
// time. The path therefore does not depend on the directory the test is run from.
const fs::path kContent = VELMORA_SOURCE_DIR "/content";

// A file that cannot be opened is noted by the EXPECT, which does not stop the function; the parse
// of the unreadable stream then throws and ends the test.
json read_json(const fs::path& p) {
    std::ifstream in(p);
    EXPECT_TRUE(in.good()) << p;
    return json::parse(in);
}

// Every Text component's words on the objects named `name`, and below them (a panel
// shows its speaker and its line in child texts).
std::set<std::string> texts_of(const json& scene, const std::string& name) {
    std::set<std::string> out;
    // A std::function, so that the lambda can call itself. `inside` is passed by value: once a
    // named object sets it, it holds for everything below that object but not for its siblings.
    std::function<void(const json&, bool)> walk = [&](const json& o, bool inside) {
        inside = inside || o.value("name", "") == name;
        if (inside)
            for (const auto& c : o.value("components", json::array()))
                if (c.value("type", "") == "Text") out.insert(c.value("text", ""));
        for (const auto& ch : o.value("children", json::array())) walk(ch, inside);
    };
    for (const auto& o : scene["objects"]) walk(o, false);
    return out;
}

// Clip names of sources that loop.
std::set<std::string> looping_clips(const json& scene) {
    std::set<std::string> out;
    std::function<void(const json&)> walk = [&](const json& o) {
        for (const auto& c : o.value("components", json::array()))
            if (c.value("type", "") == "AudioSource" && c.value("loop", false)) out.insert(c.value("clip", ""));
        for (const auto& ch : o.value("children", json::array())) walk(ch);
    };
    for (const auto& o : scene["objects"]) walk(o);
    return out;
}

TEST(ShippedSounds, EveryClipOfEverySceneIsRealSound) {
    // Checked before anything is parsed, so that a tree without built sounds stops here with the
    // hint instead of a JSON error.
    ASSERT_TRUE(fs::exists(kContent / "sounds/voices/lines.json"))
        << "the sounds are made by the build (target sounds: tools/audio/make_sounds.py)";
    const json lines = read_json(kContent / "sounds/voices/lines.json");
    const json gameplay = read_json(kContent / "scenes/Gameplay.json");
    int files = 0, voices = 0;
    std::set<std::string> decoded;
    for (const auto& entry : fs::directory_iterator(kContent / "scenes")) {
        const json scene = read_json(entry.path());
        if (!scene.contains("assets") || !scene["assets"].contains("clips")) continue;
        const std::set<std::string> loops = looping_clips(scene);
        for (const auto& [name, clip] : scene["assets"]["clips"].items()) {
            SCOPED_TRACE(entry.path().filename().string() + ": " + name);
            EXPECT_FALSE(clip.contains("tone")) << "a generated tone is no game sound";
            // A synth clip has no file to decode, so its kind is checked and the rest is skipped;
            // it does not count towards `files`.
            if (clip.contains("synth")) {
                EXPECT_EQ(clip["synth"], "diesel");
                continue;
            }
            ASSERT_TRUE(clip.contains("file"));
            const std::string group = clip.value("group", "");
            // A clip without a group gets the empty string and fails here.
            EXPECT_TRUE(group == "voice" || group == "music" || group == "cue" || group == "effect") << group;
            const fs::path file = kContent / clip["file"].get<std::string>();
            Pcm p;
            // `p` is declared outside the macro so that the decoded sound can be used after it. A
            // file that fails to decode ends the whole test, as the checks below would have
            // nothing to measure.
            ASSERT_NO_THROW(p = read_wav(file)) << file;
            ++files;
            EXPECT_GT(loudness_db(p), -30.0) << "not silent";
            EXPECT_NEAR(loudness_db(p), kLoudnessDb, 2.0) << "at the common loudness";
            EXPECT_LE(peak_db(p), kCeilingDb + 0.05) << "no clipping";
            if (group == "voice") {
                ++voices;
                // The clip's name is also its key in lines.json, so a voice clip and its line must
                // be renamed together.
                ASSERT_TRUE(lines.contains(name)) << "a voice clip speaks a line of tools/audio/lines.py";
                const json& line = lines[name];
                EXPECT_GE(p.seconds(), 0.3);
                EXPECT_LE(p.seconds(), line["seconds"].get<double>()) << "\"" << line["words"] << "\" outlasts its time";
                if (!line["panel"].is_null()) {
                    const auto shown = texts_of(gameplay, line["panel"].get<std::string>());
                    // The whole string must match: a Text that holds the words plus anything else
                    // does not count.
                    EXPECT_TRUE(shown.count(line["words"].get<std::string>()))
                        << "panel " << line["panel"] << " shows other words than the voice says";
                }
            } else if (group == "music") {
                EXPECT_GE(p.seconds(), 20.0) << "a tune, not a snippet";
                // `loops` comes from this same scene, so a source here has to loop the tune;
                // looping it in another scene is not enough.
                EXPECT_TRUE(loops.count(name)) << "music loops";
            } else {
                EXPECT_GE(p.seconds(), 0.05);
            }
            // The set of names spares a second scan of the same loop when another scene lists it
            // too.
            if (loops.count(name) && !decoded.count(name)) {
                // A loop joins: its last sample leads into its first like any other pair.
                const std::size_t ch = std::size_t(p.channels), n = p.frames();
                float worst = 0;
                // Steps are measured on the first channel, one frame apart: in stereo that
                // compares samples 0 and 2, then 2 and 4.
                for (std::size_t i = 1; i < n; ++i) worst = std::max(worst, std::fabs(p.samples[i * ch] - p.samples[(i - 1) * ch]));
                EXPECT_LE(std::fabs(p.samples[0] - p.samples[(n - 1) * ch]), worst + 1e-4f) << "a click where it loops";
            }
            decoded.insert(name);
        }
    }
    // The minimum counts keep the test from passing because the scenes listed few clips or none. A
    // clip listed by two scenes counts twice.
    EXPECT_GE(files, 50);
    EXPECT_GE(voices, 20);
}

}  // namespace
}  // namespace velmora::audio

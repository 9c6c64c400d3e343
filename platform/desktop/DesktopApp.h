#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runner/RunnerScript.h"

namespace velmora {

class Engine;

// The windowed game: an SDL2 window with an OpenGL context that runs the engine on the
// wall clock, draws the scene and the interface every frame, and feeds the keyboard and
// mouse to the game. The engine is the same one the headless runner drives.
class DesktopApp {
public:
    struct Options {
        int width = 1280, height = 720;
        std::string title = "Velmora Bus";
        // A scripted capture: after `frames` frames (0: run until the window closes)
        // the program ends, writing the last frame to `screenshot` if it is set.
        int frames = 0;
        std::string screenshot;
        // Screenshots at times of the game clock (seconds), in rising order; without
        // `frames` the program ends after the last of them.
        struct Shot {
            double time;
            std::string file;
        };
        std::vector<Shot> screenshots;
        // The world alone, without the interface (for captures).
        bool no_ui = false;
        // Draws at this quality level whatever the game's setting (0 to 2; -1: the game's).
        int quality = -1;
        // At the end, print to standard error what drawing the world cost: CPU time of
        // building and submitting the scene per frame, draw calls, frames a second.
        bool render_stats = false;
        // Frames of a fixed length instead of the wall clock (a capture that lands on
        // the same moment every time); 0 for the wall clock.
        double fixed_step = 0;
        // Runner commands carried out at their times, as velmora-sim would.
        RunnerScript script;

        // For tests, which drive the window by hand. `before_frame` runs before frame k
        // (from 0) reads the window's events, so it can push some; `pointer` replaces
        // the mouse in frame k where it gives one (window coordinates).
        struct Pointer {
            float x = 0, y = 0;
            bool down = false;
        };
        std::function<void(int frame)> before_frame;
        // For captures of a moment: run in frame k once the 3D view is drawn, before the
        // interface goes on top (`after_scene`), and once the whole frame is drawn
        // (`after_frame`); the GL framebuffer (drawable size) can be read in both.
        std::function<void(int frame, int width, int height)> after_scene;
        std::function<void(int frame, int width, int height)> after_frame;
        // Frames for which this says true are played but not drawn (a long scripted
        // drive that only needs a few pictures).
        std::function<bool(int frame)> skip_draw;
        std::function<std::optional<Pointer>(int frame)> pointer;
        // The text fields take their text from a keyboard of the host's (a phone's, in a
        // browser), through begin_typing(), typed() and end_typing(), not from key
        // events: a tap on a field shows no caret of the interface's own.
        bool host_keyboard = false;
    };

    // Adds the sound to the engine: create the app before the first scene loads.
    DesktopApp(Engine& engine, Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Loads the first scene (none: play the scene that is there), opens the window and
    // plays until it is closed, the game quits or the capture is done. 0 when all went
    // well; 1 when the window cannot be opened or the screenshot cannot be written; 2 when
    // the scene cannot be loaded or a script command could not be carried out.
    int run(const std::string& first_scene = {});

    // run() in three parts, for a host that owns the loop (the browser calls step() once
    // per display frame): start() loads the scene and opens the window (false: it could
    // not, status() says why), step() plays one frame and says whether to go on,
    // finish() closes the window and gives run()'s status.
    bool start(const std::string& first_scene = {});
    bool step();
    int finish();
    int status() const { return status_; }

    // Typing through the host's keyboard (Options::host_keyboard). begin_typing() takes
    // a tap at (x, y) in window coordinates: on a text field shown there (and no ad card
    // over it) it starts typing into that field and gives its text and place (left,
    // top, right, bottom in the window), else nothing. typed()
    // gives the field the whole text typed so far, as `type` would (in the next frame's
    // input phase); end_typing() ends it. typing() says whether a field takes the text:
    // it stops when the field goes (a scene change, its panel hidden).
    struct TypingField {
        std::string text;
        float left, top, right, bottom;
    };
    std::optional<TypingField> begin_typing(float x, float y);
    void typed(const std::string& text);
    void end_typing();
    bool typing() const;

private:
    struct Parts;
    struct Loop;
    bool open(std::string& error);
    void close();
    void render_frame(int frame);

    Engine& engine_;
    Options options_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<Loop> loop_;
    int status_ = 0;
};

}  // namespace velmora

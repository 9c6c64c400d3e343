// velmora in a web browser: the window's game (renderer, interface, sound, touch, keys
// and gamepads) on a canvas, one frame per display refresh.
//
// The page passes its address's query as options, as the window takes them on its
// command line: "?scene=Gameplay&level=3&no-ads" is --scene Gameplay --level 3 --no-ads.
// The stored settings live in /data, a folder the browser keeps in IndexedDB: it is read
// back before the game starts, and every save of the settings file is copied there
// (all files of one copy in one IndexedDB transaction, so the store holds the old or
// the new file, never a torn one). A copy that fails is reported and tried again.
//
// Names are typed on the phone's own keyboard: a tap on a text field focuses a hidden
// input of the page (in the tap's own handler, as phones want before they show their
// keyboard), whose text goes to the field as it is typed; Enter, or a tap elsewhere,
// ends it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/services/Input.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/UiCanvas.h"

using namespace velmora;

namespace {

const CommandLine kLine("velmora",
    "options (the page's query): scene=NAME level=N seed=N memory-mb=N no-ads script=FILE trace=-|FILE step=SECONDS\n"
    "                             quality=0|1|2 (drawn at it whatever the game's setting)\n");

constexpr const char* kDataDir = "/data";

struct Game {
    std::FILE* trace = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<DesktopApp> app;
    std::uint64_t saves_copied = 0;
    bool copying = false;      // a copy to IndexedDB is under way
    bool copy_again = false;   // a save came while it was
    bool copy_failed = false;  // the last copy failed (reported once until one succeeds)
    bool keyboard_up = false;  // the page's input is focused for a field
    int frames = 0;
    double step_ms = 0;        // the main thread's time in the game's frames so far
};

Game* game = nullptr;
std::vector<std::string> args;

// Starts a copy of /data into IndexedDB; velmora_web_copied hears how it went.
void copy_to_storage() {
    if (game->copying) {
        game->copy_again = true;
        return;
    }
    game->copying = true;
    EM_ASM({
        FS.syncfs(false, function(err) {
            var why = err ? String(err.message || err.errno || err) : "";
            var text = stringToNewUTF8(why);
            _velmora_web_copied(err ? 1 : 0, text);
            _free(text);
        });
    });
}

void frame() {
    Game& g = *game;
    const double t0 = emscripten_get_now();
    const bool going = g.app->step();
    g.step_ms += emscripten_get_now() - t0;
    ++g.frames;
    if (g.frames == 1) EM_ASM({ if (Module.velmoraFirstFrame) Module.velmoraFirstFrame(); });
    if (!going) {
        const int status = g.app->finish();
        emscripten_cancel_main_loop();
        g.engine->settings().flush();
        copy_to_storage();
        EM_ASM({ if (Module.velmoraEnded) Module.velmoraEnded($0); }, status);
        return;
    }
    // The field went (its panel hidden, another scene): the keyboard goes too.
    if (g.keyboard_up && !g.app->typing()) {
        g.keyboard_up = false;
        EM_ASM({ if (Module.velmoraKeyboardGone) Module.velmoraKeyboardGone(); });
    }
    const std::uint64_t saves = g.engine->settings().save_count();
    if (saves != g.saves_copied) {
        g.saves_copied = saves;
        copy_to_storage();
    }
}

int start() {
    Engine::Options opt;
    opt.content_dir = "/content";
    opt.data_dir = kDataDir;
    opt.open_urls = true;
    opt.keep_trace = false;
    DesktopApp::Options app;
    CommandLine::Common common;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-ads") {
            opt.ads = false;
            continue;
        }
        if (i + 1 >= args.size()) return kLine.bad("option " + a + " needs a value");
        const std::string& value = args[++i];
        const CommandLine::Take took = kLine.take_common(a, value.c_str(), opt, common);
        if (took == CommandLine::Take::Bad) return 2;
        if (took == CommandLine::Take::Taken) continue;
        if (a == "--step") {
            if (!CommandLine::to_double(value.c_str(), app.fixed_step) || !(app.fixed_step > 0) || app.fixed_step > 1)
                return kLine.bad("--step takes seconds above 0 and at most 1, not \"" + value + "\"");
        } else if (a == "--quality") {
            long long level = -1;
            if (!CommandLine::to_long(value.c_str(), level) || level < 0 || level > 2)
                return kLine.bad("--quality takes 0, 1 or 2, not \"" + value + "\"");
            app.quality = int(level);
        } else {
            return kLine.bad("unknown option " + a);
        }
    }
    if (!common.script_file.empty() && !kLine.read_script(common.script_file, app.script)) return 2;

    game = new Game;
    if (!kLine.open_trace(common.trace_file, game->trace)) return 2;
    opt.trace_out = game->trace;
    // The canvas fills the page; SDL follows its size and the screen's pixel ratio.
    app.width = EM_ASM_INT({ return window.innerWidth || 1280; });
    app.height = EM_ASM_INT({ return window.innerHeight || 720; });
    app.host_keyboard = true;
    game->engine = std::make_unique<Engine>(opt);
    std::string scene;
    if (!kLine.prepare(*game->engine, common, scene)) return 2;
    game->saves_copied = game->engine->settings().save_count();
    game->app = std::make_unique<DesktopApp>(*game->engine, std::move(app));
    if (!game->app->start(scene)) return game->app->status();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

}  // namespace

extern "C" {

// The stored settings are back from IndexedDB (or there were none): the game starts.
EMSCRIPTEN_KEEPALIVE void velmora_web_start() {
    EM_ASM({ if (window.velmoraMark) velmoraMark("settings read"); });
    const int status = start();
    EM_ASM({ if (window.velmoraMark) velmoraMark("scene loaded"); });
    if (status != 0) EM_ASM({ if (Module.velmoraEnded) Module.velmoraEnded($0); }, status);
}

EMSCRIPTEN_KEEPALIVE void velmora_web_copied(int failed, const char* why) {
    Game& g = *game;
    g.copying = false;
    if (failed) {
        if (!g.copy_failed && g.engine)
            g.engine->log_error(std::string("settings: could not store ") + kDataDir +
                                "/settings.json in the browser's storage (" + why +
                                "); keeping the values in memory and trying again");
        EM_ASM({ if (Module.velmoraStorageProblem) Module.velmoraStorageProblem(UTF8ToString($0)); }, why);
        g.copy_failed = true;
        g.copy_again = true;  // tried again at the next save, or now if one waits
    } else {
        if (g.copy_failed) EM_ASM({ if (Module.velmoraStorageProblem) Module.velmoraStorageProblem(""); });
        g.copy_failed = false;
    }
    if (g.copy_again && !failed) {
        g.copy_again = false;
        copy_to_storage();
    }
}

// Frames drawn so far, for the page's frame-rate figure.
EMSCRIPTEN_KEEPALIVE int velmora_web_frames() { return game ? game->frames : 0; }

// The main thread's time in those frames (ms): the game's update, its draw calls and
// whatever of them waits on the browser's GPU process.
EMSCRIPTEN_KEEPALIVE double velmora_web_frame_ms() { return game ? game->step_ms : 0; }

// For the browser test, which plays as a person would but has to know where to touch:
// whether the object at `path` is live and, for a button or a text field, where it is on
// the page (CSS pixels; a field's text too), as JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_probe(const char* path) {
    static std::string out;
    out = "{\"live\":false}";
    if (!game || !game->engine) return out.c_str();
    Object* o = game->engine->scenes().find(path);
    if (!o || !o->active_in_hierarchy()) return out.c_str();
    out = "{\"live\":true}";
    auto* b = o->find<Button>();
    auto* f = o->find<InputField>();
    if (!b && !f) return out.c_str();
    const UiCanvas canvas = UiCanvas::fit(float(EM_ASM_DOUBLE({ return window.innerWidth; })),
                                          float(EM_ASM_DOUBLE({ return window.innerHeight; })));
    const glm::vec4 rect = b ? b->rect : f->rect;
    const glm::vec4 r = canvas.rect_to_window(rect);
    nlohmann::json j{{"live", true}, {"x", r.x}, {"y", r.y}, {"w", r.z - r.x}, {"h", r.w - r.y}};
    if (f) j["text"] = f->text();
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The state a player sees: an ad card up, the bus's speed (km/h; 0 when there is no
// bus), the touch controls held and the game's two driving axes (keys and gamepads).
EMSCRIPTEN_KEEPALIVE const char* velmora_web_status() {
    static std::string out;
    out = "{}";
    if (!game || !game->engine) return out.c_str();
    Engine& e = *game->engine;
    VehicleController* bus = e.vehicles().active();
    const VehicleControls& c = e.vehicles();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"interstitial\":%s,\"driving\":%s,\"speed\":%.2f,\"accelerate\":%s,\"wheel\":%.3f,"
                  "\"left\":%s,\"right\":%s,\"time\":%.3f,\"vertical\":%.3f,\"horizontal\":%.3f}",
                  e.ads().interstitial_showing() ? "true" : "false", bus && bus->takes_input() ? "true" : "false",
                  bus ? bus->speed_kmh : 0.0f, c.pedal(VehicleControls::Pedal::Accelerate) ? "true" : "false",
                  c.wheel(), c.button(VehicleControls::TouchButton::Left) ? "true" : "false",
                  c.button(VehicleControls::TouchButton::Right) ? "true" : "false", e.time(),
                  e.input().axis("Vertical"), e.input().axis("Horizontal"));
    out = buf;
    return out.c_str();
}

// A tap at (x, y) in CSS pixels: on a text field, typing into it begins and the page
// gets {"text": what the field holds, "rect": [left, top, right, bottom]}; elsewhere "".
EMSCRIPTEN_KEEPALIVE const char* velmora_web_field_at(double x, double y) {
    static std::string out;
    out.clear();
    if (!game || !game->app) return out.c_str();
    const auto f = game->app->begin_typing(float(x), float(y));
    game->keyboard_up = f.has_value();
    if (!f) return out.c_str();
    out = nlohmann::json{{"text", f->text}, {"rect", {f->left, f->top, f->right, f->bottom}}}
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The page's input holds `text` now.
EMSCRIPTEN_KEEPALIVE void velmora_web_typed(const char* text) {
    if (game && game->app) game->app->typed(text);
}

// The page's input lost the keyboard (Enter, a tap elsewhere, the page hidden).
EMSCRIPTEN_KEEPALIVE void velmora_web_typing_ended() {
    if (!game || !game->app) return;
    game->keyboard_up = false;
    game->app->end_typing();
}

// A stored setting as text (the test reads the profile back after a reload).
EMSCRIPTEN_KEEPALIVE const char* velmora_web_setting(const char* key) {
    static std::string out;
    out = game && game->engine ? game->engine->settings().get_string(key) : std::string();
    return out.c_str();
}

// The page is hidden (another tab, the phone's home screen) or closing: what is set now
// is saved and copied at once.
EMSCRIPTEN_KEEPALIVE void velmora_web_hidden() {
    if (!game || !game->engine) return;
    game->engine->settings().flush();
    game->saves_copied = game->engine->settings().save_count();
    copy_to_storage();
}

}  // extern "C"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Touches drive the on-screen controls finger by finger; the first finger also works
    // the interface as a mouse would.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The page reads the store back while its content downloads (shell.html, before the
    // runtime starts); a page without that reads it now.
    EM_ASM({
        if (Module.velmoraStoreRead) {
            _velmora_web_start();
        } else {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(true, function(err) {
                if (err) console.error("settings: could not read the browser's storage: " + err);
                _velmora_web_start();
            });
        }
        var hidden = function() { _velmora_web_hidden(); };
        document.addEventListener("visibilitychange", function() { if (document.visibilityState === "hidden") hidden(); });
        window.addEventListener("pagehide", hidden);
    }, kDataDir);
    return 0;
}

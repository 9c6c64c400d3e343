#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runner/Runner.h"
#include "engine/content/SceneLoader.h"
#include "platform/desktop/AdPlaceholders.h"
#include "platform/desktop/AudioMixer.h"
#include "platform/desktop/DrivingControls.h"
#include "platform/desktop/DrivingHud.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GamepadInput.h"
#include "platform/desktop/KeyboardInput.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiCanvas.h"
#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiLayer.h"
#include "platform/desktop/UiStyle.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/services/Device.h"
#include "engine/ui/InputField.h"

namespace velmora {

namespace {
// CPU seconds the process has used, over all its threads.
double process_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }
// CPU milliseconds the calling thread has used: the time it ran, whatever else the
// machine did meanwhile (a frame measured by the wall clock on a loaded machine counts
// the time other programs had the core too). A browser has no such clock: there it is
// the wall clock.
double thread_cpu_ms() {
#if defined(__EMSCRIPTEN__)
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
#endif
}
}  // namespace

// Everything that lives as long as the window.
struct DesktopApp::Parts {
    explicit Parts(Engine& engine)
        : textures(engine.options().content_dir), scene(textures), ui(textures, fonts), ads(fonts), hud(fonts), controls(fonts) {}
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    TextureCache textures;
    UiFonts fonts;
    SceneRenderer scene;
    UiLayer ui;
    AdPlaceholders ads;
    DrivingHud hud;
    DrivingControls controls;
    KeyboardInput keyboard;
    GamepadInput gamepads;
    bool gamepads_up = false;  // the game-controller subsystem was started here
    std::vector<UiAction> actions;
    Handle<Component> typing;  // the field the host's keyboard types into
    int screen_saver = -2;
    struct Stats {
        static constexpr int kWarmUp = 30;  // frames left out: shader variants compiled, textures uploaded
        int seen = 0, frames = 0, max_draw_calls = 0, renderers = 0;
        double cpu_ms = 0, cpu_max_ms = 0, thread_ms = 0, draw_calls = 0, build_ms = 0, view_triangles = 0, shadow_triangles = 0;
        Uint64 first = 0, last = 0;
        double process_first = 0, process_last = 0;  // the process's CPU seconds, all threads
        long still_redraws_first = 0, still_redraws_last = 0;  // the still shadow casters drawn again
        // Per pass: draws, programs, textures, vertex arrays, uniform sets (summed).
        double passes[SceneRenderer::kPasses][5] = {};
    } stats;
};

DesktopApp::DesktopApp(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
    // The mixer hears of every sound from the first scene on.
    engine_.add_system(std::make_unique<AudioMixer>(engine_.options().content_dir));
}

DesktopApp::~DesktopApp() { close(); }

bool DesktopApp::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    parts_ = std::make_unique<Parts>(engine_);
    parts_->ui.use_host_keyboard(options_.host_keyboard);
    // Gamepads are welcome but not needed: without the subsystem the keys and mouse drive.
    parts_->gamepads_up = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (parts_->gamepads_up) parts_->gamepads.open_all();
    // OpenGL 3.3 core: the renderer keeps to what OpenGL ES 3.0 and WebGL 2 have as well.
    // (OpenGL ES 3.0, which is WebGL 2, in a browser.)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    parts_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options_.width, options_.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!parts_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    parts_->gl = SDL_GL_CreateContext(parts_->window);
    if (!parts_->gl) {
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(parts_->window, parts_->gl);
    // A capture runs as fast as it can; play waits for the display.
    SDL_GL_SetSwapInterval(options_.frames > 0 || !options_.screenshots.empty() ? 0 : 1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    parts_->imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the game's, nothing to remember
    ui_style::apply(ImGui::GetStyle());
    parts_->fonts.load();
    ImGui_ImplSDL2_InitForOpenGL(parts_->window, parts_->gl);
    ImGui_ImplOpenGL3_Init(kGlEs ? "#version 300 es" : "#version 330 core");
    return true;
}

void DesktopApp::close() {
    if (!parts_) return;
    if (parts_->imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    // GL objects go while their context is still there.
    Parts* p = parts_.get();
    SDL_GLContext gl = p->gl;
    SDL_Window* window = p->window;
    const bool gamepads_up = p->gamepads_up;
    parts_.reset();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (gamepads_up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// While the player's progress cannot be stored, a strip along the bottom says so, above
// everything else, until a save goes through again.
static void draw_save_notice(const std::string& notice, const ImVec2& display) {
    if (notice.empty()) return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const float pad = 10;
    const ImVec2 size = ImGui::CalcTextSize(notice.c_str());
    const float w = std::min(size.x + 2 * pad, display.x), h = size.y + 2 * pad;
    const ImVec2 at{(display.x - w) / 2, display.y - h - 12};
    draw->AddRectFilled(at, {at.x + w, at.y + h}, ImGui::ColorConvertFloat4ToU32({0.45f, 0.07f, 0.07f, 0.92f}), 8);
    draw->AddText({at.x + pad, at.y + pad}, IM_COL32_WHITE, notice.c_str());
}

void DesktopApp::render_frame(int frame) {
    Parts& p = *parts_;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Two frames can read the same clock (a browser's virtual time stands still while a
    // page is driven by a test); Dear ImGui stops on a frame that took no time.
    if (!(ImGui::GetIO().DeltaTime > 0)) ImGui::GetIO().DeltaTime = 1e-4f;
    if (options_.pointer)
        if (auto ptr = options_.pointer(frame)) {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = {ptr->x, ptr->y};
            io.MouseDown[0] = ptr->down;
        }
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    const UiCanvas canvas = UiCanvas::fit(io.DisplaySize.x, io.DisplaySize.y);
    if (!typing()) p.typing = {};
    p.ui.set_typing_into(p.typing);
    p.ui.draw(engine_, canvas, p.actions, [&] {
        p.hud.draw(engine_, canvas);
        p.controls.draw(engine_.vehicles(), engine_.input(), canvas);
    });
    p.hud.draw_results(engine_, canvas);
    p.ads.draw(engine_.ads(), canvas, p.actions);
    draw_save_notice(engine_.save_notice(), io.DisplaySize);
    ImGui::Render();

    int fb_w = 0, fb_h = 0;
    SDL_GL_GetDrawableSize(p.window, &fb_w, &fb_h);
    const Uint64 before = SDL_GetPerformanceCounter();
    const double thread_before = options_.render_stats ? thread_cpu_ms() : 0.0;
    p.scene.draw(engine_, fb_w, fb_h, options_.quality);
    if (options_.render_stats && p.scene.meshes_drawn() > 0 && ++p.stats.seen > Parts::Stats::kWarmUp) {
        const double ms = double(SDL_GetPerformanceCounter() - before) * 1000.0 / double(SDL_GetPerformanceFrequency());
        p.stats.frames += 1;
        p.stats.cpu_ms += ms;
        p.stats.thread_ms += thread_cpu_ms() - thread_before;
        p.stats.cpu_max_ms = std::max(p.stats.cpu_max_ms, ms);
        p.stats.build_ms += p.scene.build_ms();
        p.stats.draw_calls += p.scene.draw_calls();
        p.stats.view_triangles += double(p.scene.view_triangles());
        p.stats.shadow_triangles += double(p.scene.shadow_triangles());
        p.stats.max_draw_calls = std::max(p.stats.max_draw_calls, p.scene.draw_calls());
        for (int k = 0; k < SceneRenderer::kPasses; ++k) {
            const SceneRenderer::PassCounts& c = p.scene.pass_counts(SceneRenderer::Pass(k));
            const int v[5] = {c.draws, c.programs, c.textures, c.vertex_arrays, c.uniforms};
            for (int i = 0; i < 5; ++i) p.stats.passes[k][i] += v[i];
        }
        p.stats.renderers = std::max(p.stats.renderers, p.scene.meshes_drawn());
        if (p.stats.frames == 1)
            p.stats.first = before, p.stats.process_first = process_seconds(),
            p.stats.still_redraws_first = p.scene.still_shadow_redraws();
        p.stats.still_redraws_last = p.scene.still_shadow_redraws();
        p.stats.last = before;
        p.stats.process_last = process_seconds();
    }
    if (options_.after_scene) options_.after_scene(frame, fb_w, fb_h);
    if (!options_.no_ui) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (options_.after_frame) options_.after_frame(frame, fb_w, fb_h);
}

// What lives from start() to finish().
struct DesktopApp::Loop {
    Loop(Engine& engine, const RunnerScript& script) : runner(engine, script) {}
    Runner runner;
    std::size_t next_command = 0;
    std::size_t next_shot = 0;
    int frames = 0;
    Uint64 last = 0;
    double ticks = 1;
};

bool DesktopApp::start(const std::string& first_scene) {
    status_ = 0;
    try {
        if (!first_scene.empty()) engine_.scenes().load_now(first_scene);
    } catch (const LoadError& e) {
        std::cerr << "velmora: " << e.what() << "\n";
        status_ = 2;
        return false;
    }
    std::string error;
    if (!open(error)) {
        std::cerr << "velmora: " << error << "\n";
        close();
        status_ = 1;
        return false;
    }
    loop_ = std::make_unique<Loop>(engine_, options_.script);
    loop_->last = SDL_GetPerformanceCounter();
    loop_->ticks = double(SDL_GetPerformanceFrequency());
    return true;
}

bool DesktopApp::step() {
    Parts& p = *parts_;
    Loop& l = *loop_;
    double frame_dt = 0;
    auto on_input = [&] {
        p.keyboard.update_axes(engine_.input(), ImGui::GetIO().WantTextInput, p.gamepads.axes(), float(frame_dt));
        // What the player did in the interface last frame, in the order it was done.
        auto actions = std::move(p.actions);
        p.actions.clear();
        for (auto& a : actions) a();
        const auto& commands = options_.script.commands;
        while (l.next_command < commands.size() && commands[l.next_command].time <= engine_.time() + 1e-9)
            l.runner.execute(commands[l.next_command++]);
    };

    if (options_.before_frame) options_.before_frame(l.frames);
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && engine_.ads().interstitial_showing()) {
            p.actions.push_back([this] { engine_.ads().close_interstitial(); });
            continue;
        }
        p.keyboard.handle(e, engine_.input(), ImGui::GetIO().WantTextInput);
        p.gamepads.handle(e);
        p.controls.handle(e);
    }
    if (!running) return false;

    const Uint64 now = SDL_GetPerformanceCounter();
    double dt = options_.fixed_step > 0 ? options_.fixed_step : double(now - l.last) / l.ticks;
    l.last = now;
    // After a stall (the window dragged, a slow load) the game slows down rather
    // than jumping ahead.
    dt = std::clamp(dt, 0.0, 0.1);
    frame_dt = dt;
    engine_.frame(dt, on_input);
    if (engine_.device().quit_requested()) return false;

    const int sleep = engine_.device().sleep_timeout();
    if (sleep != p.screen_saver) {
        p.screen_saver = sleep;
        if (sleep == -1) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    const bool drawn = !(options_.skip_draw && options_.skip_draw(l.frames));
    if (drawn) render_frame(l.frames);
    ++l.frames;
    // Captures at their times of the game clock, in the order given.
    while (drawn && l.next_shot < options_.screenshots.size() &&
           engine_.time() + 1e-9 >= options_.screenshots[l.next_shot].time) {
        int w = 0, h = 0;
        std::string error;
        SDL_GL_GetDrawableSize(p.window, &w, &h);
        if (!save_screenshot(options_.screenshots[l.next_shot].file, w, h, error)) {
            std::cerr << "velmora: screenshot " << error << "\n";
            status_ = 1;
        }
        ++l.next_shot;
    }
    if (options_.frames == 0 && !options_.screenshots.empty() && l.next_shot == options_.screenshots.size()) return false;
    if (options_.frames > 0 && l.frames >= options_.frames) {
        if (!options_.screenshot.empty()) {
            int w = 0, h = 0;
            std::string error;
            SDL_GL_GetDrawableSize(p.window, &w, &h);
            if (!save_screenshot(options_.screenshot, w, h, error)) {
                std::cerr << "velmora: screenshot " << error << "\n";
                status_ = 1;
            }
        }
        return false;
    }
    if (drawn) SDL_GL_SwapWindow(p.window);
    return true;
}

std::optional<DesktopApp::TypingField> DesktopApp::begin_typing(float x, float y) {
    if (!parts_ || engine_.ads().interstitial_showing()) return std::nullopt;
    // The last drawn is on top.
    const auto& fields = parts_->ui.fields();
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        const glm::vec4& r = it->rect;
        auto* f = dynamic_cast<InputField*>(it->field.get());
        if (!f || !f->live() || x < r.x || x >= r.z || y < r.y || y >= r.w) continue;
        parts_->typing = it->field;
        return TypingField{f->text(), r.x, r.y, r.z, r.w};
    }
    return std::nullopt;
}

void DesktopApp::typed(const std::string& text) {
    if (!typing()) return;
    parts_->actions.push_back([h = parts_->typing, text] {
        if (auto* f = dynamic_cast<InputField*>(h.get()); f && f->live()) f->type(text);
    });
}

void DesktopApp::end_typing() {
    if (parts_) parts_->typing = {};
}

bool DesktopApp::typing() const {
    if (!parts_) return false;
    auto* f = dynamic_cast<InputField*>(parts_->typing.get());
    return f && f->live();
}

int DesktopApp::finish() {
    if (parts_ && options_.render_stats) {
        const auto& st = parts_->stats;
        const double wall = double(st.last - st.first) / double(SDL_GetPerformanceFrequency());
        if (st.frames > 0)
            std::fprintf(stderr,
                         "velmora: render stats: %d frames with a world (after %d of warm-up), building the frame "
                         "%.3f ms mean, building and submitting (with the driver's own work) %.3f ms mean, %.3f ms max, "
                         "%.3f ms mean of the thread's own CPU; "
                         "draw calls %.1f mean, %d max; triangles %.0f to the view, %.0f to the shadow maps "
                         "(the still casters drawn again %ld times); "
                         "%d renderers; %.1f frames a second; "
                         "%.2f ms of CPU a frame over all the process's threads (the rasteriser's included)\n",
                         st.frames, Parts::Stats::kWarmUp, st.build_ms / st.frames, st.cpu_ms / st.frames,
                         st.cpu_max_ms, st.thread_ms / st.frames, st.draw_calls / st.frames, st.max_draw_calls, st.view_triangles / st.frames,
                         st.shadow_triangles / st.frames, st.still_redraws_last - st.still_redraws_first,
                         st.renderers, st.frames > 1 && wall > 0 ? (st.frames - 1) / wall : 0.0,
                         st.frames > 1 ? (st.process_last - st.process_first) * 1000.0 / (st.frames - 1) : 0.0);
        if (st.frames > 0) {
            // What the driver pays for most on the submitting thread: its state changes.
            std::fprintf(stderr, "velmora: render stats: a frame's draws / program changes / texture binds / "
                                 "vertex array binds / uniform sets:");
            const char* names[SceneRenderer::kPasses] = {"shadow maps", "world and sky", "over the world"};
            for (int k = 0; k < SceneRenderer::kPasses; ++k)
                std::fprintf(stderr, "%s %s %.1f / %.1f / %.1f / %.1f / %.1f", k ? ";" : "", names[k],
                             st.passes[k][0] / st.frames, st.passes[k][1] / st.frames, st.passes[k][2] / st.frames,
                             st.passes[k][3] / st.frames, st.passes[k][4] / st.frames);
            std::fprintf(stderr, "\n");
        }
    }
    if (loop_ && status_ == 0 && loop_->runner.failed_commands() > 0) status_ = 2;
    loop_.reset();
    close();
    return status_;
}

int DesktopApp::run(const std::string& first_scene) {
    if (!start(first_scene)) return status_;
    for (;;) {
        const Uint64 began = SDL_GetPerformanceCounter();
        if (!step()) break;
        // Without a display that waits for its refresh, keep to a few hundred frames a
        // second rather than spinning.
        if (options_.fixed_step <= 0 &&
            double(SDL_GetPerformanceCounter() - began) / double(SDL_GetPerformanceFrequency()) < 0.004)
            SDL_Delay(2);
    }
    return finish();
}

}  // namespace velmora

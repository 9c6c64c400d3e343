// The window's parts that need no display: meshes, the canvas, the rendering camera.
#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/components/Camera.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/services/Input.h"
#include "platform/desktop/GamepadInput.h"
#include "platform/desktop/KeyboardInput.h"
#include "platform/desktop/MeshArrays.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiCanvas.h"
#include "support/TestGame.h"

namespace velmora::test {
namespace {

// Each mesh is read as a plain triangle list, three corners per face with no index array, and each
// face is judged from its corners alone.
TEST(MeshArrays, FacesLookOutwardAndWindCounterClockwiseFromOutside) {
    for (const char* name : {"cube", "plane", "sphere", "cylinder", "capsule"}) {
        SCOPED_TRACE(name);
        const MeshArrays m = MeshArrays::build(name);
        ASSERT_FALSE(m.positions.empty());
        // Fatal checks, because the loop below reads three corners at a time and uses the same
        // index for normals and uvs.
        ASSERT_EQ(m.positions.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (std::size_t i = 0; i < m.positions.size(); i += 3) {
            const glm::vec3 a = m.positions[i], b = m.positions[i + 1], c = m.positions[i + 2];
            const glm::vec3 n = m.normals[i];
            // The cross product's length is twice the triangle's area. Near zero its direction is
            // only rounding noise, so the winding check would mean nothing.
            if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) continue;  // a sliver at a pole: never seen
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // The face's centre, seen from the origin, stands in for "outward", which works for
            // convex shapes around the origin. A flat face through the origin gives 0, hence the
            // small negative slack.
            EXPECT_GE(glm::dot(n, (a + b + c) / 3.0f), -1e-5f) << "face " << i / 3 << " looks inward";
            // The cross product points towards the side from which a, b, c run counter-clockwise,
            // so it must agree with the stored normal.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "face " << i / 3 << " winds clockwise";
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_GE(m.uvs[i + k].x, -1e-5f);
                EXPECT_LE(m.uvs[i + k].x, 1 + 1e-5f);
            }
        }
    }
    // The outward check cannot tell up from down for a flat mesh through the origin, so the
    // plane's direction is checked by itself.
    EXPECT_GT(MeshArrays::build("plane").normals[0].y, 0.99f) << "the ground looks up";
}

TEST(UiCanvas, KeepsItsShapeCentredInAnyWindow) {
    // The tighter side sets the scale and the spare room is split evenly: 1920x720 allows 1.5
    // across but 1 down, so the scale is 1 and 640 spare pixels leave 320 on each side.
    struct Case {
        float w, h, scale, ox, oy;
    } cases[] = {{1280, 720, 1, 0, 0}, {640, 360, 0.5f, 0, 0}, {1920, 720, 1, 320, 0}, {1280, 1024, 1, 0, 152}};
    for (const Case& c : cases) {
        const UiCanvas k = UiCanvas::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(k.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(k.offset.x, c.ox);
        EXPECT_FLOAT_EQ(k.offset.y, c.oy);
    }
    // The input is x, y, width, height, but the result is two corners: at scale 0.5 the right edge
    // is (100 + 300) / 2 = 200 and the bottom is (200 + 40) / 2 = 120.
    const glm::vec4 r = UiCanvas::fit(640, 360).rect_to_window({100, 200, 300, 40});
    EXPECT_EQ(r, glm::vec4(50, 100, 200, 120));
}

// Two cameras tie at depth 2 to test the order rule, and two at depth 9 are out of the running,
// one by its component and one by its object.
TEST(ActiveCamera, IsTheLiveCameraOfHighestDepthLatestInTheHierarchy) {
    TestGame g;
    g.load_text(R"({"format": "velmora-scene/1", "name": "Cams", "objects": [
      {"name": "low", "components": [{"type": "Camera", "depth": -1}]},
      {"name": "first", "components": [{"type": "Camera", "depth": 2}]},
      {"name": "second", "components": [{"type": "Camera", "depth": 2}]},
      {"name": "off", "components": [{"type": "Camera", "enabled": false, "depth": 9}]},
      {"name": "hidden", "active": false, "components": [{"type": "Camera", "depth": 9}]}]})");
    ASSERT_NE(active_camera(g.engine()), nullptr);
    EXPECT_EQ(&active_camera(g.engine())->object(), &g.obj("second"));
    g.obj("second").off();
    EXPECT_EQ(&active_camera(g.engine())->object(), &g.obj("first"));
    // Here the component is enabled rather than its object, and depth 9 then beats the tie at 2.
    g.comp<Camera>("off").enable();
    EXPECT_EQ(&active_camera(g.engine())->object(), &g.obj("off"));
    // "second" is already off. "hidden" still has the greatest depth, but its object is inactive,
    // so no camera is left.
    for (const char* p : {"low", "first", "off"}) g.obj(p).off();
    EXPECT_EQ(active_camera(g.engine()), nullptr);
}

TEST(KeyboardInput, KeysMoveTheAxesWhenTheyChangeAndLeaveAScriptedAxisAlone) {
    Input input;
    KeyboardInput keys;
    // Events are built by hand and given straight to the handler, so no window or event queue is
    // involved.
    auto key = [&](Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        keys.handle(e, input, false);
    };
    input.set_axis("Vertical", 1);  // a runner script holds the throttle
    keys.update_axes(input, false);
    // The second call shows that repeated updates without a key change do not write a zero over
    // the script's value either.
    keys.update_axes(input, false);
    EXPECT_EQ(input.axis("Vertical"), 1) << "no key changed: the scripted throttle holds";
    // A key change takes the axis over from the script. With no time step passed, the axis jumps
    // straight to -1 instead of easing.
    key(SDL_KEYDOWN, SDL_SCANCODE_S);
    keys.update_axes(input, false);
    EXPECT_EQ(input.axis("Vertical"), -1);
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    keys.update_axes(input, true);  // the player starts typing: the keys count as let go
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.axis("Horizontal"), 0);
    // No new key event came in: Left was remembered as held during typing and counts again as soon
    // as typing ends.
    keys.update_axes(input, false);
    EXPECT_EQ(input.axis("Horizontal"), -1);
    key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    key(SDL_KEYUP, SDL_SCANCODE_S);
    keys.update_axes(input, false);
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.axis("Horizontal"), 0);
}

TEST(KeyboardInput, HeldKeysEaseTheAxesInAsAPedalWould) {
    Input input;
    KeyboardInput keys;
    auto key = [&](Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        keys.handle(e, input, false);
    };
    key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    // One step of 0.1 s gives 0.25 on the pedal and 0.2 on the steering, which is 2.5 and 2 per
    // second.
    keys.update_axes(input, false, {0, 0}, 0.1f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.25f);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.2f);
    // Four more steps make 0.5 s in all: the pedal is full at 0.4 s and must stop at 1, while the
    // steering only just arrives.
    for (int i = 0; i < 4; ++i) keys.update_axes(input, false, {0, 0}, 0.1f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f) << "full throttle after 0.4 s";
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
    key(SDL_KEYUP, SDL_SCANCODE_UP);
    keys.update_axes(input, false, {0, 0}, 0.1f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.5f) << "letting go is quicker";
    // A gamepad's trigger is analogue and goes straight through.
    keys.update_axes(input, false, {0, 0.3f}, 0.1f);
    // The released key falls from 0.5 to 0 in this step, so what remains is the pad's 0.3, not
    // eased.
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.3f);
}

TEST(GamepadInput, TriggersDriveSticksAndPadSteerAndNothingMovesAtRest) {
    using Raw = GamepadInput::Raw;
    // Raw holds SDL's integer ranges, where a stick pushed up is negative, while the expected v is
    // positive for forward. The halfway case is 20383, about 0.62 of the full range, because
    // travel is measured from the edge of the dead zone: about (20383 - 8000) / (32767 - 8000) =
    // 0.5.
    struct Case {
        const char* what;
        Raw pad;
        float h, v;
    } cases[] = {
        {"at rest", {}, 0, 0},
        {"sticks and triggers within their dead zones", {7000, -7000, 2000, 2500}, 0, 0},
        {"right trigger full", {0, 0, 0, 32767}, 0, 1},
        {"left trigger full: brake, then reverse", {0, 0, 32767, 0}, 0, -1},
        {"both triggers cancel", {0, 0, 32767, 32767}, 0, 0},
        {"stick full left", {-32768, 0}, -1, 0},
        {"stick pushed up drives forward", {0, -32768}, 0, 1},
        {"stick halfway right", {20383, 0}, 0.5f, 0},
        {"d-pad up and right", {0, 0, 0, 0, true, false, false, true}, 1, 1},
        {"trigger and d-pad add up, clamped", {0, 0, 0, 32767, true}, 0, 1},
    };
    for (const Case& c : cases) {
        const glm::vec2 a = GamepadInput::axes_of(c.pad);
        EXPECT_NEAR(a.x, c.h, 1e-3f) << c.what;
        EXPECT_NEAR(a.y, c.v, 1e-3f) << c.what;
    }
}

// The sky is drawn only from the row the renderer finds up: below it no pixel may look
// above the horizon (its colour there is the horizon's), and just above it some pixel
// must (else the rows are drawn for nothing). Cameras level, pitched up and down, rolled
// (the horizon runs across the screen at a slant: its lowest point lies at a side), and
// looking straight down or up.
TEST(SkyRows, TheSkyIsDrawnFromTheLowestRowThatLooksAboveTheHorizon) {
    struct Case {
        float pitch, yaw, roll;  // degrees; the game's pitch looks down when positive
        // Rows are given as GL's screen height, from -1 at the bottom to 1 at the top, so -1 means
        // every row and 1 means none.
        float exact;             // the answer where it is one of the ends, else 0
        const char* what;
    } cases[] = {{0, 0, 0, 0, "level"},
                 {12, 40, 0, 0, "pitched down"},
                 {-20, 200, 0, 0, "pitched up"},
                 {8, 0, 30, 0, "rolled"},
                 {5, 95, -50, 0, "rolled the other way"},
                 {90, 0, 0, 1, "straight down: no row"},
                 {-85, 10, 0, -1, "nearly straight up: every row"}};
    const int w = 320, h = 180;
    // An eye away from the origin makes the test fail if its position is left out of the view
    // directions.
    const glm::vec3 eye(3, 2, -7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Applied from right to left: roll about the camera's own axis, then pitch, then yaw about
        // the world's up.
        const glm::quat turn = glm::quat(glm::radians(glm::vec3(0, c.yaw, 0))) *
                               glm::quat(glm::radians(glm::vec3(c.pitch, 0, 0))) *
                               glm::quat(glm::radians(glm::vec3(0, 0, c.roll)));
        // As the renderer projects: +Z ahead, mirrored for GL.
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), float(w) / float(h), 0.3f, 400.0f) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
        const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(turn));
        const glm::mat4 inverse = glm::inverse(projection * view);
        const float from = SceneRenderer::sky_rows_from(inverse, eye);
        if (c.exact != 0) {
            EXPECT_EQ(from, c.exact);
        }
        // The highest look of a row's pixels, rows counted from the bottom.
        auto highest_in_row = [&](int row) {
            // Lower than the y of any unit vector, so the first pixel always replaces it.
            float best = -2;
            for (int x = 0; x < w; ++x) {
                // The pixel's centre on the far plane is taken back to the world. Dividing by w
                // undoes the perspective, and subtracting the eye leaves the direction of the
                // look.
                const glm::vec4 p = inverse * glm::vec4((x + 0.5f) / w * 2 - 1, (row + 0.5f) / h * 2 - 1, 1, 1);
                best = std::max(best, glm::normalize(glm::vec3(p) / p.w - eye).y);
            }
            return best;
        };
        // About -0.045, so the sky's horizon lies some 2.6 degrees below level.
        const float horizon = -0.1f / 2.2f;
        // Maps -1..1 to rows 0..180: -1 gives row 0, 0 gives row 90, and 1 gives 180, one past the
        // last row.
        const int first_row = int(std::floor((from + 1) * 0.5f * h));
        for (int row = 0; row < std::min(first_row, h); ++row)
            ASSERT_LE(highest_in_row(row), horizon) << "row " << row << " looks above the horizon, sky from " << from;
        // When no row is drawn, the loop above has already checked the whole picture and there is
        // nothing above to look at.
        if (first_row < h) {
            // Three rows and 0.01 of slack allow for rounding to whole rows and sampling at pixel
            // centres, yet still catch a start that is much too low.
            EXPECT_GT(highest_in_row(std::min(h - 1, first_row + 3)), horizon - 0.01f) << "sky from " << from;
        }
    }
}

}  // namespace
}  // namespace velmora::test

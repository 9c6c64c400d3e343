// A scene that loads is put into a fresh engine and played: frames of 1/30 s with every
// shown button clicked in turn and every slider moved. Content faults are fine (one fault
// line each); a crash, a sanitizer report, an escaped exception or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using namespace velmora;

namespace {

void collect(Object& o, std::vector<Handle<Component>>& buttons, std::vector<Handle<Component>>& sliders) {
    for (auto& c : o.components()) {
        if (dynamic_cast<Button*>(c.get())) buttons.push_back(c->handle());
        if (dynamic_cast<Slider*>(c.get())) sliders.push_back(c->handle());
    }
    for (auto& child : o.children()) collect(*child, buttons, sliders);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto engine = fuzz::make_engine();
    std::unique_ptr<Scene> scene;
    try {
        scene = engine->loader().load_text(fuzz::text_of(data, size), "fuzz.json");
    } catch (const LoadError&) {
        return 0;
    }
    engine->scenes().install(std::move(scene));
    for (int frame = 0; frame < 90 && !engine->device().quit_requested(); ++frame) {
        engine->frame(1.0 / 30.0, [&] {
            if (frame % 10 != 5 || !engine->scenes().current()) return;
            std::vector<Handle<Component>> buttons, sliders;
            for (auto& root : engine->scenes().current()->roots()) collect(*root, buttons, sliders);
            for (auto& h : buttons)
                if (auto* b = static_cast<Button*>(h.get()); b && b->live()) engine->guard(b, [&] { b->click(); });
            for (auto& h : sliders)
                if (auto* s = static_cast<Slider*>(h.get()); s && s->live())
                    engine->guard(s, [&] { s->slide(float(frame % 7) / 6.0f); });
        });
    }
    return 0;
}

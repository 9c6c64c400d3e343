#include "platform/desktop/UiLayer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/scene/LiveObjects.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiStyle.h"

namespace velmora {

namespace {

ImU32 colour_of(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

// A button's label is about half its height, as the menus lay them out.
float label_pixels(float rect_h, float scale) { return std::clamp(rect_h * 0.42f, 14.0f, 40.0f) * scale; }

// The handle of a component, read back when the action runs in the next frame: by then
// the component may be gone or hidden, and then the action does nothing.
template <class T, class F>
UiAction later(T& c, F f) {
    return [h = c.handle(), f] {
        if (auto* t = dynamic_cast<T*>(h.get()); t && t->live()) f(*t);
    };
}

}  // namespace

void UiLayer::collect(Engine& engine) {
    items_.clear();
    fields_.clear();
    hidden_texts_.clear();
    for_each_live_object(engine, [&](Object& o) {
        for (auto& c : o.components()) {
            Component* comp = c.get();
            if (dynamic_cast<Image*>(comp)) items_.push_back({comp, Kind::Image});
            else if (dynamic_cast<Text*>(comp)) items_.push_back({comp, Kind::Text});
            else if (dynamic_cast<Button*>(comp)) items_.push_back({comp, Kind::Button});
            else if (dynamic_cast<Slider*>(comp)) items_.push_back({comp, Kind::Slider});
            else if (auto* f = dynamic_cast<InputField*>(comp)) {
                items_.push_back({comp, Kind::Field});
                if (!f->live()) continue;
                // The field draws what was typed itself; its placeholder shows while it is empty.
                if (Text* t = f->text_component.get_or_null()) hidden_texts_.push_back(t);
                if (Text* p = f->placeholder.get_or_null(); p && !f->text().empty()) hidden_texts_.push_back(p);
            }
        }
    });
    // Images, texts and fields show only while live; buttons and sliders show greyed
    // while disabled, as they do on the phone.
    std::erase_if(items_, [&](const Item& i) {
        bool shows = i.c->live() || ((i.kind == Kind::Button || i.kind == Kind::Slider) &&
                                     i.c->object().active_in_hierarchy());
        if (i.kind == Kind::Button && !static_cast<const Button*>(i.c)->goes_with_shown_object()) shows = false;
        return !shows || std::find(hidden_texts_.begin(), hidden_texts_.end(), i.c) != hidden_texts_.end();
    });
}

void UiLayer::draw(Engine& engine, const UiCanvas& canvas, std::vector<UiAction>& actions,
                   const std::function<void()>& beneath) {
    collect(engine);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("##game-interface", nullptr, flags);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Dear ImGui gives the mouse to the first item submitted under it, and draws in the
    // order of submission: so the items are submitted from the top down, each into the
    // draw channel of its place in the hierarchy.
    const int n = int(items_.size());
    dl->ChannelsSplit(n + 1);
    for (int i = n - 1; i >= 0; --i) {
        dl->ChannelsSetCurrent(i + 1);
        ImGui::PushID(items_[std::size_t(i)].c);
        draw_item(items_[std::size_t(i)], canvas, actions);
        ImGui::PopID();
    }
    dl->ChannelsSetCurrent(0);
    if (beneath) beneath();
    dl->ChannelsMerge();
    ImGui::End();
    items_drawn_ = n;
}

void UiLayer::draw_item(const Item& item, const UiCanvas& canvas, std::vector<UiAction>& actions) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    auto rect_of = [&](const glm::vec4& r) { return canvas.rect_to_window(r); };
    auto place = [](const glm::vec4& w) {
        ImGui::SetCursorScreenPos({w.x, w.y});
        return ImVec2(std::max(1.0f, w.z - w.x), std::max(1.0f, w.w - w.y));
    };
    switch (item.kind) {
    case Kind::Image: {
        auto& img = static_cast<Image&>(*item.c);
        const glm::vec4 w = rect_of(img.rect);
        const unsigned int tex = img.texture ? textures_.get(img.texture.get()) : 0;
        if (tex) dl->AddImage(reinterpret_cast<ImTextureID>(std::uintptr_t(tex)), {w.x, w.y}, {w.z, w.w}, {0, 0},
                              {1, 1}, colour_of(img.color));
        else dl->AddRectFilled({w.x, w.y}, {w.z, w.w}, colour_of(img.color));
        // An image takes the clicks on it, so a panel covers what lies below, unless it
        // is only a mark shown over something else.
        if (img.raycastTarget) ImGui::InvisibleButton("##cover", place(w));
        break;
    }
    case Kind::Text: {
        auto& t = static_cast<Text&>(*item.c);
        fonts_.draw_text(dl, t.text(), rect_of(t.rect), t.size * canvas.scale, t.color, t.centred);
        break;
    }
    case Kind::Button: {
        auto& b = static_cast<Button&>(*item.c);
        const glm::vec4 w = rect_of(b.rect);
        // A finger-sized button would give a long label more than its width: it shrinks
        // to fit, leaving room for the tick of a choice at the left end.
        float px = label_pixels(b.rect.w, canvas.scale);
        {
            float room = (w.z - w.x) - 2 * ImGui::GetStyle().FramePadding.x - 8 * canvas.scale;
            if (!b.chosen_setting.empty()) room -= (w.w - w.y) * 0.22f * 2.3f * 2;
            const ImFont* f = fonts_.for_size(px);
            const float wide = f->CalcTextSizeA(px, FLT_MAX, 0, b.label.c_str()).x;
            if (wide > room && room > 0) px = std::max(12 * canvas.scale, px * room / wide);
        }
        ImFont* font = fonts_.for_size(px);
        ImGui::BeginDisabled(!b.live());
        ImGui::PushFont(font);
        ImGui::SetWindowFontScale(px / font->FontSize);
        // The chosen one of a choice is green and ticked; the others stay amber.
        const bool chosen =
            !b.chosen_setting.empty() && Engine::get().settings().get_int(b.chosen_setting) == b.chosen_value;
        ImGui::PushStyleColor(ImGuiCol_Text, chosen ? ui_style::kWhite : ui_style::kInk);
        if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, {0.20f, 0.62f, 0.32f, 1.0f});
        const ImVec2 size = place(w);
        if (ImGui::Button((b.label + "##button").c_str(), size)) actions.push_back(later(b, [](Button& x) { x.click(); }));
        ImGui::PopStyleColor(chosen ? 2 : 1);
        if (chosen) {  // a tick at the left end
            const float u = (w.w - w.y) * 0.22f, cx = w.x + u * 1.6f, cy = (w.y + w.w) / 2;
            const ImVec2 tick[3] = {{cx - u * 0.6f, cy}, {cx - u * 0.15f, cy + u * 0.5f}, {cx + u * 0.7f, cy - u * 0.55f}};
            ImGui::GetWindowDrawList()->AddPolyline(tick, 3, IM_COL32(255, 255, 255, 255), 0, 3.0f * canvas.scale);
        }
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
        ImGui::EndDisabled();
        break;
    }
    case Kind::Slider: {
        auto& s = static_cast<Slider&>(*item.c);
        const glm::vec4 w = rect_of(s.rect);
        const ImVec2 size = place(w);
        float v = s.value();
        ImGui::BeginDisabled(!s.live());
        ImFont* font = fonts_.for_size(16);
        ImGui::PushFont(font);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {4, std::max(0.0f, (size.y - font->FontSize) / 2)});
        ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, std::max(12.0f, size.y * 0.6f));
        ImGui::SetNextItemWidth(size.x);
        // The value shows on the slider, as a percentage of its range.
        char shown[16];
        const float range = s.max - s.min;
        std::snprintf(shown, sizeof shown, "%d%%%%", int(std::round(range > 0 ? (v - s.min) / range * 100 : 0)));
        const bool moved = ImGui::SliderFloat("##slider", &v, s.min, s.max, shown);
        // The first touch is a `slide` (it runs the slider's press actions); moving on
        // while held only changes the value.
        if (ImGui::IsItemActivated()) actions.push_back(later(s, [v](Slider& x) { x.slide(v); }));
        else if (moved) actions.push_back(later(s, [v](Slider& x) { x.set_value(v); }));
        ImGui::PopStyleVar(2);
        ImGui::PopFont();
        ImGui::EndDisabled();
        break;
    }
    case Kind::Field: {
        auto& f = static_cast<InputField&>(*item.c);
        const glm::vec4 w = rect_of(f.rect);
        const Text* label = f.text_component.get_or_null();
        const float px = (label ? label->size : 26.0f) * canvas.scale;
        ImFont* font = fonts_.for_size(px);
        ImGui::PushFont(font);
        ImGui::SetWindowFontScale(px / font->FontSize);
        const ImVec2 size = place(w);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {12 * canvas.scale, std::max(0.0f, (size.y - px) / 2)});
        if (label) ImGui::PushStyleColor(ImGuiCol_Text, {label->color.r, label->color.g, label->color.b, label->color.a});
        ImGui::SetNextItemWidth(size.x);
        std::string typed = f.text();
        if (host_keyboard_) {
            // The host's keyboard types; the field shows what it has, framed while it
            // takes the text.
            ImGui::InputText("##field", &typed, ImGuiInputTextFlags_ReadOnly);
            if (typing_into_.get() == &f)
                dl->AddRect({w.x, w.y}, {w.z, w.w}, ImGui::ColorConvertFloat4ToU32(ui_style::kAmber),
                            ImGui::GetStyle().FrameRounding, 0, 3 * canvas.scale);
        } else if (ImGui::InputText("##field", &typed)) {
            actions.push_back(later(f, [typed](InputField& x) { x.type(typed); }));
        }
        fields_.push_back({f.handle(), w});
        if (label) ImGui::PopStyleColor();
        ImGui::PopStyleVar();
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
        break;
    }
    }
}

}  // namespace velmora

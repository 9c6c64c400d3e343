/*
 * Bakes one typeface at several sizes and draws wrapped text with it. load() has to run first: it
 * leaves at least one font in the list, which for_size() relies on. draw_text() takes its font
 * from there, breaks the text into lines, then places them as one block.
 */
#include "platform/desktop/UiFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

namespace velmora {

static const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Must stay in growing order, since for_size() returns the first size that is large enough.
static const float kSizes[] = {16, 22, 30, 40, 56, 80};

void UiFonts::load() {
    ImGuiIO& io = ImGui::GetIO();
    fonts_.clear();
    const char* file = nullptr;
    for (const char* f : kFontFiles) {
        std::error_code ec;
        if (std::filesystem::exists(f, ec)) {
            file = f;
            break;
        }
    }
    truetype_ = file != nullptr;
    for (float size : kSizes) {
        ImFontConfig cfg;
        // The built-in font learns its size from here alone, as AddFontDefault has no size
        // argument.
        cfg.SizePixels = size;
        ImFont* font = file ? io.Fonts->AddFontFromFileTTF(file, size, &cfg, io.Fonts->GetGlyphRangesDefault())
                            : io.Fonts->AddFontDefault(&cfg);
        if (font) fonts_.push_back(font);
    }
    if (fonts_.empty()) fonts_.push_back(io.Fonts->AddFontDefault());
    io.FontDefault = fonts_.front();
}

ImFont* UiFonts::for_size(float pixels) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels) return f;
    // Above the largest baked size the last font serves, scaled up.
    return fonts_.back();
}

void UiFonts::draw_text(ImDrawList* dl, const std::string& text, const glm::vec4& r, float pixels,
                        const glm::vec4& colour, bool centred) const {
    if (text.empty() || pixels <= 0) return;
    ImFont* font = for_size(pixels);
    const float wrap = std::max(1.0f, r.z - r.x);
    const ImU32 col = ImGui::ColorConvertFloat4ToU32({colour.r, colour.g, colour.b, colour.a});
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // Lines one by one, so that each can be centred.
    std::vector<std::pair<const char*, const char*>> lines;
    for (const char* s = begin; s < end;) {
        const char* stop = font->CalcWordWrapPositionA(pixels / font->FontSize, s, end, wrap);
        // Moving on by at least one byte keeps the loop from standing still.
        if (stop == s) stop = s + 1;  // a word wider than the rect, or an empty line
        const char* line_end = stop;
        while (line_end > s && (line_end[-1] == ' ' || line_end[-1] == '\n')) --line_end;
        lines.push_back({s, line_end});
        s = stop;
        if (s < end && *s == '\n') ++s;
        else
            while (s < end && *s == ' ') ++s;
    }
    const float line_h = pixels * 1.15f;
    // Two lines at 20 pixels take 2 x 23 = 46, so in a rect 100 high they start 27 below its top.
    // A block taller than the rect starts at the top and runs out below.
    float y = r.y + std::max(0.0f, (r.w - r.y - line_h * float(lines.size())) / 2);
    for (auto [s, e] : lines) {
        float x = r.x;
        if (centred) x += std::max(0.0f, (wrap - font->CalcTextSizeA(pixels, FLT_MAX, 0, s, e).x) / 2);
        dl->AddText(font, pixels, {x, y + (line_h - pixels) / 2}, col, s, e);
        y += line_h;
    }
}

}  // namespace velmora

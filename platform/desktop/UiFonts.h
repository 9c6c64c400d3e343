#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace velmora {

// The interface's fonts: one TrueType face (DejaVu Sans from the system, or Dear ImGui's
// built-in font where it is missing) baked at a few pixel sizes. A text of any size is
// drawn from the nearest size at or above it, scaled down, so it stays sharp.
class UiFonts {
public:
    // Adds the fonts to the current ImGui context's atlas; call before its first frame.
    void load();
    ImFont* for_size(float pixels) const;
    bool has_truetype() const { return truetype_; }
    // Draws `text` at `pixels` inside the window rect `r` (left, top, right, bottom),
    // wrapped at its width and centred vertically; `centred` centres each line too.
    void draw_text(ImDrawList* dl, const std::string& text, const glm::vec4& r, float pixels, const glm::vec4& colour,
                   bool centred = false) const;

private:
    std::vector<ImFont*> fonts_;  // by growing size
    bool truetype_ = false;
};

}  // namespace velmora

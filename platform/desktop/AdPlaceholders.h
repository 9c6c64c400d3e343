#pragma once
#include <vector>

#include "platform/desktop/UiCanvas.h"
#include "platform/desktop/UiLayer.h"

namespace velmora {

class AdService;
class UiFonts;

// The ad service's house-ad placeholders, over the game's interface: a strip at the top
// for banner slot 0 and one at the bottom left for slot 1 while they are visible, and a
// full-screen card for an interstitial that the player closes (the Close button or
// Escape). With ads switched off (--no-ads) nothing shows.
class AdPlaceholders {
public:
    explicit AdPlaceholders(const UiFonts& fonts) : fonts_(fonts) {}

    void draw(AdService& ads, const UiCanvas& canvas, std::vector<UiAction>& actions);

    // Banner places on the 1280 x 720 canvas.
    static constexpr float kTopBanner[4] = {340, 0, 600, 48};
    static constexpr float kBottomLeftBanner[4] = {0, 672, 420, 48};

private:
    void banner(int slot, const float (&rect)[4], const UiCanvas& canvas);
    void card(AdService& ads, const UiCanvas& canvas, std::vector<UiAction>& actions);

    const UiFonts& fonts_;
};

}  // namespace velmora

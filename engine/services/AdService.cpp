/*
 * Tracks which banners are visible and takes one interstitial at a time from loading to ready to
 * showing, with a trace line for each show or hide request, even one that changes nothing.
 */
#include "engine/services/AdService.h"

#include <string>

#include "engine/core/Trace.h"

namespace velmora {

AdService::AdService(Trace& trace, bool enabled) : trace_(trace), enabled_(enabled) {}

void AdService::show_banner(int slot) {
    trace_.emit("ad show-banner " + std::to_string(slot));
    if (enabled_ && slot >= 0 && slot < 2) visible_[slot] = true;
}

void AdService::hide_banner(int slot) {
    trace_.emit("ad hide-banner " + std::to_string(slot));
    if (slot >= 0 && slot < 2) visible_[slot] = false;
}

void AdService::show_interstitial() {
    trace_.emit("ad interstitial");
    if (!enabled_ || !ready_ || showing_) return;  // nothing ready: nothing now, it keeps loading
    ready_ = false;
    showing_ = true;
    loading_ = 0;
    ++shown_;
}

void AdService::close_interstitial() { showing_ = false; }

void AdService::update(double seconds) {
    // Loading does not wait for the card to close. With updates of 0.4 s, the third reaches 1.2
    // and makes the next one ready.
    if (!enabled_ || ready_) return;
    loading_ += seconds;
    if (loading_ >= load_seconds) ready_ = true;
}

}  // namespace velmora

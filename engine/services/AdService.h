#pragma once

namespace velmora {

class Trace;

// The advertising service: banner slots 0 and 1 with visible flags, and interstitials
// that are ready a short while after loading and used up when shown. Every request is
// traced. Switched off, it takes requests and shows nothing.
class AdService {
public:
    AdService(Trace& trace, bool enabled);

    void show_banner(int slot);
    void hide_banner(int slot);
    void show_interstitial();

    bool banner_visible(int slot) const { return slot >= 0 && slot < 2 && visible_[slot]; }
    bool interstitial_ready() const { return ready_; }
    bool interstitial_showing() const { return showing_; }
    int interstitials_shown() const { return shown_; }
    void close_interstitial();  // the player closes the full-screen card
    // Advances loading by `seconds` of real time.
    void update(double seconds);
    bool enabled() const { return enabled_; }

    static constexpr double load_seconds = 1.0;

private:
    Trace& trace_;
    bool enabled_;
    bool visible_[2] = {false, false};
    bool ready_ = false;
    bool showing_ = false;
    double loading_ = 0;
    int shown_ = 0;
};

}  // namespace velmora

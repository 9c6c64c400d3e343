#pragma once
#include <vector>

namespace velmora::audio {

// A peak limiter for the mixed output, stereo, sample by sample: it looks `lookahead`
// seconds ahead (the output is that much late), so its gain has come down smoothly by the
// time a loud peak arrives, and no sample leaves above the ceiling; it recovers over
// `release` seconds. Quieter sound passes through unchanged.
class Limiter {
public:
    Limiter(int rate, float ceiling, float lookahead = 0.0015f, float release = 0.15f);

    // In place, interleaved left/right, `frames` frames.
    void process(float* lr, int frames);
    float gain() const { return gain_; }
    int delay_frames() const { return ahead_; }

private:
    int ahead_;
    float ceiling_, release_;
    std::vector<float> delay_;  // the last ahead_ frames, left/right
    std::vector<float> need_;   // the gain each of the last ahead_ + 1 frames needs
    std::vector<float> held_;   // the least of those, over the last ahead_ frames
    int at_ = 0;                // where the next frame goes in the rings
    float gain_ = 1.0f;
};

}  // namespace velmora::audio

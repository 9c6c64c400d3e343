#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace velmora::audio {

Limiter::Limiter(int rate, float ceiling, float lookahead, float release)
    : ahead_(std::max(1, int(std::lround(lookahead * float(rate))))),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(1e-3f, release) * float(rate)))),
      delay_(std::size_t(2 * ahead_), 0.0f),
      need_(std::size_t(ahead_ + 1), 1.0f),
      held_(std::size_t(ahead_), 1.0f) {}

void Limiter::process(float* lr, int frames) {
    const int n = ahead_;
    for (int f = 0; f < frames; ++f) {
        float* x = lr + 2 * f;
        const float peak = std::max(std::fabs(x[0]), std::fabs(x[1]));
        need_[std::size_t(at_ % (n + 1))] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The least gain any frame of the window needs, then its mean over the window: a
        // ramp that reaches a peak's gain by the time the peak comes out of the delay.
        const float least = *std::min_element(need_.begin(), need_.end());
        held_[std::size_t(at_ % n)] = least;
        float sum = 0;
        for (float h : held_) sum += h;
        const float smooth = sum / float(n);
        gain_ = std::min(smooth, gain_ + (1.0f - gain_) * release_);
        float* late = &delay_[std::size_t(2 * (at_ % n))];
        const float l = late[0], r = late[1];
        late[0] = x[0];
        late[1] = x[1];
        x[0] = l * gain_;
        x[1] = r * gain_;
        at_ = (at_ + 1) % (n * (n + 1));
    }
}

}  // namespace velmora::audio

#pragma once
#include <map>
#include <set>
#include <string>

namespace velmora {

// The game's input: axes "Vertical" and "Horizontal" in [-1, 1], and keys that went
// down in this frame. The runner's script and the window feed it.
class Input {
public:
    float axis(const std::string& name) const;
    void set_axis(const std::string& name, float value);  // clamped to [-1, 1]; NaN is ignored
    bool key_down(const std::string& key) const { return down_.count(key) != 0; }
    // Queues a key press for the next frame.
    void press_key(const std::string& key) { pending_.insert(key); }
    // A key that goes down in the current frame (the runner's input phase).
    void key_down_now(const std::string& key) { down_.insert(key); }
    // At the start of a frame: the queued presses become this frame's key-downs.
    void begin_frame();

private:
    std::map<std::string, float> axes_;
    std::set<std::string> down_, pending_;
};

}  // namespace velmora

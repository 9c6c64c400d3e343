#pragma once
#include <string>

namespace velmora {

// Writes what the current GL framebuffer shows (`w` x `h` pixels, read before the swap)
// to a PNG file; false, with the cause in `error`, when it cannot be written.
bool save_screenshot(const std::string& path, int w, int h, std::string& error);

}  // namespace velmora

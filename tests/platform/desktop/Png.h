#pragma once
// A PNG read back for checking what the window showed.
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::test {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    static Png read(const std::string& path) {
        Png p;
        int n = 0;
        if (unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 3)) {
            p.rgb.assign(d, d + std::size_t(p.w) * std::size_t(p.h) * 3);
            stbi_image_free(d);
        }
        return p;
    }
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* q = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
        return {q[0], q[1], q[2]};
    }
};

// Colours as the scene files write them, 0..1, within `tol` of 255ths.
inline bool near(std::array<int, 3> px, float r, float g, float b, int tol = 6) {
    return std::abs(px[0] - int(r * 255 + 0.5f)) <= tol && std::abs(px[1] - int(g * 255 + 0.5f)) <= tol &&
           std::abs(px[2] - int(b * 255 + 0.5f)) <= tol;
}

}  // namespace velmora::test

#include "platform/desktop/TextureCache.h"

#include <GL/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

#include "engine/assets/Texture.h"

namespace velmora {

static std::string key_of(const Texture& t) {
    if (!t.file.empty()) return "file:" + t.file;
    char buf[160];
    std::snprintf(buf, sizeof buf, "checker:%g,%g,%g/%g,%g,%g/%d", t.checker_a.r, t.checker_a.g, t.checker_a.b,
                  t.checker_b.r, t.checker_b.g, t.checker_b.b, t.size);
    return buf;
}

static std::uint8_t byte_of(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

TextureCache::~TextureCache() {
    for (auto& [key, id] : textures_)
        if (id) glDeleteTextures(1, &id);
}

unsigned int TextureCache::get(const Texture& t) {
    const std::string key = key_of(t);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const unsigned int id = upload(t);
    textures_.emplace(key, id);
    return id;
}

unsigned int TextureCache::upload(const Texture& t) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!t.file.empty()) {
        const std::string path = (content_dir_ / t.file).string();
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!data) {
            if (reported_.insert(path).second)
                std::cerr << "velmora: texture " << t.name << ": " << path << ": " << stbi_failure_reason()
                          << "; drawn without it\n";
            return 0;
        }
        pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
        stbi_image_free(data);
    } else {
        // Eight squares a side, whatever the size.
        w = h = std::max(8, t.size);
        const int cell = std::max(1, w / 8);
        pixels.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec3 c = ((x / cell + y / cell) % 2 == 0) ? t.checker_a : t.checker_b;
                std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = byte_of(c.r), p[1] = byte_of(c.g), p[2] = byte_of(c.b), p[3] = 255;
            }
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.file.empty() ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace velmora

/*
 * Turns texture descriptions and encoded image bytes into GL textures, and keeps them by key so
 * that a repeated request gets the same id. One map serves file textures, generated checkers and
 * embedded images, with key prefixes to keep them apart; an image can have several keys that lead
 * to one id. An id of 0 stands for a texture that could not be loaded, and it is remembered like
 * the others. The GL context must be current for uploads, filter changes and destruction. Uploads
 * and filter changes leave no 2D texture bound on the active unit.
 */
#include "platform/desktop/TextureCache.h"

#include <SDL_video.h>

#include "platform/desktop/Gl.h"
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

#include "engine/assets/Texture.h"

namespace velmora {

// The texture's name is not part of the key, so checkers with equal colours and size share one
// texture. Colours are compared as printed, to six significant digits.
static std::string key_of(const Texture& t) {
    if (!t.file.empty()) return "file:" + t.file;
    char buf[160];
    std::snprintf(buf, sizeof buf, "checker:%g,%g,%g/%g,%g,%g/%d", t.checker_a.r, t.checker_a.g, t.checker_a.b,
                  t.checker_b.r, t.checker_b.g, t.checker_b.b, t.size);
    return buf;
}

// Rounds to the nearest step rather than down: 0.5 becomes 128. Clamping first keeps the
// conversion within a byte.
static std::uint8_t byte_of(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

TextureCache::~TextureCache() {
    // An image that several models share is one texture under several keys.
    std::set<unsigned int> ids;
    // Collected into a set first so that each id is deleted once; the zeros of failed loads are
    // left out.
    for (auto& [key, id] : textures_)
        if (id) ids.insert(id);
    for (unsigned int id : ids) glDeleteTextures(1, &id);
}

unsigned int TextureCache::get(const Texture& t) {
    const std::string key = key_of(t);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const unsigned int id = upload(t);
    // A failed load is stored too, as 0, so a missing file is not read from disk again on each
    // request.
    textures_.emplace(key, id);
    return id;
}

unsigned int TextureCache::upload(const Texture& t) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!t.file.empty()) {
        const std::string path = (content_dir_ / t.file).string();
        int channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts
        // four bytes per pixel and not `channels`.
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
                // With a size of 64 a cell is 8 texels, so texel (9, 0) has cell sum 1 and takes
                // the second colour.
                const glm::vec3 c = ((x / cell + y / cell) % 2 == 0) ? t.checker_a : t.checker_b;
                std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = byte_of(c.r), p[1] = byte_of(c.g), p[2] = byte_of(c.b), p[3] = 255;
            }
    }
    return upload_pixels(w, h, pixels.data(), !t.file.empty());
}

unsigned int TextureCache::get_encoded(const std::string& key, const std::vector<unsigned char>& bytes,
                                       const std::string& what) {
    // The key alone decides here: bytes passed with a known key are not looked at.
    auto it = textures_.find("encoded:" + key);
    if (it != textures_.end()) return it->second;
    // The same image in several models (the shared palette, the facades, the asphalt) is
    // one texture: a draw that changes texture costs a driver far more than one that
    // does not, and the models' draws can then be merged.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    const std::string same = "bytes:" + std::to_string(hash) + ":" + std::to_string(bytes.size());
    if (!bytes.empty()) {
        auto shared = textures_.find(same);
        if (shared != textures_.end()) {
            textures_.emplace("encoded:" + key, shared->second);
            return shared->second;
        }
    }
    int w = 0, h = 0, channels = 0;
    unsigned int id = 0;
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (data) {
        id = upload_pixels(w, h, data, true);
        stbi_image_free(data);
    } else if (reported_.insert(key).second) {
        std::cerr << "velmora: " << what << ": " << (bytes.empty() ? "no image data" : stbi_failure_reason())
                  << "; drawn without it\n";
    }
    textures_.emplace("encoded:" + key, id);
    // Only a decoded image is shared by its bytes. A failure stays under its own key, so another
    // model with the same bad image gets its own message.
    if (id && !bytes.empty()) textures_.emplace(same, id);
    return id;
}

void TextureCache::set_filtering(float a, bool trilinear) {
    // A negative value means the driver has not been asked yet; the question waits until here
    // because it needs a GL context.
    if (max_anisotropy_ < 0) {
        // An extension everywhere (GL, GLES, WebGL); without it, plain trilinear filtering.
        GLfloat m = 1;
        if (SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
            SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m);
        while (glGetError() != GL_NO_ERROR) {
        }
        max_anisotropy_ = std::max(1.0f, m);
    }
    // Clamped before the comparison, so asking for 16 again and again where the driver stops at 8
    // still counts as no change.
    a = std::clamp(a, 1.0f, max_anisotropy_);
    if (a == anisotropy_ && trilinear == trilinear_) return;
    anisotropy_ = a;
    trilinear_ = trilinear;
    for (auto& [key, id] : textures_) {
        if (!id) continue;
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter());
        apply_anisotropy(id);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextureCache::set_lies_flat(unsigned int id, bool flat) {
    // Returns before any GL call when nothing changes, so repeated calls with the same answer cost
    // only a lookup.
    if (!id || flat == flat_.contains(id)) return;
    if (flat) flat_.insert(id);
    else flat_.erase(id);
    glBindTexture(GL_TEXTURE_2D, id);
    apply_anisotropy(id);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Of the bound texture `id`.
void TextureCache::apply_anisotropy(unsigned int id) const {
    if (max_anisotropy_ > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, flat_.contains(id) ? anisotropy_ : 1.0f);
}

// Both choices read mipmaps, so a texture without its full chain would be incomplete;
// upload_pixels generates one for each texture.
int TextureCache::min_filter() const { return trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST; }

// `rgba` must hold w * h * 4 bytes and can be freed on return, since GL copies it. A new texture
// starts without anisotropy until set_lies_flat marks it.
unsigned int TextureCache::upload_pixels(int w, int h, const unsigned char* rgba, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter());
    // Checkers keep their hard edges up close.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace velmora

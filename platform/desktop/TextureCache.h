#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {

struct Texture;

// OpenGL textures for the content's texture assets: image files (read with stb_image),
// generated checkers and the images of models, with mipmaps. Textures are keyed by what they show, not by the asset's
// address, since a scene load frees the assets and new ones may land at the same place.
class TextureCache {
public:
    explicit TextureCache(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for `t`; 0 (draw untextured) for a file that cannot be read, which
    // is reported once.
    unsigned int get(const Texture& t);
    // The GL texture for an encoded image (PNG or JPEG bytes of a model) under `key`; 0
    // when it cannot be decoded, which is reported once, naming `what`.
    unsigned int get_encoded(const std::string& key, const std::vector<unsigned char>& bytes, const std::string& what);
    // Filtering of the textures of the world: anisotropic (1 for none) and between mipmap
    // levels (trilinear) or from the nearest level alone (half the texel reads, which a
    // software rasteriser feels); applied to every texture, now and later. Anisotropic
    // filtering goes only to the textures that lie flat (below).
    void set_filtering(float anisotropy, bool trilinear);
    // Whether texture `id` lies mostly on flat, upward surfaces (roads, pavements, grass),
    // seen from the camera at a grazing angle: only they gain from anisotropic filtering,
    // which costs a software rasteriser dearly on every pixel of a texture that has it.
    void set_lies_flat(unsigned int id, bool flat);

private:
    void apply_anisotropy(unsigned int id) const;
    unsigned int upload(const Texture& t);
    unsigned int upload_pixels(int w, int h, const unsigned char* rgba, bool smooth);
    int min_filter() const;
    float anisotropy_ = 1, max_anisotropy_ = -1;
    bool trilinear_ = true;

    std::filesystem::path content_dir_;
    std::map<std::string, unsigned int> textures_;
    std::set<std::string> reported_;
    std::set<unsigned int> flat_;
};

}  // namespace velmora

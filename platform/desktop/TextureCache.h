#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace velmora {

struct Texture;

// OpenGL textures for the content's texture assets: image files (read with stb_image)
// and generated checkers. Textures are keyed by what they show, not by the asset's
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

private:
    unsigned int upload(const Texture& t);

    std::filesystem::path content_dir_;
    std::map<std::string, unsigned int> textures_;
    std::set<std::string> reported_;
};

}  // namespace velmora

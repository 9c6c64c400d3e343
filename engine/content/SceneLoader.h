#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/Scene.h"

namespace velmora {

class Registry;

// A scene or content file that cannot be used: names the file, the JSON pointer of the
// place and the cause. Nothing of such a file is loaded.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string pointer, std::string cause);
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& cause() const { return cause_; }

private:
    std::string file_, pointer_, cause_;
};

// Reads scene files (format "velmora-scene/1") into scenes that are not yet live.
class SceneLoader {
public:
    SceneLoader(const Registry& registry, std::filesystem::path content_dir)
        : registry_(registry), content_dir_(std::move(content_dir)) {}

    // content/scenes/NAME.json
    std::unique_ptr<Scene> load(const std::string& scene_name) const;
    std::unique_ptr<Scene> load_file(const std::filesystem::path& file, const std::string& expected_name) const;
    // From text already in memory (tests); `file` only names it in messages.
    std::unique_ptr<Scene> load_text(const std::string& text, const std::string& file,
                                     const std::string& expected_name = "") const;
    // content/index.json: the first scene's name.
    std::string first_scene() const;

    const std::filesystem::path& content_dir() const { return content_dir_; }

private:
    const Registry& registry_;
    std::filesystem::path content_dir_;
};

}  // namespace velmora

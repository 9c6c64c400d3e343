#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace velmora {

class Engine;

// Scenes by name from the content. A load takes effect at the end of the frame: the
// old scene's objects (and every sequence they run) end, except objects kept across
// loads, which are rooted at their own name.
class SceneManager {
public:
    // `source` builds a scene by name, or throws what it cannot load.
    using Source = std::function<std::unique_ptr<Scene>(const std::string& name)>;
    SceneManager(Engine& engine, Source source);
    ~SceneManager();

    // Requests a load; traced as "load NAME". The last request of a frame wins.
    void load(const std::string& name);
    bool load_pending() const { return pending_.has_value(); }
    // Loads now, outside any frame (the first scene, tests); throws what the source throws.
    void load_now(const std::string& name);
    // Puts an already built scene in place (tests build scenes in code).
    void install(std::unique_ptr<Scene> scene);
    // End of frame: performs the pending load. A scene that cannot be loaded is
    // reported and the current scene stays.
    void apply_pending();

    Scene* current() const { return current_.get(); }
    const std::string& current_name() const;
    const std::vector<std::unique_ptr<Object>>& survivors() const { return survivors_; }
    // An object by path: the current scene's, or a survivor's (rooted at its name).
    Object* find(const std::string& path) const;
    // Moves a root object of the current scene to the survivors.
    void keep_across_loads(Object& root);
    // Removes a root (scene or survivor) and returns it; used when destroying.
    std::unique_ptr<Object> detach_root(Object& root);

    int loads() const { return loads_; }

private:
    void replace(std::unique_ptr<Scene> next);

    Engine& engine_;
    Source source_;
    std::unique_ptr<Scene> current_;
    std::vector<std::unique_ptr<Object>> survivors_;
    std::optional<std::string> pending_;
    int loads_ = 0;
};

}  // namespace velmora

/*
 * Swaps one scene for another while chosen root objects live on. A load request only records a
 * name; apply_pending later builds that scene through the source and hands it to replace, which
 * load_now and install reach directly. Survivors sit in a list of their own that replace leaves
 * alone, so lookup and detaching try the current scene first, then that list.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/ContentFault.h"

namespace velmora {

SceneManager::SceneManager(Engine& engine, Source source) : engine_(engine), source_(std::move(source)) {}

SceneManager::~SceneManager() = default;

const std::string& SceneManager::current_name() const {
    static const std::string none;
    return current_ ? current_->name() : none;
}

void SceneManager::load(const std::string& name) {
    engine_.trace().emit("load " + name);
    pending_ = name;
}

void SceneManager::load_now(const std::string& name) {
    replace(source_(name));
}

void SceneManager::install(std::unique_ptr<Scene> scene) { replace(std::move(scene)); }

void SceneManager::apply_pending() {
    if (!pending_) return;
    std::string name = *pending_;
    // Cleared before the build, so a failed load is not tried again every frame, and a load
    // requested while the new scene starts stays pending for the next call.
    pending_.reset();
    std::unique_ptr<Scene> next;
    try {
        next = source_(name);
    } catch (const std::exception& e) {
        engine_.report_fault(nullptr, ContentFault("SceneManager", name, e.what()));
        return;
    }
    replace(std::move(next));
}

// The old roots are deactivated while their scene is still current, and only then destroyed.
// `next` must not be null: it is dereferenced once installed.
void SceneManager::replace(std::unique_ptr<Scene> next) {
    if (current_) {
        std::vector<Object*> roots;
        for (auto& r : current_->roots()) roots.push_back(r.get());
        engine_.deactivate_roots(roots);
        current_.reset();
    }
    current_ = std::move(next);
    ++loads_;
    engine_.scene_installing(*current_);
    std::vector<Object*> roots;
    // All roots enter the world before the first one is activated.
    for (auto& r : current_->roots()) {
        r->set_in_world(true);
        roots.push_back(r.get());
    }
    engine_.trace().emit("scene " + current_->name());
    engine_.activate_roots(roots);
    engine_.scene_started();
}

Object* SceneManager::find(const std::string& path) const {
    if (current_)
        if (Object* o = current_->find(path)) return o;
    return find_path(survivors_, path);
}

void SceneManager::keep_across_loads(Object& root) {
    if (!current_) return;
    auto owned = current_->detach_root(root);
    if (!owned) return;
    owned->set_in_world(true);
    survivors_.push_back(std::move(owned));
    survivors_.back()->mark_survivor();
}

std::unique_ptr<Object> SceneManager::detach_root(Object& root) {
    if (current_)
        if (auto p = current_->detach_root(root)) return p;
    for (auto it = survivors_.begin(); it != survivors_.end(); ++it) {
        if (it->get() == &root) {
            auto p = std::move(*it);
            survivors_.erase(it);
            return p;
        }
    }
    return nullptr;
}

}  // namespace velmora

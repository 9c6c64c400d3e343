/*
 * Owns the current scene and the root objects that outlive it. load() only notes a name;
 * apply_pending() later reads that scene and hands it to replace(), which load_now() and install()
 * reach at once. Lookups and detaching try the current scene first, then the survivors.
 */
#include "platform/SceneManager.h"

#include "platform/Engine.h"

namespace velmora {

SceneManager::SceneManager(Engine& engine, std::filesystem::path content_dir)
    : engine_(engine), loader_(engine.registry(), std::move(content_dir)) {}

SceneManager::~SceneManager() = default;

const std::string& SceneManager::current_name() const {
    static const std::string none;
    return current_ ? current_->name() : none;
}

void SceneManager::load(const std::string& name) {
    engine_.trace().emit("load " + name);
    // A later request overwrites an earlier one, though both are traced.
    pending_ = name;
}

void SceneManager::load_now(const std::string& name) {
    // A LoadError passes to the caller here, unlike in apply_pending().
    replace(loader_.load(name));
}

void SceneManager::install(std::unique_ptr<Scene> scene) { replace(std::move(scene)); }

void SceneManager::apply_pending() {
    if (!pending_) return;
    std::string name = *pending_;
    // Cleared before loading, so a failed load is not retried and a load() made while the new
    // scene activates stays pending.
    pending_.reset();
    std::unique_ptr<Scene> next;
    try {
        next = loader_.load(name);
    } catch (const LoadError& e) {
        engine_.report_fault(nullptr, ContentFault("SceneManager", name, e.what()));
        // The old scene stays in place, as replace() is not reached.
        return;
    }
    replace(std::move(next));
}

void SceneManager::replace(std::unique_ptr<Scene> next) {
    if (current_) {
        std::vector<Object*> roots;
        for (auto& r : current_->roots()) roots.push_back(r.get());
        // Deactivation comes first, while the old objects still exist.
        engine_.deactivate_roots(roots);
        current_.reset();
    }
    // Set before activation, so find() already searches the new scene when its objects wake.
    current_ = std::move(next);
    ++loads_;
    if (current_->skybox) engine_.rendering().init_skybox(current_->skybox);
    std::vector<Object*> roots;
    for (auto& r : current_->roots()) {
        r->set_in_world(true);
        roots.push_back(r.get());
    }
    engine_.trace().emit("scene " + current_->name());
    engine_.activate_roots(roots);
    engine_.settings().save_soon();
}

Object* SceneManager::find(const std::string& path) const {
    if (current_)
        if (Object* o = current_->find(path)) return o;
    return find_path(survivors_, path);
}

void SceneManager::keep_across_loads(Object& root) {
    if (!current_) return;
    auto owned = current_->detach_root(root);
    // Not a root of the current scene, for instance one already kept: nothing changes.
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

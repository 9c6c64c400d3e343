/*
 * Walks the active objects of the current scene, if there is one, and then the survivors.
 */
#include "engine/scene/LiveObjects.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"

namespace velmora {

// An inactive object hides its whole subtree. visit must not add or remove siblings of o, because
// the caller is iterating over their vector.
static void visit_tree(Object& o, const std::function<void(Object&)>& visit) {
    if (!o.active_in_hierarchy()) return;
    visit(o);
    for (auto& child : o.children()) visit_tree(*child, visit);
}

void for_each_live_object(Engine& engine, const std::function<void(Object&)>& visit) {
    SceneManager& scenes = engine.scenes();
    if (Scene* scene = scenes.current())
        for (auto& root : scene->roots()) visit_tree(*root, visit);
    for (auto& root : scenes.survivors()) visit_tree(*root, visit);
}

}  // namespace velmora

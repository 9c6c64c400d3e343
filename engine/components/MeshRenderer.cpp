/*
 * Binds the renderer's scene fields and fills two values on first need: the node's index in the
 * model and the private material.
 */
#include "engine/components/MeshRenderer.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh)
        .field("size", &MeshRenderer::size)
        .field("material", &MeshRenderer::shared_)
        .field("model", &MeshRenderer::model_)
        .field("node", &MeshRenderer::node)
        .field("expand", &MeshRenderer::expand)
        .field("subtree", &MeshRenderer::subtree)
        .field("hide", &MeshRenderer::hide);
}

// The index is kept with the model's serial, so a model with another serial is searched again, and
// a failed search is remembered too.
int MeshRenderer::node_index() const {
    const Model* m = model();
    if (!m || node.empty()) return -1;
    if (node_serial_ != m->serial) {
        node_index_ = m->find_node(node);
        node_serial_ = m->serial;
    }
    return node_index_;
}

// Without a shared material the instance is a new default one named after the object's path.
Material& MeshRenderer::material() {
    if (!instance_) {
        if (shared_) instance_ = shared_->instance_for(object().path());
        else instance_ = std::make_shared<Material>("default@" + object().path());
    }
    return *instance_;
}

}  // namespace velmora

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
        .field("subtree", &MeshRenderer::subtree);
}

Material& MeshRenderer::material() {
    if (!instance_) {
        if (shared_) instance_ = shared_->instance_for(object().path());
        else instance_ = std::make_shared<Material>("default@" + object().path());
    }
    return *instance_;
}

}  // namespace velmora

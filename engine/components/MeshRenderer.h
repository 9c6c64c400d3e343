#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/assets/Material.h"
#include "engine/assets/Model.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// Draws a simple mesh ("cube", "plane", "sphere", "cylinder", "capsule") with a material,
// or a model of the scene's assets: the whole model, or one node of it (with the nodes
// below it) in the object's place. With `expand` the loader brings the model's nodes in
// as child objects, each drawing its own node, so that scripts, animators and wheels can
// move the parts. A material given with a model tints its colours.
class MeshRenderer : public Component {
public:
    static const char* kind_name() { return "MeshRenderer"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<MeshRenderer>& d);

    std::string mesh = "cube";
    glm::vec3 size{1.0f};
    Model* model() const { return model_.get_or_null(); }
    const std::shared_ptr<Model>& shared_model() const { return model_.shared(); }
    void set_model(std::shared_ptr<Model> m) { model_.set(std::move(m)); }
    std::string node;        // empty: the whole model
    // The index of `node` in the model (-1: none), looked up once per model.
    int node_index() const;
    bool expand = false;     // the loader adds the model's nodes as children
    bool subtree = true;     // false: the node alone, not the nodes below it (expanded parts)
    // Nodes of the model left out (with the nodes below them): the lamps of a parked car.
    std::vector<std::string> hide;
    // Whether it is drawn while live: engine parts switch lamps with it (untraced, not a
    // field of the scene file).
    bool shown = true;
    // The renderer's own material instance, made from the shared one on first use, so
    // changing it never changes another object's look.
    Material& material();
    Material* shared_material() const { return shared_.get_or_null(); }
    Material* drawn_material() const { return instance_ ? instance_.get() : shared_.get_or_null(); }

private:
    AssetRef<Material> shared_;
    AssetRef<Model> model_;
    std::shared_ptr<Material> instance_;
    mutable long node_serial_ = -1;
    mutable int node_index_ = -1;
};

}  // namespace velmora

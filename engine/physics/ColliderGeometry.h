#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace velmora {

// The Bullet shape of one collider, with the triangle data a static mesh points into.
class ColliderGeometry {
public:
    // Throws std::invalid_argument for sizes that are not positive, a bad capsule axis
    // or an empty or malformed mesh.
    ColliderGeometry(const ColliderDesc& desc, bool static_mesh);
    ~ColliderGeometry();
    ColliderGeometry(const ColliderGeometry&) = delete;
    ColliderGeometry& operator=(const ColliderGeometry&) = delete;

    btCollisionShape* get() const { return shape_.get(); }

private:
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::unique_ptr<btCollisionShape> shape_;
};

}  // namespace velmora

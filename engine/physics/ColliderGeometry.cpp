/*
 * Checks a collider description and builds the matching Bullet shape from it, throwing before a
 * shape is made if a value is unusable. Boxes, spheres, capsules and moving meshes end up as
 * self-contained shapes, while a static mesh keeps its triangles in this object's vectors, which
 * the Bullet shape reads in place.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/GlmBullet.h"

namespace velmora {
namespace {

// NaN and infinity fail here too, not just zero and negative values.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }

void fail(const char* what) { throw std::invalid_argument(std::string("ColliderDesc: ") + what); }

}  // namespace

ColliderGeometry::ColliderGeometry(const ColliderDesc& desc, bool static_mesh) {
    switch (desc.shape) {
    case ColliderShape::Box: {
        if (!positive(desc.size.x) || !positive(desc.size.y) || !positive(desc.size.z))
            fail("box size must be positive");
        // Bullet takes half extents, so a box of size 2 is passed as 1.
        shape_ = std::make_unique<btBoxShape>(to_bt(desc.size * 0.5f));
        break;
    }
    case ColliderShape::Sphere:
        if (!positive(desc.radius)) fail("sphere radius must be positive");
        shape_ = std::make_unique<btSphereShape>(desc.radius);
        break;
    case ColliderShape::Capsule: {
        if (!positive(desc.radius)) fail("capsule radius must be positive");
        // A height below twice the radius is accepted, since the straight part stops at 0: radius
        // 0.5 with height 2 leaves 1, with height 0.6 it leaves a plain ball.
        if (!std::isfinite(desc.height)) fail("capsule height must be finite");
        // Content gives the height end to end; Bullet wants the straight part between the caps.
        const float straight = std::max(0.0f, desc.height - 2.0f * desc.radius);
        switch (desc.direction) {
        case 0: shape_ = std::make_unique<btCapsuleShapeX>(desc.radius, straight); break;
        case 1: shape_ = std::make_unique<btCapsuleShape>(desc.radius, straight); break;
        case 2: shape_ = std::make_unique<btCapsuleShapeZ>(desc.radius, straight); break;
        default: fail("capsule direction must be 0, 1 or 2");
        }
        break;
    }
    case ColliderShape::Mesh: {
        // `n` counts triangle corners; without indices, six vertices are two triangles in the
        // order given.
        const std::size_t n = desc.indices.empty() ? desc.vertices.size() : desc.indices.size();
        if (n < 3 || n % 3 != 0) fail("mesh needs a whole number of triangles");
        for (std::uint32_t i : desc.indices)
            if (i >= desc.vertices.size()) fail("mesh index out of range");
        if (!static_mesh) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounding box update, which then runs once after the loop
            // instead of for each point.
            for (const glm::vec3& v : desc.vertices) hull->addPoint(to_bt(v), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            shape_ = std::move(hull);
            break;
        }
        vertices_.reserve(desc.vertices.size() * 3);
        for (const glm::vec3& v : desc.vertices) {
            vertices_.push_back(v.x);
            vertices_.push_back(v.y);
            vertices_.push_back(v.z);
        }
        indices_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            indices_[i] = desc.indices.empty() ? int(i) : int(desc.indices[i]);
        // Bullet stores these pointers without copying, so both vectors must be full by now and
        // must not reallocate while the shape exists.
        mesh_ = std::make_unique<btTriangleIndexVertexArray>(
            int(n / 3), indices_.data(), int(3 * sizeof(int)), int(desc.vertices.size()),
            vertices_.data(), int(3 * sizeof(btScalar)));
        shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
        break;
    }
    default:
        fail("unknown shape");
    }
}

// Members are destroyed in reverse order of declaration: the shape first, then the index array,
// then the vectors it points into.
ColliderGeometry::~ColliderGeometry() = default;

}  // namespace velmora

#pragma once
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

namespace velmora {

// Narrowphase for a pair with a trigger on one side. A trigger only needs to know
// whether it overlaps, so this runs GJK on the core shapes and compares the distance
// with the margins, where Bullet's own algorithms also find penetration depth (EPA) and
// build a contact patch: for walkers standing in zones that was most of a step's cost.
// Each overlapping pair of convex pieces leaves one point, at negative distance and with
// the compound child indices set, in the pair's manifolds, which ContactTracker reads
// like any other contact.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
public:
    struct Piece {
        const btConvexShape* shape;
        btTransform world;
        int index;  // compound child index, -1 for a plain shape
    };

    // True for a pair with a trigger whose shapes are convex, or compounds of convex pieces.
    static bool handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);

    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                            const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override;

private:
    void add_point(int index_a, int index_b, const btVector3& at);

    const btCollisionObject* object_a_;
    const btCollisionObject* object_b_;
    btManifoldArray manifolds_;  // four points each; more are opened for many-part bodies
    int points_ = 0;
    std::vector<Piece> pieces_a_, pieces_b_;  // kept to spare an allocation per step
};

}  // namespace velmora

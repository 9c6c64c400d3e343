/*
 * Finds out whether a trigger pair overlaps by splitting both shapes into convex pieces, dropping
 * those outside the other object's box and running a GJK distance query on the remaining
 * combinations. handles is the gate: pieces casts shapes to btConvexShape unchecked, relying on
 * its answer. Manifolds are taken from the dispatcher when needed, reused from step to step and
 * given back in the destructor.
 */
#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace velmora {
namespace {

// Looks one level down, so a compound nested in a compound leaves the pair to Bullet. An empty
// compound passes and later yields no pieces.
bool convex_pieces(const btCollisionShape* shape) {
    if (shape->isConvex()) return true;
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    return true;
}

// The convex pieces of `w` whose boxes touch the box [lo, hi].
using Piece = TriggerOverlapAlgorithm::Piece;

void pieces(const btCollisionObjectWrapper* w, const btVector3& lo, const btVector3& hi, std::vector<Piece>& out) {
    out.clear();
    const btCollisionShape* shape = w->getCollisionShape();
    const btTransform& xf = w->getWorldTransform();
    // A plain shape is taken without a box test; culling pays off for compounds, where it spares a
    // GJK run per distant child.
    if (!shape->isCompound()) {
        out.push_back({static_cast<const btConvexShape*>(shape), xf, -1});
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btTransform child = xf * compound->getChildTransform(i);
        btVector3 cmin, cmax;
        compound->getChildShape(i)->getAabb(child, cmin, cmax);
        if (TestAabbAgainstAabb2(cmin, cmax, lo, hi))
            out.push_back({static_cast<const btConvexShape*>(compound->getChildShape(i)), child, i});
    }
}

// Two spheres of radius 0.5 and 0.25 with centres 0.7 apart have cores 0.7 apart, less than 0.75,
// and overlap. At exactly 0.75 they merely touch, which does not count.
bool overlap(const Piece& a, const Piece& b) {
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = b.world.getOrigin() - a.world.getOrigin();
    // Distance works on the shapes without their margins (a sphere is a point with a
    // margin of its radius): cores that intersect, or lie closer than both margins, overlap.
    if (btGjkEpaSolver2::Distance(a.shape, a.world, b.shape, b.world, guess, r))
        return r.distance < a.shape->getMargin() + b.shape->getMargin();
    // Distance also returns false when GJK fails to converge. The status tells the cases apart, so
    // a failed query counts as no overlap.
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace

bool TriggerOverlapAlgorithm::handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    const btCollisionObject* oa = a->getCollisionObject();
    const btCollisionObject* ob = b->getCollisionObject();
    if (oa->hasContactResponse() && ob->hasContactResponse()) return false;
    // Only whole objects; the pieces of a compound pair are Bullet's business.
    if (a->getCollisionShape() != oa->getCollisionShape() || b->getCollisionShape() != ob->getCollisionShape())
        return false;
    return convex_pieces(a->getCollisionShape()) && convex_pieces(b->getCollisionShape());
}

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
    : btCollisionAlgorithm(ci), object_a_(a->getCollisionObject()), object_b_(b->getCollisionObject()) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    for (int i = 0; i < manifolds_.size(); ++i) m_dispatcher->releaseManifold(manifolds_[i]);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo&, btManifoldResult*) {
    // Manifolds are emptied, not released, and points_ restarts so that add_point fills them from
    // the first again. After a step with 9 points and one with 2, three manifolds remain and two
    // of them are empty.
    for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();
    points_ = 0;
    btVector3 amin, amax, bmin, bmax;
    a->getCollisionShape()->getAabb(a->getWorldTransform(), amin, amax);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), bmin, bmax);
    pieces(a, bmin, bmax, pieces_a_);
    pieces(b, amin, amax, pieces_b_);
    for (const Piece& pa : pieces_a_)
        for (const Piece& pb : pieces_b_)
            if (overlap(pa, pb)) add_point(pa.index, pb.index, pb.world.getOrigin());
}

void TriggerOverlapAlgorithm::add_point(int index_a, int index_b, const btVector3& at) {
    // A manifold holds four points and would replace one if given a fifth. Points 0 to 3 go to
    // slot 0; with points_ at 4 the slot is 1, equal to the size, so a second manifold is opened.
    const int slot = points_ / 4;
    if (slot == manifolds_.size()) manifolds_.push_back(m_dispatcher->getNewManifold(object_a_, object_b_));
    // The distance of -1 and the upward normal are fixed values, not measurements, and the
    // position is the origin of b's piece. A reader can rely on the overlap and the child indices,
    // not on depth or direction.
    btManifoldPoint pt(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), btScalar(-1));
    pt.m_positionWorldOnA = at;
    pt.m_positionWorldOnB = at;
    pt.m_index0 = index_a;
    pt.m_index1 = index_b;
    manifolds_[slot]->addManifoldPoint(pt);
    ++points_;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    for (int i = 0; i < manifolds_.size(); ++i) out.push_back(manifolds_[i]);
}

}  // namespace velmora

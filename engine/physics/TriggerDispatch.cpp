/*
 * Registers one wrapper per ordered pair of broadphase shape types. When the dispatcher needs an
 * algorithm for two objects, the wrapper first asks TriggerOverlapAlgorithm::handles, and
 * otherwise forwards to the function the configuration gave for that type pair. The dispatcher
 * holds raw pointers to wrappers owned by funcs_, so a TriggerDispatch must live as long as its
 * dispatcher still creates algorithms.
 */
#include "engine/physics/TriggerDispatch.h"

#include <new>

#include "engine/physics/TriggerOverlapAlgorithm.h"

namespace velmora {
namespace {

struct TriggerFirst : btCollisionAlgorithmCreateFunc {
    explicit TriggerFirst(btCollisionAlgorithmCreateFunc* fallback) : fallback(fallback) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        if (TriggerOverlapAlgorithm::handles(a, b)) {
            // The pair cache frees algorithms through the dispatcher, so allocate through it.
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
            return new (memory) TriggerOverlapAlgorithm(ci, a, b);
        }
        return fallback ? fallback->CreateCollisionAlgorithm(ci, a, b) : nullptr;
    }

    btCollisionAlgorithmCreateFunc* fallback;
};

}  // namespace

TriggerDispatch::TriggerDispatch(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i)
        for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
            // funcs_ may reallocate as it grows, but the pointer registered below is to the heap
            // object, which stays put.
            funcs_.push_back(std::make_unique<TriggerFirst>(config.getCollisionAlgorithmCreateFunc(i, j)));
            dispatcher.registerCollisionCreateFunc(i, j, funcs_.back().get());
        }
}

TriggerDispatch::~TriggerDispatch() = default;

}  // namespace velmora

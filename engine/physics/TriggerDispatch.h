#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace velmora {

// Puts TriggerOverlapAlgorithm in front of every narrowphase create function of a
// dispatcher; pairs without a trigger still get Bullet's own algorithm.
class TriggerDispatch {
public:
    TriggerDispatch(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~TriggerDispatch();
    TriggerDispatch(const TriggerDispatch&) = delete;
    TriggerDispatch& operator=(const TriggerDispatch&) = delete;

private:
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> funcs_;
};

}  // namespace velmora

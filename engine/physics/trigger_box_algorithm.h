#pragma once
// Internal to the physics folder: box against box when one of them is a trigger. A trigger
// only needs to know whether the two boxes overlap, not where and how deep they touch, so such
// a pair gets a separating-axis test and one contact point in place of Bullet's full box-box
// clipping (which was most of a step's narrow phase: traffic cars sit in spawn points and road
// triggers all the time). Solid pairs go to Bullet's own algorithm.
#include <btBulletCollisionCommon.h>

namespace engine {

// Whether two boxes (half extents, placed by their transforms) overlap or come within `slop`.
bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB,
                  btScalar slop);

class TriggerBoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  TriggerBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b);
  ~TriggerBoxBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override;

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;  // trigger pairs: at most one point, renewed each step
  btCollisionAlgorithm* solid_ = nullptr;     // solid pairs: Bullet's box-box
};

}  // namespace engine

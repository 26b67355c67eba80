#include "engine/physics/trigger_box_algorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

#include <cmath>

namespace engine {

namespace {
bool isTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}
}  // namespace

bool boxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb, btScalar slop) {
  // Separating axes of two boxes: the three faces of each and the nine edge cross products.
  // Every trigger pair runs this each step: the loops are unrolled so that the figures stay in
  // registers (each sum is the same as written, in the same order).
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 d = b.getOrigin() - a.getOrigin();
  btVector3 axA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
  btVector3 axB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
  btScalar r[3][3], absR[3][3];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      r[i][j] = axA[i].dot(axB[j]);
      absR[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);  // near-parallel edges give a zero cross product
    }
  const btScalar t[3] = {d.dot(axA[0]), d.dot(axA[1]), d.dot(axA[2])};
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    btScalar rA = ha[i], rB = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > rA + rB + slop) return false;
  }
#pragma GCC unroll 3
  for (int j = 0; j < 3; ++j) {
    btScalar rA = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j], rB = hb[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > rA + rB + slop) return false;
  }
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar rA = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      btScalar rB = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      btScalar dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (dist > rA + rB + slop) return false;
    }
  }
  return true;
}

TriggerBoxBoxAlgorithm::TriggerBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b) {
  if (isTrigger(a) || isTrigger(b)) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  } else {
    void* mem = m_dispatcher->allocateCollisionAlgorithm(sizeof(btBoxBoxCollisionAlgorithm));
    solid_ = new (mem) btBoxBoxCollisionAlgorithm(ci.m_manifold, ci, a, b);
  }
}

TriggerBoxBoxAlgorithm::~TriggerBoxBoxAlgorithm() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
  if (solid_) {
    solid_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(solid_);
  }
}

void TriggerBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                              const btDispatcherInfo& info, btManifoldResult* result) {
  if (solid_) return solid_->processCollision(a, b, info, result);
  if (!manifold_) return;
  const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
  const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
  result->setPersistentManifold(manifold_);
  // Touching within a millimetre counts, as for solid contacts.
  const bool overlap = boxesOverlap(a->getWorldTransform(), boxA->getHalfExtentsWithMargin(), b->getWorldTransform(),
                                    boxB->getHalfExtentsWithMargin(), btScalar(1e-3));
  // Whether the pair touches is all anyone reads of this point (its depth, and which part of a
  // body it is on): a pair that goes on touching keeps the point it has, unless a body made of
  // several boxes refreshed it to another depth or dropped it.
  if (overlap && manifold_->getNumContacts() == 1 && manifold_->getContactPoint(0).getDistance() == btScalar(0)) return;
  manifold_->clearManifold();
  if (overlap) result->addContactPoint(btVector3(0, 1, 0), b->getWorldTransform().getOrigin(), 0);
}

void TriggerBoxBoxAlgorithm::getAllContactManifolds(btManifoldArray& out) {
  if (manifold_) out.push_back(manifold_);
  if (solid_) solid_->getAllContactManifolds(out);
}

btCollisionAlgorithm* TriggerBoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxBoxAlgorithm));
  return new (mem) TriggerBoxBoxAlgorithm(ci, a, b);
}

}  // namespace engine

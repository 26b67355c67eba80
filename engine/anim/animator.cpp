/*
 * Runs a state machine over named clips. Each step takes at most one transition, advances the
 * current state's clock and calls its clip to pose the object. During a cross-fade the outgoing
 * state keeps running and is posed first, with the incoming one laid over it at a growing weight.
 * States are linked by name and looked up on each use.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

void Animator::addState(State s) {
  states_.push_back(std::move(s));
  // The first state added becomes the starting one.
  if (current_.empty()) current_ = states_.back().name;
}

void Animator::addTransition(Transition t) { transitions_.push_back(std::move(t)); }

const Animator::State* Animator::find(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::play(const std::string& state, float normalizedTime) {
  // An unknown name leaves the current state playing untouched.
  const State* s = find(state);
  if (!s) return;
  current_ = state;
  time_ = normalizedTime * s->length;
  blend_ = blendLength_ = 0;
  previous_.clear();
}

float Animator::normalizedTime() const {
  const State* s = find(current_);
  return s && s->length > 0 ? time_ / s->length : 0;
}

float Animator::getFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0 : it->second;
}
bool Animator::getBool(const std::string& n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
bool Animator::getTrigger(const std::string& n) const {
  auto it = triggers_.find(n);
  return it != triggers_.end() && it->second;
}

void Animator::step(float dt) {
  // One transition at most per step, the first whose condition holds.
  for (auto& t : transitions_) {
    // Order of adding is priority. A transition into the state already playing is skipped, so it
    // can't restart it.
    if ((!t.from.empty() && t.from != current_) || t.to == current_ || !t.when || !t.when(*this)) continue;
    previous_ = current_;
    previousTime_ = time_;
    current_ = t.to;
    time_ = 0;
    blendLength_ = t.blend;
    blend_ = 0;
    break;
  }
  auto advance = [&](const State* s, float& t) {
    t += dt * speed;
    // With length 1, a time of 1.25 wraps to 0.25 when looping and otherwise holds at 1.
    if (s->length > 0 && t > s->length) t = s->loop ? std::fmod(t, s->length) : s->length;
  };
  const State* cur = find(current_);
  if (!cur) return;
  const bool poses = !cosmetic || world().presented();
  const State* prev = previous_.empty() ? nullptr : find(previous_);
  if (prev && blendLength_ > 0 && blend_ < 1) {
    advance(prev, previousTime_);
    if (prev->clip && poses) prev->clip(*this, previousTime_, 1.0f);
    // A 0.1 s blend stepped by 0.02 s gives weights 0.2, 0.4 and so on up to 1; speed does not
    // affect it.
    blend_ = std::min(1.0f, blend_ + dt / blendLength_);
    advance(cur, time_);
    if (cur->clip && poses) cur->clip(*this, time_, blend_);
    if (blend_ >= 1) previous_.clear();
    return;
  }
  previous_.clear();
  advance(cur, time_);
  if (cur->clip && poses) cur->clip(*this, time_, 1.0f);
}

}  // namespace engine

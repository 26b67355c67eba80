#pragma once
// An animation player: named states, each a clip that poses the object's parts at a time,
// float / bool / trigger parameters, and transitions between states on conditions over the
// parameters, cross-faded over a blend time. Clips are code (procedural animation): a clip
// receives the player and its time and sets the transforms it animates.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

class Animator : public Component {
 public:
  // Poses the parts for a state at `time` seconds, blended in with `weight` 0..1 over what
  // was posed before (the clip decides how to blend; weight 1 is a plain pose).
  using Clip = std::function<void(Animator&, float time, float weight)>;
  struct State {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    Clip clip;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::function<bool(const Animator&)> when;
    float blend = 0.1f;  // seconds of cross-fade
  };

  void addState(State s);
  void addTransition(Transition t);
  void play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  float normalizedTime() const;
  float speed = 1.0f;
  // What it poses is only ever seen (hands on the wheel), never part of play: in a world that
  // is not presented its states still run, but nothing is posed.
  bool cosmetic = false;

  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name) const;
  void setBool(const std::string& name, bool v) { bools_[name] = v; }
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name) { triggers_[name] = true; }
  void resetTrigger(const std::string& name) { triggers_[name] = false; }
  bool getTrigger(const std::string& name) const;
  // Transitions call this to use up a trigger that made them fire.
  void consumeTrigger(const std::string& name) { triggers_[name] = false; }

  // Advances states and poses; called each frame (also by tests).
  void step(float dt);
  void update() override { step(Time::delta()); }

 private:
  const State* find(const std::string& name) const;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_, triggers_;
  std::string current_, previous_;
  float time_ = 0, previousTime_ = 0;
  float blend_ = 0, blendLength_ = 0;
};

}  // namespace engine

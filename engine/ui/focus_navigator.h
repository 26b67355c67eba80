#pragma once
// The menu focus, for a game pad and the arrow keys, as a console menu has it. One widget at
// a time has the focus (it is the event system's selection); the d-pad, the left stick or an
// arrow key moves it to the next widget that way (Selectable::Navigation: the nearest on the
// screen, or the neighbours a page names), a held direction repeats (unless it was already
// held before anything was in reach: the stick still steering as the pause comes up), and the
// pad's A or Enter presses the focused widget as a tap at its centre would. Only a widget a
// tap could reach takes the focus: shown, interactable, not excluded from navigation and not
// covered at its centre, so that a dialog's dimmer keeps the focus inside the dialog.
//
// The focus shows from the first pad or arrow-key input until the next touch or mouse press
// (a first press only shows it, on the widget last pressed when it can; the next ones move it;
// a first A on an obvious button presses it too). While it shows it stays on something
// in reach: when the focused widget goes out of reach (its page slid away, a dialog covered
// it), the focus goes to a widget marked takesFocus that came into reach on the same canvas or
// one above (the dialog's obvious button), else back to a widget it left earlier that is in
// reach again (the button that opened a dialog, once the dialog closes), else to the widget
// nearest the old one, else to the first in reading order. Those last two are stand-ins: a takesFocus widget coming
// into reach takes the focus from them, as it does from any widget on a canvas drawn under it. While the focus shows, A
// and Enter are the focus's: they press the focused widget and are taken (no one else sees them go down this frame).
//
// Each frame in beginFrame, after the input backend. Added before the event system, a press
// lands in the same frame; after it, in the next.
#include <vector>

#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

class Selectable;

class FocusNavigator : public WorldSystem {
 public:
  // Adds itself to the world's systems.
  explicit FocusNavigator(World& world);
  ~FocusNavigator() override;
  FocusNavigator(const FocusNavigator&) = delete;
  FocusNavigator& operator=(const FocusNavigator&) = delete;
  static FocusNavigator* of(const World& world);

  void beginFrame(World&) override;
  void sceneChanged(World&) override;

  enum class Direction { Up, Down, Left, Right };

  // The focus shows (the player is steering the menus with the pad or the arrows).
  bool focusShown() const { return shown_; }
  // The focused widget while the focus shows and a widget in reach has it; null otherwise.
  Selectable* focused() const;

  // What the inputs do, for tests and scripts: show the focus (keeping it in reach), move it
  // one step (false when nothing is that way), press the focused widget (false without one).
  void show();
  bool move(Direction d);
  bool press();

  // Whether a tap at the widget's centre would land on it, and it may take the focus.
  static bool reachable(const World& world, const Selectable* s);
  // The widget the focus goes to from `from` that way (null: none).
  static Selectable* next(const World& world, const Selectable* from, Direction d);

  // Whether the arrow keys move the focus.
  bool arrowKeys = true;
  // A held direction moves again after repeatAfter, then every repeatEvery (real seconds).
  float repeatAfter = 0.4f;
  float repeatEvery = 0.12f;

 private:
  // Each way (Direction's order): held now (d-pad, arrows, stick), and pressed this frame.
  void readDirections(bool held[4], bool pressed[4]);
  // Keeps the focus on something in reach (see above).
  void keep();
  // `settled`: the player's choice or an obvious button, not a stand-in (the nearest, the first).
  Selectable* pickAfterLoss(Vec2 lastCentre, bool hadFocus, bool& settled);
  void focus(Selectable* s, bool settled);

  World& world_;
  bool shown_ = false;
  Weak<Selectable> current_;
  bool settled_ = false;
  Vec2 lastCentre_{0};
  int lastOrder_ = 0;  // the sort order of the canvas the focused widget was drawn on
  bool hadCentre_ = false;
  std::vector<Weak<Selectable>> left_;            // widgets the focus left when they went out of reach
  std::vector<Weak<Selectable>> obviousInReach_;  // takesFocus widgets in reach at the last look
  struct Hold {
    bool live = false;  // began with something in reach: it repeats
    double next = 0;    // real seconds to its next step
  };
  Hold holds_[4];
  int stickDir_ = -1;  // the stick's lean as a direction, with hysteresis
  int nextPointer_ = 0;
};

}  // namespace engine

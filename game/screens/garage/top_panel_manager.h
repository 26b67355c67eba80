#pragma once
// The garage's top bar: the player's coins and keys and name, the two tabs that switch the
// garage between its home page (0) and its car page (1) with a slide and fade ("Panel In" and
// "Panel Out" on each page's animation player), the "+" beside the coins that offers free
// coins, the key button that opens the lucky wheel, and leaving the garage for the title. It
// sets up the garage's message window and is the screen the free-coins rewards refresh.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/core/game_context.h"
#include "game/ui/panel_base.h"

namespace game {

class MessageWindow;

class TopPanelManager : public PanelBase<TopPanelManager>, public IGetCoinsUpdate {
 public:
  // The tab colours: the highlighted label is amber with its highlight image on; others grey.
  static inline const engine::Vec4 kTabOn{255 / 255.0f, 188 / 255.0f, 11 / 255.0f, 1};
  static inline const engine::Vec4 kTabOff{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

  std::vector<engine::Object*> panels;   // the two pages, each with an Animator
  std::vector<engine::Object*> buttons;  // the two tabs: child 0 the label, child 1 the highlight
  MessageWindow* messageWindow = nullptr;
  std::string panelFadeIn = "Panel In";
  std::string panelFadeOut = "Panel Out";
  int currentPanelIndex = 0;
  int currentButtonlIndex = 0;
  engine::Object* currentPanel = nullptr;
  engine::Object* nextPanel = nullptr;
  engine::Object* currentButton = nullptr;
  engine::Object* nextButton = nullptr;
  engine::Animator* currentPanelAnimator = nullptr;
  engine::Animator* nextPanelAnimator = nullptr;
  engine::Object* goldCoinsPF = nullptr;  // the coin burst
  engine::Button* _btnPlay = nullptr;     // tab to page 0
  engine::Button* _btnGarage = nullptr;   // tab to page 1
  engine::Button* _btnMm = nullptr;       // "+": the free-coins offer
  engine::Button* _btnKkey = nullptr;     // the key button: the lucky wheel
  engine::Button* _btnBack = nullptr;     // leave the garage (bound to OnBtnBackClick)
  engine::Text* _textcoin = nullptr;      // always a whole number
  engine::Text* _textTickets = nullptr;   // always a whole number
  engine::Text* _textPlayName = nullptr;  // the player's name, from game services
  std::shared_ptr<engine::SceneLoad> operation;  // the load of "Start"

  // Switches to page newPanel: "Panel Out" on the current page, "Panel In" on the next, and
  // the tab highlight moves along. Nothing happens for the page already shown.
  void PanelAnim(int newPanel);
  // The coin text; with showParticel, the coin burst and "FreeCoins" too.
  void UpdateCoins(bool showParticel) override;
  void UpdateCoints();
  void UpdateTickets();
  // Count the coin (key) text up from what it shows to the balance over a second, after
  // waitTime seconds; a balance below what is shown leaves the text alone.
  void UpdateCoinsWithAni(float waitTime);
  void UpdateTicWithAni(float waitTime);
  // Leaves the garage: the showroom car goes, the cover shows and "Start" loads.
  void OnBtnBackClick();

  void OnBtnPlayClick();
  void OnBtnGarageClick();
  void OnBtnMmClick();
  void OnBtnBonusClick();
  // With game services signed in: the three best scores and the coins to the leaderboards.
  static void ReportScores();

  // Paints tab i as highlighted or not.
  void PaintTab(int i, bool highlighted);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // A prize already credited but not yet shown: the lucky wheel commits its price and its prize
  // together as the spin starts, and the counters leave the prize out until the disc stops.
  void HoldBack(int coins, int tickets);
  int ShownCoins() const;
  int ShownTickets() const;

 private:
  // A counter's roll: its routine on the toolkit, the balance it rolls to, and the game time at
  // which it is over (until then the counter is left to it). The first roll starts as the top
  // bar starts; until it has, the counters show what the layout says.
  struct Roll {
    engine::RoutineId routine = 0;
    int target = 0;
    double ends = std::numeric_limits<double>::max();
  };
  engine::Routine StartRoutine();
  engine::Routine AsyncLoading();
  void RollUp(engine::Text* text, int balance, float waitTime, Roll& roll);
  void StopRoll(Roll& roll);
  // Writes the balance at once, ending a roll under way.
  void Show(engine::Text* text, int balance, Roll& roll);
  // Brings a counter back to its balance: a balance that moved under a roll is rolled on to
  // (or, spent below what shows, written at once); with no roll, the text is simply corrected.
  void Follow(engine::Text* text, int balance, Roll& roll);
  Roll coinRoll, ticketRoll;
  int heldCoins = 0;
  int heldTickets = 0;
};

}  // namespace game

/*
 * Draws the daily sign-in panel over the Sign component, which holds the rules. Init must run
 * before ShowSign: it loads the model, binds the buttons and fills the model's hooks for sound,
 * toast, balances and the claim button. ShowSign then decides whether the claim button shows at
 * once, waits for a poll or stays hidden; a claim goes to the model, after which the panel closes.
 * The id of the running poll is kept in polling, so that closing or reopening can stop it.
 */
#include "game/screens/garage/sign_panel.h"

#include "game/core/sound_manager.h"
#include "game/profile/sign.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/services/ads_manager.h"
#include "game/ui/ui_animation.h"

namespace game {

void SignPanel::awake() {
  if (!model) model = get<Sign>();
}

bool SignPanel::canSign() const { return model && model->canSign; }

void SignPanel::Init() {
  // Init may come before awake, so it looks for the model itself.
  if (!model) model = get<Sign>();
  if (!model) return;
  model->Init();
  // A second Init reloads the model but must not add the listeners again, or one click would run
  // its handler twice.
  if (!bound) {
    bound = true;
    if (btnSign) btnSign->onClick.addListener([this] { OnBtnSignClick(); });
    if (btnClose) btnClose->onClick.addListener([this] { OnBtnCloseClick(); });
    model->playSound = [](const std::string& sound) {
      if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
    };
    model->showToast = [](const std::string& text) {
      if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTusi(text);
    };
    model->onBalancesChanged = [] {
      if (TopPanelManager* top = TopPanelManager::Instance) {
        top->UpdateCoinsWithAni(1);
        top->UpdateTicWithAni(1);
      }
    };
    model->showSignButton = [this] {
      // The poll has done its work, so its id is dropped; the button appears just if the panel is
      // still open.
      polling = 0;
      if (btnSign && Shown()) btnSign->object().setActive(true);
    };
  }
  Hide();
  model->canSign = model->CanSign();
}

void SignPanel::Hide() {
  if (polling) stopRoutine(polling);
  polling = 0;
  if (root) root->setActive(false);
}

void SignPanel::DrawMarks() {
  for (int i = 0; i < Sign::RewardCount; ++i) {
    if (Geteds[i]) Geteds[i]->object().setActive(model->ClaimedMark(i));
    if (Locked[i]) Locked[i]->object().setActive(model->LockedMark(i));
  }
}

void SignPanel::ShowSign() {
  if (!model) return;
  if (root) root->setActive(true);
  if (polling) stopRoutine(polling);
  polling = 0;
  if (btnSign) btnSign->object().setActive(false);
  // The cards turn in from edge-on, one after the other.
  for (int i = 0; i < Sign::RewardCount; ++i) {
    engine::Object* card = Geteds[i] ? Geteds[i]->object().parent() : nullptr;
    // Each turn takes 0.2 seconds after a delay of i * 0.2: card 0 starts at 0, card 1 at 0.2 as
    // card 0 ends, and card 6 at 1.2.
    if (card && UIAnimation::Instance)
      UIAnimation::Instance->TransfromRatote(card, engine::Vec3(0, -90, 0), engine::Vec3(0), 0.2f, i * 0.2f);
  }
  DrawMarks();
  // The claim button is still hidden here. With signNum 6 the test 6 > 6 fails and the last card
  // can still be claimed; with 7 the method returns and the button stays hidden.
  if (model->signNum > Sign::RewardCount - 1) return;  // all seven claimed
  if (btnSign) btnSign->object().setActive(true);
  if (model->Days() <= 0) {
    // Less than a day since the last claim: the button waits for the calendar day to change.
    if (btnSign) btnSign->object().setActive(false);
    polling = startRoutine(model->UpdateTime());
  }
}

void SignPanel::OnBtnSignClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio("lottery");
  AdsManager::HideBanner();
  if (!model) return;
  model->GetArardAndUplastSign();
  DrawMarks();
  if (btnSign) btnSign->object().setActive(false);
  Hide();
}

void SignPanel::OnBtnCloseClick() {
  AdsManager::HideBanner();
  Hide();
}

}  // namespace game

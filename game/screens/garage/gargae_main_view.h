#pragma once
// The garage's home page (page 0): settings, the daily sign-in, the lucky wheel, the
// leaderboards with the player's own scores, four more-games tiles, free coins and a strip
// that scrolls by itself. When the garage starts it sets up the sign-in panel and may open it.
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/panel_base.h"

namespace game {

class SignPanel;

class GargaeMainView : public PanelBase<GargaeMainView> {
 public:
  static constexpr const char* kFirstFirst = "isfristfrist";

  engine::Button* _btnSetting = nullptr;
  engine::Button* _btnSign = nullptr;
  engine::Button* _btnWheel = nullptr;
  engine::Button* _btnRank = nullptr;
  engine::Button* _btnFreecoin = nullptr;
  engine::Button* _btnGame01 = nullptr;
  engine::Button* _btnGame02 = nullptr;
  engine::Button* _btnGame03 = nullptr;
  engine::Button* _btnGame04 = nullptr;
  engine::Scrollbar* _objScrollbar = nullptr;  // the strip that scrolls by itself
  engine::Object* _objBonus = nullptr;         // the lucky wheel's panel ("Panel In")
  SignPanel* sign = nullptr;  // the daily sign-in panel
  engine::Text* _textCoinking = nullptr;  // the player's own scores on "CoinKing", "Leve1", "leve2"
  engine::Text* _textLeve1 = nullptr;
  engine::Text* _textLeve2 = nullptr;
  engine::Text* _textTitle = nullptr;
  engine::Text* _textWelcome = nullptr;
  float _speed = 0.01f;  // the strip's share of its whole range per second

  // Opens the lucky wheel (also the top bar's key button).
  void OnBtnBonusClick();
  void OnBtnFreeCoin();
  void OnBtnSetClick();
  void OnBtnSignClick();
  void OnBtnRankClick();
  void OnBtnDowndowGame();

  void awake() override;
  void start() override;
  void fixedUpdate() override;
};

}  // namespace game

// The small animation components: the slide with its delay, the fade with its one callback,
// the pulse, the padlock, the upgrade float, the map's lock bars, the flash, the flipbook that
// runs while paused against the components that freeze, and the drag-to-spin turntable.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/math/curve.h"
#include "engine/ui/builder.h"
#include "game/core/time_wj.h"
#include "game/ui/anim/car_container_rotate.h"
#include "game/ui/anim/coin_partic.h"
#include "game/ui/anim/color_a_ani.h"
#include "game/ui/anim/color_ani.h"
#include "game/ui/anim/fengche_ani.h"
#include "game/ui/anim/frame_ani.h"
#include "game/ui/anim/img_ani.h"
#include "game/ui/anim/input_rotate.h"
#include "game/ui/anim/map_unlock_ani.h"
#include "game/ui/anim/position_ani.h"
#include "game/ui/anim/rotation_ani.h"
#include "game/ui/anim/unlock_ani.h"
#include "game/ui/anim/up_success_ani.h"
#include "screens_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

// Adds a 1280 by 720 canvas to the base fixture's world. The tests call each component directly
// and then let seconds() or frame() move the clock.
class AnimTest : public screens_test::ScreensTest {
 protected:
  // The base set-up has to run first, because the canvas is built in world, which this class does
  // not create itself.
  void SetUp() override {
    ScreensTest::SetUp();
    canvas = &ui::makeCanvas(*world, "AnimCanvas", Vec2(1280, 720))->object();
  }
  // Reads the clip assigned to the one shared button source, so a later sound replaces an earlier
  // one here. A missing source or clip gives an empty string, and the result does not tell whether
  // the clip is still playing.
  std::string lastSound() {
    auto* src = game::SoundManager::Instance->btnAudioSource;
    return src && src->clip() ? src->clip()->name() : "";
  }
  // Without a parent the image goes straight onto the canvas, so SetUp must have run.
  engine::Image* image(const char* name, Object* parent = nullptr) {
    return ui::makeImage(parent ? parent : canvas, name, ui::Place::centre(Vec2(0), Vec2(100, 100)));
  }
  Object* canvas = nullptr;
};

// Compares channel by channel with a tolerance of 0.02, which leaves room for frames that do not
// land exactly on the moment checked. EXPECT rather than ASSERT lets the remaining channels report
// after one has failed.
void expectColor(const Vec4& got, const Vec4& want, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.02f) << what << " channel " << i;
}

// The slide's own clock runs at three times game time, so the delay of 0.3 takes 0.1 s and the
// curve's length of 1 takes a third of a second.
TEST_F(AnimTest, SlideWaitsOutItsDelayThenLastsAThirdOfASecondAndStops) {
  Object* btn = &image("btnNext")->object();
  btn->setLocalPosition(Vec3(200, 50, 0));
  auto* slide = btn->add<game::PositionAni>();
  slide->delay = 0.3f;
  slide->x = 300;
  // The curve is scaled by x and added to the resting 200: 200 + 300 * 1 = 500 at the start, 200 +
  // 300 * 0.5 = 350 halfway, and 200 at the end.
  slide->positionAc = engine::AnimationCurve::linear(0, 1, 1, 0);  // from 300 to the right, back to rest
  slide->Init();
  EXPECT_FALSE(slide->enabled()) << "idle until shown";

  slide->Show();
  EXPECT_NEAR(btn->localPosition().x, 500, 0.01f);
  seconds(0.1);  // the delay: three times fast, 0.3 of the clock
  EXPECT_NEAR(btn->localPosition().x, 500, 0.5f) << "nothing moves during the delay";
  seconds(1.0 / 6);
  EXPECT_NEAR(btn->localPosition().x, 350, 6.0f) << "halfway after half of the third of a second";
  EXPECT_NEAR(btn->localPosition().y, 50, 1e-4f) << "only x moves";
  // The extra 0.02 s carries the clock past the end of the curve, where the resting place is exact
  // and the component has switched itself off.
  seconds(1.0 / 6 + 0.02);
  EXPECT_NEAR(btn->localPosition().x, 200, 0.01f) << "at rest";
  EXPECT_FALSE(slide->enabled()) << "the slide ends itself";

  slide->Show();
  // 0.15 s is the 0.1 s delay plus 0.05 s of travel, so HideAni catches the slide on its way and a
  // jump to the resting place would be noticed.
  seconds(0.15);
  slide->HideAni();
  float stopped = btn->localPosition().x;
  seconds(0.5);
  EXPECT_FLOAT_EQ(btn->localPosition().x, stopped) << "HideAni stops it where it is";
}

TEST_F(AnimTest, FadeTakesASecondAndCallsBackOncePerObjectLife) {
  engine::Image* img = image("Fade");
  auto* fade = img->object().add<game::ColorAni>();
  fade->img = img;
  // The fade goes from c to b. Only alpha differs between them, so alpha equals the share of the
  // second that has passed: 0.5 after half of it.
  fade->c = Vec4(0, 0, 0, 0);
  fade->b = Vec4(0, 0, 0, 1);
  img->object().setActive(false);
  int calls = 0;
  fade->Show([&] { ++calls; });
  EXPECT_TRUE(img->object().activeSelf());
  seconds(0.5);
  EXPECT_NEAR(img->color().a, 0.5f, 0.03f);
  EXPECT_EQ(calls, 0);
  seconds(0.55);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(img->color().a, 1.0f, 0.02f);
  seconds(1);
  EXPECT_EQ(calls, 1) << "called once";

  // Hidden again first, so that the active state checked next can only come from the second Show.
  img->object().setActive(false);
  fade->Show([&] { ++calls; });
  EXPECT_TRUE(img->object().activeSelf()) << "a second Show activates the object";
  seconds(1.5);
  EXPECT_EQ(calls, 1) << "but no fade runs and no callback follows";
}

TEST_F(AnimTest, PulseCyclesBetweenItsColoursOnceASecondAndStopsWhite) {
  engine::Image* img = image("Pulse");
  auto* pulse = img->object().add<game::ColorAAni>();
  pulse->img = img;
  pulse->min = Vec4(1, 0, 0, 1);
  pulse->tomax = Vec4(0, 0, 1, 1);
  // zq is the time of one leg, not of the whole cycle: 0.5 s from min to tomax and 0.5 s back. A
  // quarter of a second into the next cycle is therefore halfway along a leg, an even mix of both
  // colours.
  pulse->zq = 0.5f;
  seconds(0.5);
  expectColor(img->color(), pulse->tomax, "at half a second");
  seconds(0.5);
  expectColor(img->color(), pulse->min, "at one second");
  seconds(0.25);
  expectColor(img->color(), (pulse->min + pulse->tomax) * 0.5f, "a quarter into the next cycle");
  // Called while the image is a red and blue mix, so white can only come from the reset that goes
  // with hiding.
  pulse->StartShow(false);
  EXPECT_FALSE(img->object().activeSelf());
  expectColor(img->color(), Vec4(1), "hidden white");
  pulse->StartShow(true);
  EXPECT_TRUE(img->object().activeSelf());
}

TEST_F(AnimTest, PadlockOpensOverItsSiblingsForASecondWithBothSounds) {
  // The tree is Row, then objLock, then Padlock with its two halves. Show moves the padlock up one
  // level to Row and has to put it back under objLock when it ends.
  Object* row = &image("Row")->object();
  Object* lockGroup = &image("objLock", row)->object();
  Object* padlock = &image("Padlock", lockGroup)->object();
  Object* left = &image("Left", padlock)->object();
  Object* right = &image("Right", padlock)->object();
  auto* ani = padlock->add<game::UnLockAni>();
  ani->image0 = left;
  ani->image1 = right;

  ani->Show();
  EXPECT_EQ(padlock->parent(), row) << "lifted under its grandparent while it plays";
  EXPECT_EQ(lastSound(), "sounds/UnlockAni");
  seconds(0.5);
  EXPECT_NEAR(left->localEulerAngles().z, 90, 2);
  // A turn of -90 degrees reads back as 270, because the angles are reported from 0 up to 360.
  EXPECT_NEAR(right->localEulerAngles().z, 270, 2) << "the other half turns the other way";
  seconds(0.55);
  EXPECT_EQ(padlock->parent(), lockGroup) << "back under its own parent after a second";
  EXPECT_FALSE(ani->unlock);
  EXPECT_FALSE(ani->enabled());
  EXPECT_EQ(lastSound(), "sounds/Unlocked");
}

TEST_F(AnimTest, UpgradeFloatGlidesAThirdOfASecondAndHides) {
  Object* badge = &image("upSpeed")->object();
  auto* up = badge->add<game::UpSuccessAni>();
  up->currentPos = Vec3(0, 0, 0);
  up->targetPos = Vec3(0, 60, 0);
  // Starts hidden, so the test also proves that Show activates the badge by itself.
  badge->setActive(false);
  up->Show();
  EXPECT_TRUE(badge->activeSelf());
  seconds(1.0 / 6);
  EXPECT_NEAR(badge->localPosition().y, 30, 2);
  // 1/6 + 0.2 is about 0.37 s, just past the third of a second. The badge stays at its target when
  // it hides and does not return to currentPos.
  seconds(0.2);
  EXPECT_FALSE(badge->activeSelf()) << "hidden once it has arrived";
  EXPECT_NEAR(badge->localPosition().y, 60, 0.01f);
}

TEST_F(AnimTest, MapLockBarsOpenInHalfASecondOncePerLife) {
  Object* holder = &image("Lock0")->object();
  auto* bars = holder->add<game::MapUnLockAni>();
  bars->UpRectTransform = ui::makeNode(holder, "Up", ui::Place::centre(Vec2(0), Vec2(120, 0)));
  // The lower bar begins 30 high so that its drop to 0 can be seen, while the upper one begins at
  // 0 and grows to 33.3.
  bars->DownRectTransform = ui::makeNode(holder, "Down", ui::Place::centre(Vec2(0), Vec2(120, 30)));
  seconds(0.5);
  EXPECT_FLOAT_EQ(bars->UpRectTransform->sizeDelta().y, 0) << "nothing until shown";
  bars->Show();
  seconds(0.25);
  EXPECT_NEAR(bars->UpRectTransform->sizeDelta().y, 33.3f * 0.5f, 1.2f);
  EXPECT_FLOAT_EQ(bars->DownRectTransform->sizeDelta().y, 0) << "the lower bar goes at once";
  seconds(0.3);
  EXPECT_FLOAT_EQ(bars->UpRectTransform->sizeDelta().y, 33.3f);
  EXPECT_FLOAT_EQ(bars->UpRectTransform->sizeDelta().x, 120) << "the width is kept";
  EXPECT_FALSE(bars->enabled());
}

TEST_F(AnimTest, FlashFollowsItsCurveForASecondAndKeepsItsLastValue) {
  engine::Image* img = image("imgdown");
  auto* flash = img->object().add<game::IMGAni>();
  flash->img = img;
  // The curve's value is used directly as alpha: halfway between 1 and 0.2 it gives 0.6.
  flash->alphaAc = engine::AnimationCurve::linear(0, 1, 1, 0.2f);
  img->object().setActive(false);
  flash->ShowAni();
  EXPECT_TRUE(flash->Showing());
  EXPECT_TRUE(img->object().activeSelf());
  seconds(0.5);
  EXPECT_NEAR(img->color().a, 0.6f, 0.03f);
  seconds(0.6);
  EXPECT_FALSE(flash->Showing());
  EXPECT_NEAR(img->color().a, 0.2f, 0.01f) << "the curve's end is what the image keeps";
  EXPECT_TRUE(img->object().activeSelf()) << "it never hides its object";
}

// What runs while the game is paused: the flipbook on real time; the coin burst, spinners and
// turntables on game time.
TEST_F(AnimTest, FlipbookRunsWhilePausedAndTheOthersFreeze) {
  engine::Image* book = image("Flipbook");
  auto* frames = book->object().add<game::FrameAni>();
  frames->img = book;
  // Three separate sprites, so each step of the flipbook changes the pointer that the loop below
  // compares.
  for (int i = 0; i < 3; ++i) frames->sps.push_back(std::make_shared<engine::Sprite>());
  // Called by hand once the image and the sprites are in place.
  frames->awake();
  Object* coins = &image("goldCoinsPF")->object();
  coins->add<game::CoinPartic>();
  Object* spinner = world->create("Spinner");
  spinner->add<game::RotationAni>();
  Object* table = world->create("Table");
  table->add<game::CarContainerRotate>()->speed = 30;
  Object* mill = world->create("Mill");
  Object* blade = world->create("Blade", mill);
  mill->add<game::FengCheAni>()->fengche = {blade};

  // The scale is global, so this one call freezes game time for all the components above at once.
  engine::Time::setScale(0);
  int changes = 0;
  auto shown = book->sprite();
  for (int i = 0; i < 33; ++i) {
    frame();
    // The comma keeps both updates under the one if: a change is counted and the new sprite
    // becomes the one to compare with.
    if (book->sprite() != shown) ++changes, shown = book->sprite();
  }
  EXPECT_GE(changes, 3) << "the flipbook steps about every tenth of a second of real time";
  EXPECT_TRUE(coins->activeSelf());
  EXPECT_NEAR(spinner->localEulerAngles().z, 0, 1e-3f);
  EXPECT_NEAR(table->localEulerAngles().y, 0, 1e-3f);
  EXPECT_NEAR(blade->localEulerAngles().z, 0, 1e-3f);

  engine::Time::setScale(1);
  seconds(0.5);
  // Half a second of game time gives each turn: 90 degrees is 180 a second, 15 is the speed of 30
  // set above, and 25 is 50 a second. The paused frames add nothing.
  EXPECT_NEAR(spinner->localEulerAngles().z, 90, 1.5f);
  EXPECT_NEAR(table->localEulerAngles().y, 15, 0.5f);
  EXPECT_NEAR(blade->localEulerAngles().z, 25, 0.5f);
  // 0.5 + 0.6 = 1.1 s of game time since the pause ended, just over the second the burst lasts.
  seconds(0.6);
  EXPECT_FALSE(coins->activeSelf()) << "the coin burst hides a second after it shows";
  coins->setActive(true);
  // Half a second is short enough for a fresh count. Had the old 1.1 s been kept, the coins would
  // already be hidden again.
  seconds(0.5);
  EXPECT_TRUE(coins->activeSelf()) << "and counts afresh each time it shows";
}

TEST_F(AnimTest, DragToSpinTakesItsSpeedFromTheLastDragStep) {
  Object* area = &image("SpinArea")->object();
  Object* car = world->create("Car");
  auto* spin = area->add<game::InputRotate>();
  spin->rotateObj = car;
  EXPECT_FLOAT_EQ(spin->Speed(), 30) << "it starts turning at 30 degrees a second";
  seconds(1);
  EXPECT_LT(spin->Speed(), 30) << "and slows down";
  // A bound rather than an exact angle: the speed falls from 30 during this second, so the car
  // turns less than 30 degrees.
  EXPECT_GT(car->localEulerAngles().y, 10);

  // One drag step in pixels and the speed it must give. The sign is reversed: 20 pixels to the
  // left (-20) give +20.
  struct Step {
    float dx;
    float speed;
  };
  for (Step s : {Step{-20, 20}, Step{20, -20}, Step{-5, 5}}) {
    engine::PointerEvent e;
    e.position = Vec2(600, 300);
    // Pressing resets the speed to 0 in each round, so the speed of the round before cannot pass
    // for the new result. The handlers are called directly, without the event system.
    spin->onPointerDown(e);
    EXPECT_FLOAT_EQ(spin->Speed(), 0) << "a touch stops it";
    e.position.x += s.dx;
    spin->onDrag(e);
    EXPECT_FLOAT_EQ(spin->Speed(), s.speed) << "a drag step of " << s.dx << " pixels";
    spin->onPointerUp(e);
  }
}

}  // namespace

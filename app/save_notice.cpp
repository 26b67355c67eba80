/*
 * Builds a strip with one line of text on its own canvas and keeps it in step with the store's
 * save fault. The create call makes the widgets and hands them to the component; from then on
 * update compares the store's fault with the one last shown and goes through show only when they
 * differ. The store is borrowed, so it has to outlive the notice.
 */
#include "app/save_notice.h"

#include "engine/core/world.h"
#include "engine/ui/builder.h"

namespace app {

std::string SaveNotice::textFor(engine::SaveFault fault) {
  const char* why = "";
  switch (fault) {
    // No fault returns here, before the sentence at the end could be built around an empty reason.
    case engine::SaveFault::None: return "";
    case engine::SaveFault::InUse: why = "another copy of the game is using this profile"; break;
    case engine::SaveFault::ReadOnly: why = "the profile's file or folder is read-only"; break;
    case engine::SaveFault::DiskFull: why = "the disk is full"; break;
    case engine::SaveFault::Unusable: why = "the data folder cannot be used"; break;
    case engine::SaveFault::Damaged: why = "the saved profile is damaged and cannot be replaced"; break;
    case engine::SaveFault::WriteFailed: why = "the profile cannot be written"; break;
    case engine::SaveFault::LockLost: why = "the profile's lock file was removed while the game ran"; break;
    case engine::SaveFault::Replaced: why = "the profile's file was replaced while the game ran"; break;
  }
  return std::string("Progress cannot be saved: ") + why + ".";
}

SaveNotice* SaveNotice::create(engine::World& world, engine::KeyValueStore& store) {
  engine::World::BuildScope scope(world);
  // Above every screen and open drop-down list.
  engine::Canvas* canvas = engine::ui::makeCanvas(world, "SaveNotice", engine::Vec2(1280, 720), 0.5f, 32000);
  engine::Object* root = &canvas->object();
  // A slim box at the top centre, clear of the corners where titles and balances sit.
  engine::Image* strip = engine::ui::makeImage(root, "imgSaveNotice",
                                               engine::ui::Place::at({0.5f, 1}, {0, -3}, {620, 28}),
                                               engine::Vec4(0.55f, 0.06f, 0.06f, 0.92f));
  strip->setRaycastTarget(false);
  engine::Text* text = engine::ui::makeText(&strip->object(), "txtSaveNotice", engine::ui::Place::fill(engine::Vec4(10, 0, 10, 0)),
                                            "", 16, engine::Vec4(1.0f));
  text->setRaycastTarget(false);
  auto* notice = root->add<SaveNotice>();
  notice->store_ = &store;
  notice->strip_ = &strip->object();
  notice->text_ = text;
  // shown_ starts as None and update reacts only to a change, so with a healthy store it would
  // never call show; this first call is what hides the strip then.
  notice->show();
  world.dontDestroyOnLoad(root);
  return notice;
}

void SaveNotice::update() {
  if (store_ && store_->saveFault() != shown_) show();
}

void SaveNotice::show() {
  // Remembered so that the next update compares with what is on screen, and the text is not set
  // again while the fault stays the same.
  shown_ = store_ ? store_->saveFault() : engine::SaveFault::None;
  text_->setText(textFor(shown_));
  strip_->setActive(shown_ != engine::SaveFault::None);
}

}  // namespace app

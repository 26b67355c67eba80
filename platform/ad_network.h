#pragma once
// The advertising network, as the game sees it: whether a rewarded video is ready, and showing
// one, which ends as completed (watched to the end) or skipped. On a phone this is the
// mobile-services package; on the desktop it is a stand-in that "plays" the video as a
// full-screen "Advert" card for about a second of real time and then reports it completed.
// Tests can make it unavailable, instant, or skipped.
#include <functional>

namespace platform {

class AdNetwork {
 public:
  static bool rewardedReady();
  // Shows a rewarded video; exactly one of the two is called when it closes. Nothing happens
  // (and neither is called) when no video is ready or one is already showing.
  static void showRewardedVideo(std::function<void()> completed, std::function<void()> skipped);
  // A rewarded video is on screen now.
  static bool videoShowing();
  static int videosShown();

  // --- the desktop stand-in ---
  static void setRewardedReady(bool ready);
  // How long the card stays, in real seconds; 0 or less completes at once, inside the call.
  static void setVideoSeconds(double seconds);
  // Whether the stand-in's viewer watches to the end (false: every video is skipped).
  static void setWatchToEnd(bool watch);
  // Back to the defaults: ready, about a second, watched to the end, none shown.
  static void reset();
};

}  // namespace platform

/*
 * Records what the game shares or opens, then passes it to SDL if system access is granted.
 * Without access, or when SDL fails, the text or address is shown in a notice instead.
 * openStorePage() goes through openUrl(), so store pages appear in opened() too.
 */
#include "platform/desktop_sharing.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "platform/notice.h"

namespace platform {

DesktopSharing& DesktopSharing::instance() {
  static DesktopSharing s;
  return s;
}

std::string DesktopSharing::storePageUrl(const std::string& packageId) {
  return "https://play.google.com/store/apps/details?id=" + packageId;
}

void DesktopSharing::reset() {
  access_ = false;
  opened_.clear();
  shared_.clear();
}

void DesktopSharing::shareText(const std::string& text, const std::string&) {
  shared_ = text;
  // The access test must come first: it keeps SDL from being called at all without access.
  if (access_ && SDL_SetClipboardText(text.c_str()) == 0) {
    Notice::show("Copied to the clipboard: " + text, 4);
    return;
  }
  Notice::show("Share: " + text, 4);
}

void DesktopSharing::openStorePage(const std::string& packageId) { openUrl(storePageUrl(packageId)); }

void DesktopSharing::openUrl(const std::string& url) {
  opened_.push_back(url);
  if (access_) {
    if (SDL_OpenURL(url.c_str()) == 0) {
      Notice::show("Opening " + url + " in the browser", 3);
      return;
    }
    engine::log::warn(std::string("cannot open ") + url + ": " + SDL_GetError());
  }
  Notice::show("Open in a browser: " + url, 4);
}

}  // namespace platform

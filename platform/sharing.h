#pragma once
// The phone's own ways out of the game: the system share sheet for a text, the store app's
// page of a package, and a web address in the browser. On the desktop (DesktopSharing) the
// share text goes to the clipboard and addresses open in the system browser.
#include <string>

namespace platform {

class Sharing {
 public:
  virtual ~Sharing() = default;

  static Sharing& current();
  static void install(Sharing* sharing);  // null: back to the desktop one

  virtual void shareText(const std::string& text, const std::string& subject) = 0;
  // The store page of an application, by its package identifier.
  virtual void openStorePage(const std::string& packageId) = 0;
  virtual void openUrl(const std::string& url) = 0;
};

}  // namespace platform

#pragma once
// The desktop's share sheet and browser. Sharing copies the text to the clipboard and says
// so on screen; store pages (as their web address) and other addresses open in the system
// browser through SDL. Until the app grants system access (a desktop with a window), nothing
// leaves the game: the text and addresses are recorded and announced on screen only, so
// tests and headless runs never open a browser or touch the clipboard.
#include <string>
#include <vector>

#include "platform/sharing.h"

namespace platform {

class DesktopSharing : public Sharing {
 public:
  static DesktopSharing& instance();

  void setSystemAccess(bool access) { access_ = access; }
  // The web page of a package's store entry.
  static std::string storePageUrl(const std::string& packageId);

  // Every address asked for, in order, and the last text shared.
  const std::vector<std::string>& opened() const { return opened_; }
  const std::string& lastShared() const { return shared_; }
  void reset();

  void shareText(const std::string& text, const std::string& subject) override;
  void openStorePage(const std::string& packageId) override;
  void openUrl(const std::string& url) override;

 private:
  bool access_ = false;
  std::vector<std::string> opened_;
  std::string shared_;
};

}  // namespace platform

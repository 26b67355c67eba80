/*
 * Shows a message through the presenter if set, else as a system notice.
 */
#include "game/services/toast.h"

#include "platform/notice.h"

namespace game {

void Toast::Show(const std::string& text) {
  if (presenter)
    presenter(text);
  else
    platform::Notice::show(text, 2);
}

}  // namespace game

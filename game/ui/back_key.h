#pragma once
// The back key (Escape on a desktop, the phone's back button) goes to one screen per press:
// the first screen that takes it in a frame has it, and the others see it as not pressed.
// Screens that act on the back key ask here instead of asking the input directly.
namespace game {

// True once per press: the back key went down this frame and no screen has taken it yet.
bool TakeBackKey();

}  // namespace game

// How control passes from one screen to the next.
//
// A screen is a function that draws itself, reads keys and returns the
// screen that comes after it; one dispatcher loop (shell/dispatcher.h) runs
// them, so moving between menus and operations for hours never piles up
// calls. Leaving an operation from deep inside (Esc in a field, a message
// box) throws ToMainMenu, which only the dispatcher catches; ending the
// program throws Shutdown, which only main catches.
#pragma once

namespace gb {

struct Next;
using Screen = Next (*)();

// What a screen hands control to. An empty Next is the main menu loop,
// which lives in the shell, above every screen that returns to it.
struct Next {
  Screen screen = nullptr;
};

// Abandons whatever runs and passes control to the main menu loop.
struct ToMainMenu {};

// Ends the program with this exit status.
struct Shutdown {
  int status = 0;
};

}  // namespace gb

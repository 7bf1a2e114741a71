#pragma once
// The application's own menu, which every window's menu bar carries here (there
// is no shared menu bar): the application delegate installs what fills it.
// Quitting, from any window.

#include <functional>

class QMenuBar;

using NSApplicationMenuBuilder = std::function<void(QMenuBar* bar)>;

// Replaces the builder; a null builder leaves menu bars as they are.
void NSApplicationSetMainMenuBuilder(NSApplicationMenuBuilder builder);
// Adds the application's menu to a window's menu bar.
void NSApplicationAddMainMenu(QMenuBar* bar);

// Closes every document, asking about each with unsaved changes in turn, then
// ends the main loop; cancelling one of the questions keeps the program running.
void NSApplicationTerminate();

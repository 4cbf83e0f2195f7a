// Platform-side settings of the message boxes that are not part of Win32.
// Threads: set on the user-interface thread, before other threads show boxes.
#pragma once

struct SDL_Window;

// Message boxes without an owner are shown modal over this window (the demo's
// main window); null: over nothing.
void PlatformSetMessageBoxParent(SDL_Window* window);

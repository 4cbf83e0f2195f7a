// How the font tools' readers start their error lines on standard error. The build's
// tools keep "Error: "; a program of its own (hanfont) sets its name instead, so
// that each failure reads as one of its lines.
#pragma once

// Returns the text that starts every error line of the readers ("Error: ").
const char* ToolErrorPrefix();

// Sets that text; `prefix` must stay valid for the program's life.
void SetToolErrorPrefix(const char* prefix);

#pragma once
// What a window asks of the window manager for its frame.

class QWidget;

// A title and a border only: no title-bar buttons, no resizing; the window
// can still be moved. Qt has no flags for a title without buttons on X11, so
// the window's Motif hints are set here; platforms without a window manager
// of their own (offscreen) are left as they are. Call before the window is
// first shown.
void AskForTitleAndBorderOnly(QWidget &window);

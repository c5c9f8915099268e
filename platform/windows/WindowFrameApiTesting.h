#pragma once

#include "WindowFrameApi.h"

#include <QImage>

// Test hooks of the Linux window stand-in. Product code never calls these.
namespace PalloraWindows::Testing {

// Makes osVersion() report the given version until resetOsVersion().
void setOsVersion(int major, int minor);
void resetOsVersion();

// Puts a native frame of these margins around the window's client area, in place of the Qt
// window's own frame margins.
void setFrameMargins(WindowHandle handle, const QMargins &margins);

// What painting through windowDC() left in the window: frame and all, window coordinates,
// transparent where nothing was painted.
QImage windowImage(WindowHandle handle);
// The text the last drawText() drew into the window, after shortening.
QString lastDrawnText(WindowHandle handle);
// How often redrawFrame() was asked for the window.
int frameRedraws(WindowHandle handle);

} // namespace PalloraWindows::Testing

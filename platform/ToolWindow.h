#pragma once

class QWidget;

namespace platform {

// Gives `window` its decoration: a narrow title bar with the title and a close button, which the
// desktop's close key works as well, no maximise button, no minimise button where the window
// manager leaves it off, no taskbar button; a minimised, maximised or full-screen state that the
// window manager imposes anyway is undone at once. Each time it is shown it asks to be
// the active window, which takes the keyboard. Call before the window is shown.
void MakeToolWindow(QWidget* window);

}  // namespace platform

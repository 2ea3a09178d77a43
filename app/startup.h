#pragma once

#include <QStringList>

class QApplication;
class OmbrixWindow;
struct LaunchArguments;

// Gives the application its French Qt texts and the Platinum look. Called before any window
// exists, so that every widget is born in that look.
void setUpApplication(QApplication &app);

// Gives the main window its caption and first size, and shows it.
void showMainWindow(OmbrixWindow &window);

// Opens the files named on the command line, and the file given to --edit in the frame editor,
// once the shown window is on the screen. Until then the window system has not said where it put
// the window, and a warning or a dialog, which centre themselves on it, would land in a corner of
// the screen instead.
void openLaunchedFilesOnceShown(OmbrixWindow &window, const LaunchArguments &launch);

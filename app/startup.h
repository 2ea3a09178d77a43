#pragma once

class QApplication;
class OmbrixWindow;

// Gives the application its French Qt texts and the Platinum look. Called before any window
// exists, so that every widget is born in that look.
void setUpApplication(QApplication &app);

// Gives the main window its caption and first size, and shows it.
void showMainWindow(OmbrixWindow &window);

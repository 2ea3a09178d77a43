#pragma once

class QCoreApplication;
class QTranslator;

// Puts Qt's own texts (file and colour dialogs, the buttons of its message boxes, "About Qt")
// in French, the language of the rest of the window, whatever the user's locale. Returns the
// translator, owned by the application, or nullptr when Qt's French catalogue is not
// installed: Qt then keeps its English texts, which is no reason to stop.
QTranslator *installQtFrenchTranslation(QCoreApplication &app);

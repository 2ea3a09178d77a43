#pragma once

#include <QCoreApplication>

// The translation context of the program's texts, used wherever a text is built outside a class
// of its own.
class OmbrixConvert {
    Q_DECLARE_TR_FUNCTIONS(OmbrixConvert)
};

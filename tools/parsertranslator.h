#pragma once

#include <QTranslator>

// French for the messages of Qt's command-line parser that reach the user (an unknown option, a
// missing value), so that every message of the program speaks the same language.
class ParserTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

/*
 * Loads and installs one translator; a unique_ptr deletes it if either step fails.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

QTranslator *installQtFrenchTranslation(QCoreApplication &app)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    // Installing takes no ownership, so the application becomes parent before release().
    translator->setParent(&app);
    return translator.release();
}

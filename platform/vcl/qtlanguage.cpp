/*
 * Keeps at most one Qt translator installed, held in a function-local static; each call removes
 * the previous one first.
 */
#include "platform/vcl/qtlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vt::vcl {

bool SetQtLanguage(const QLocale& ALocale)
{
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (ALocale.language() == QLocale::C || ALocale.language() == QLocale::English)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // Looks for qtbase_<language> files in Qt's translations folder; on failure the new translator
    // is destroyed, leaving Qt's English.
    if (!translator->load(ALocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = std::move(translator);
    return true;
}

}  // namespace vt::vcl

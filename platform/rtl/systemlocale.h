#pragma once
// The Windows system default locale: the locale whose linguistic casing the case mappings of the
// helper component follow. It is a setting of the process, Turkish until changed, because the
// programs run on Turkish Windows; the C library's locale is never consulted.

#include <QLocale>

namespace vt {

// The system default locale; Turkish (Turkey) until SetSystemDefaultLocale. Any thread.
QLocale SystemDefaultLocale();
// Replaces the system default locale. Any thread.
void SetSystemDefaultLocale(const QLocale& ALocale);
// The locale of a Windows locale id: 1033 English (United States), 1055 and any other id Turkish,
// as TFormatSettings::Create reads them.
QLocale LocaleOfId(int ALocaleId);

}  // namespace vt

// The date picker: the program's short date form in Qt's letters, and the picker showing it
// whatever the desktop's locale.
#include "platform/rtl/formatsettings.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/tests/windowtest.h"

#include <QDateEdit>
#include <QLocale>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

TEST(DateTimePicker, ProgramDateFormsInQtLetters)
{
    TFormatSettings turkish = FormatSettings();
    turkish.DateSeparator = u'.';
    TFormatSettings dashed = turkish;
    dashed.DateSeparator = u'-';
    const struct {
        const char* Format;
        const TFormatSettings& Settings;
        const char* Qt;
        const char* Shown;  // 1 March 2024 as FormatDateTime writes it
    } cases[] = {
        {"dd.mm.yyyy", turkish, "dd'.'MM'.'yyyy", "01.03.2024"},
        {"d/m/yy", turkish, "d'.'M'.'yy", "1.3.24"},
        {"dd/mm/yyyy", dashed, "dd'-'MM'-'yyyy", "01-03-2024"},
        // A run of three or more y is the four-digit year, one or two the two-digit year.
        {"d.m.yyy", turkish, "d'.'M'.'yyyy", "1.3.2024"},
        {"d.m.y", turkish, "d'.'M'.'yy", "1.3.24"},
        // Quoted text stands as it is, two quoted runs side by side too, and a quote within
        // double quotes; other letters are text.
        {"yyyy \"yılı\" mm", turkish, "yyyy' yılı 'MM", "2024 yılı 03"},
        {"dd 'o''clock'", turkish, "dd' oclock'", "01 oclock"},
        {"dd\"'\"mm", turkish, "dd''MM", "01'03"},
        {"dd\"'a'\"mm", turkish, "dd'''a'''MM", "01'a'03"},
        {"dd T mm", turkish, "dd' T 'MM", "01 T 03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        const QString qt = QtDateDisplayFormat(QString::fromUtf8(c.Format), c.Settings);
        EXPECT_EQ(qt, QString::fromUtf8(c.Qt));
        EXPECT_EQ(QLocale::c().toString(QDate(2024, 3, 1), qt), QString::fromUtf8(c.Shown));
    }
}

// The picker a form makes shows 1 March 2024 as "01.03.2024", as every other date of the program,
// under a C desktop and under a Turkish one, and its text is not cut.
TEST(DateTimePicker, ShowsTheProgramsShortDateUnderEveryDesktop)
{
    const QLocale desktop;
    const rtti::TRttiClass* cls = rtti::FindRttiClass(u"TDateTimePicker");
    ASSERT_NE(cls, nullptr);
    for (const char* locale : {"C", "tr_TR", "en_US"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        std::unique_ptr<QObject> made(cls->Create().AsQObject());
        auto* picker = qobject_cast<QDateEdit*>(made.get());
        ASSERT_NE(picker, nullptr);
        picker->setDate(QDate(2024, 3, 1));
        EXPECT_EQ(picker->text(), QStringLiteral("01.03.2024"));
        picker->show();
        test::Pump();
        const QImage image = test::SavePicture(picker, QStringLiteral("datetimepicker_%1.png").arg(QLatin1String(locale)));
        EXPECT_GE(picker->width(), picker->sizeHint().width());
        EXPECT_FALSE(image.isNull());
    }
    QLocale::setDefault(desktop);
}

}  // namespace
}  // namespace vt::vcl

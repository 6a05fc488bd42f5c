// A program on the framework's application object whose event handlers raise where no control
// catches: a plain Qt button's slot, queued calls and a timer's slot. It answers the error boxes,
// prints one line for each ("<caption>|<text>") and ends with 0 once the last step ran; a program
// that Qt ended on an exception ends otherwise.
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/vclapplication.h"
#include "tests/support/modaldriver.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vt::vcl::TVclApplication app(argc, argv);
    vt::vcl::Application().SetTitle(QStringLiteral("Olay Denemesi"));

    vt::test::TModalDriver driver;
    for (int i = 0; i < 3; ++i)
        driver.Handle([](QWidget* ABox) { vt::test::TModalDriver::PressButton(ABox, QStringLiteral("Tamam")); });

    QPushButton button(QStringLiteral("Kaydet"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw vt::Exception(QStringLiteral("Kayıt yazılamadı")); });
    button.show();

    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ticker.stop();
        ++ticks;
        throw vt::EConvertError(QStringLiteral("Saat okunamadı"));
    });

    QTimer::singleShot(0, [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        QMetaObject::invokeMethod(&app, [] { throw vt::EAbort(QString()); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&app, [] { throw vt::Exception(QStringLiteral("Sıradaki iş olmadı")); },
                                  Qt::QueuedConnection);
        QMetaObject::invokeMethod(&app, [&] { ticker.start(1); }, Qt::QueuedConnection);
    });
    // The last step: once the timer's box has been answered, the loop is still running.
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (ticks == 1 && driver.Seen().size() == 3 && !QApplication::activeModalWidget())
            QCoreApplication::exit(0);
    });
    done.start(5);

    const int code = QApplication::exec();
    for (const vt::test::TModalDriver::TSeen& seen : driver.Seen())
        std::printf("%s|%s\n", seen.Caption.toUtf8().constData(), seen.Text.toUtf8().constData());
    return code == 0 && driver.UnexpectedCount() == 0 ? 0 : 1;
}

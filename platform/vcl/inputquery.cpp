#include "platform/vcl/inputquery.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt::vcl {

namespace {

// Masks with "*", as the class library's password edits do, whatever the desktop's style uses.
class TStarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                  QStyleHintReturn* AReturn) const override
    {
        if (AHint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
    }
};

}  // namespace

bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue, bool APassword)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(ACaption);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* prompt = new QLabel(APrompt, &dialog);
    auto* edit = new QLineEdit(AValue, &dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    if (APassword) {
        auto* star = new TStarStyle;
        star->setParent(edit);
        edit->setStyle(star);
        edit->setEchoMode(QLineEdit::Password);
    }
    edit->selectAll();
    // The class library's dialog is as wide as a quarter of the screen's text, at least for the
    // prompt; a fixed minimum keeps short prompts from giving a cramped edit.
    edit->setMinimumWidth(std::max(240, prompt->sizeHint().width()));
    prompt->setBuddy(edit);

    auto* ok = new QPushButton(QStringLiteral("Tamam"), &dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), &dialog);
    cancel->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AValue = edit->text();
    return true;
}

}  // namespace vt::vcl

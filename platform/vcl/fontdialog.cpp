/*
 * Shows a modal chooser made of Qt's font widget embedded as a plain child with its own buttons
 * off, a combo box of colour swatches, and OK/Cancel buttons. Execute starts the chooser from Font
 * and its colour, and copies the chosen font and colour back only when the user accepts.
 */
#include "platform/vcl/fontdialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/font.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace vt::vcl {

namespace {

// A small square of the colour, for the colour list.
QIcon Swatch(TColor AColor)
{
    QPixmap swatch(14, 14);
    swatch.fill(ColorToQColor(AColor));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // A 14-pixel square has pixels 0 to 13, so the rectangle outlines its outer edge.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(swatch);
}

// The chooser: Qt's font chooser inside, the colour list below it.
class TFontChooser : public QDialog {
public:
    TFontChooser(QWidget* AParent, const QFont& AFont, TColor AColor) : QDialog(AParent)
    {
        setObjectName(QStringLiteral("FontDialog"));
        setWindowTitle(QStringLiteral("Font"));
        // Made first, so that a search for the dialog's "OK" finds these buttons before the
        // hidden ones inside Qt's chooser.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        FFonts = new QFontDialog(AFont, this);
        FFonts->setObjectName(QStringLiteral("FontChooser"));
        // Qt::Widget makes the font dialog lay out inside the chooser instead of opening as its
        // own window.
        FFonts->setWindowFlags(Qt::Widget);
        FFonts->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
        FColors = new QComboBox(this);
        FColors->setObjectName(QStringLiteral("ColorList"));
        QList<int> colors = TFontDialog::Colors();
        // A colour outside the list goes first so that it can still be selected and indexOf finds
        // it, e.g. a custom colour becomes item 0.
        if (!colors.contains(AColor))
            colors.prepend(AColor);
        for (int color : colors)
            FColors->addItem(Swatch(color), ColorToString(color).mid(ColorToString(color).startsWith(u"cl") ? 2 : 0),
                             color);
        FColors->setCurrentIndex(colors.indexOf(AColor));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* colorRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Color:"), this);
        label->setBuddy(FColors);
        colorRow->addWidget(label);
        colorRow->addWidget(FColors, 1);
        colorRow->addStretch(2);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(FFonts);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont SelectedFont() const { return FFonts->currentFont(); }
    TColor SelectedColor() const { return FColors->currentData().toInt(); }

private:
    QFontDialog* FFonts;
    QComboBox* FColors;
};

}  // namespace

// The font is a child of the dialog, so it is deleted with it.
TFontDialog::TFontDialog(QObject* AOwner) : FFont(new TFont(this))
{
    FFont->setObjectName(QStringLiteral("Font"));
    if (AOwner)
        SetOwner(this, AOwner);
}

const QList<int>& TFontDialog::Colors()
{
    static const QList<int> colors = {clBlack, clMaroon, clGreen, clOlive, clNavy,    clPurple, clTeal, clGray,
                                      clSilver, clRed,   clLime,  clYellow, clBlue,   clFuchsia, clAqua, clWhite};
    return colors;
}

bool TFontDialog::Execute()
{
    // QPointer detects the chooser being destroyed during exec, for example with its parent form;
    // Execute then returns false.
    QPointer<TFontChooser> dialog = new TFontChooser(Application().ActiveForm(), FFont->Font(), FFont->Color());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    if (accepted) {
        FFont->Assign(dialog->SelectedFont());
        FFont->SetColor(dialog->SelectedColor());
    }
    // The chooser is a child of the active form, so without this delete it would outlive the call.
    delete dialog.data();
    return accepted;
}

}  // namespace vt::vcl

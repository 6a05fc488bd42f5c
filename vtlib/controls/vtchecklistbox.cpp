/*
 * Maps a check list box's items to a parallel FValues list by index. Checked state is read or
 * written as separated text built from those values. GetChecked and SetChecked take a separator
 * and always use FValues. Vt_CheckedValues and its setter always use ",", and fall back to the
 * item captions while FValues is empty. The Parts helper splits text into lines for matching.
 */
#include "vtlib/controls/vtchecklistbox.h"

#include "platform/rtl/stringlist.h"

namespace vt {

namespace {

QString SeparatorOr(const QString& AAyrac)
{
    // A separator of only whitespace is replaced by ",".
    return AAyrac.trimmed().isEmpty() ? QStringLiteral(",") : AAyrac;
}

}  // namespace

TVtCheckListBox::TVtCheckListBox(QWidget* AParent)
    : vcl::TCheckListBox(AParent), FValues(std::make_unique<TStringList>())
{
}

TVtCheckListBox::~TVtCheckListBox() = default;

QStringList TVtCheckListBox::ValuesStrings() const
{
    return FValues->ToStringList();
}

void TVtCheckListBox::SetValues(const QStringList& AValue)
{
    FValues->Assign(AValue);
}

std::unique_ptr<TStringList> TVtCheckListBox::Parts(const QString& AText, const QString& ASeparator)
{
    auto parts = std::make_unique<TStringList>();
    // Each separator becomes CR LF, so SetText splits the text into one line per part.
    parts->SetText(QString(AText).replace(ASeparator, QStringLiteral("\r\n")));
    return parts;
}

QString TVtCheckListBox::GetChecked(const QString& AAyrac) const
{
    const QString separator = SeparatorOr(AAyrac);
    QString result;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            result += FValues->Strings(i) + separator;
    // Only the trailing separator is removed. For example, checked values A and B with ";" give
    // "A;B;", then "A;B". A blank result is returned as it is.
    if (!result.trimmed().isEmpty())
        result.chop(separator.size());
    return result;
}

void TVtCheckListBox::SetChecked(const QString& AValues, const QString& AAyrac)
{
    const auto parts = Parts(AValues, SeparatorOr(AAyrac));
    // Every item is set, so items whose value is not among the parts are unchecked.
    for (int i = 0; i < count(); ++i)
        SetChecked(i, parts->IndexOf(FValues->Strings(i)) >= 0);
}

int TVtCheckListBox::GetCheckedCount() const
{
    int checked = 0;
    for (int i = 0; i < count(); ++i)
        checked += Checked(i) ? 1 : 0;
    return checked;
}

QString TVtCheckListBox::Vt_CheckedValues() const
{
    QString result;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            result += (FValues->Count() > 0 ? FValues->Strings(i) : item(i)->text()) + QLatin1Char(',');
    return result;
}

void TVtCheckListBox::SetVt_CheckedValues(const QString& AValue)
{
    // Repaints are suspended during the reset and re-check, and the previous setting is restored
    // whether the loop finishes or throws.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    try {
        for (int i = 0; i < count(); ++i)
            SetState(i, vcl::cbUnchecked);
        TStringList captions;
        captions.Assign(Items());
        // The lookup uses FValues when it has any lines, otherwise a copy of the captions. Either
        // way, a part's index in the lookup is the item to check.
        const TStringList& lookup = FValues->Count() > 0 ? *FValues : captions;
        const auto parts = Parts(AValue, QStringLiteral(","));
        for (int i = 0; i < parts->Count(); ++i)
            if (const int found = lookup.IndexOf(parts->Strings(i)); found >= 0)
                SetChecked(found, true);
    } catch (...) {
        setUpdatesEnabled(updates);
        throw;
    }
    setUpdatesEnabled(updates);
}

}  // namespace vt

#pragma once
// A data grid of ordinary business records as the text export meets them: codes, phone numbers
// and rates the spreadsheet would read as numbers or dates, names, amounts with thousands, counts,
// dates and time stamps, and memos of a thousand characters and more that read as numbers (lists
// of IMEI, phone and identity numbers) or begin with "- " (notes, with amounts in lira), beside
// short texts such as "5,". Each record comes with what the spreadsheet shows for its texts;
// amounts, counts, dates and time stamps are values there. Shared by the tests that read the
// export back with Calc.

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt::test {

// A business record; a date or time stamp of 0 is none (its cells stay empty).
struct TBusinessRecord {
    const char* Name;
    QString Kod;
    QString Adi;
    double Tutar = 0;
    int Adet = 0;
    TDateTime Tarih = 0;
    TDateTime Zaman = 0;
    QString Notlar;
};

// ACount items made by AItem from 0, joined by ASeparator.
template <class TItem>
QString JoinedItems(int ACount, const QString& ASeparator, TItem AItem)
{
    QStringList items;
    for (int i = 0; i < ACount; ++i)
        items.append(AItem(i));
    return items.join(ASeparator);
}

// ACount IMEI numbers: 70 make 1,188 characters, 4,000 make 67,998.
inline QString ImeiList(int ACount = 70)
{
    return JoinedItems(ACount, QStringLiteral(", "),
                       [](int i) { return QStringLiteral("35209900%1").arg(1761481 + 7 * i, 7, 10, QChar(u'0')); });
}

// 70 mobile numbers: 1,118 characters.
inline QString PhoneList()
{
    return JoinedItems(70, QStringLiteral(", "), [](int i) {
        return QStringLiteral("0532 %1 %2 %3").arg(100 + i).arg(10 + i, 2).arg(99 - i, 2, 10, QChar(u'0'));
    });
}

// 100 identity numbers: 1,199 characters.
inline QString IdentityList()
{
    return JoinedItems(100, QStringLiteral(" "), [](int i) { return QString::number(10000000146LL + 1000 * i); });
}

// 48 lines of payments, each an amount in lira: 1,438 characters.
inline QString PaymentNotes()
{
    return JoinedItems(48, QStringLiteral("\r\n"), [](int i) {
        return QStringLiteral("- %1.03.2024 %2,00₺ ödendi").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1000 + 25 * i);
    });
}

// A note of 2,282 characters beginning "- ".
inline QString LongNote()
{
    QString note = QStringLiteral("- ");
    while (note.size() < 2282)
        note += QStringLiteral("Müşteri 5 adet iade etti; 3 adet 12.03.2024 tarihinde yeniden gönderildi. ");
    return note.left(2282);
}

inline const QList<TBusinessRecord>& BusinessRecords()
{
    static const QList<TBusinessRecord> rows = {
        {"LeadingZeros", QStringLiteral("0012"), QStringLiteral("Şükrü Öğütçü"), 1234.56, 3, EncodeDate(2024, 3, 5),
         EncodeDateTime(2024, 3, 5, 14, 30, 0, 0), QStringLiteral("5,")},
        {"SerialNumber", QStringLiteral("2024/001"), QStringLiteral("IĞDIR ılık çay, 3 kg"), -1234.56, 1200,
         EncodeDate(2023, 12, 31), EncodeDateTime(2023, 12, 31, 8, 5, 0, 0), ImeiList()},
        {"DateAsCode", QStringLiteral("12.03.2024"), QStringLiteral("Ayşe Yılmaz"), 1234567.89, 0, EncodeDate(2024, 2, 29),
         0, PhoneList()},
        {"PhoneAsCode", QStringLiteral("(0212) 555 12 34"), QStringLiteral("Mehmet Çelik"), 0.5, -2, 0,
         EncodeDateTime(2024, 1, 1, 0, 1, 0, 0), IdentityList()},
        {"Rate", QStringLiteral("%18"), QStringLiteral("KDV"), 0, 18, EncodeDate(2024, 1, 1),
         EncodeDateTime(2024, 1, 2, 23, 59, 0, 0), PaymentNotes()},
        {"TrailingComma", QStringLiteral("A-100"), QStringLiteral("5,"), 99.9, 7, EncodeDate(2024, 12, 31),
         EncodeDateTime(2024, 6, 15, 12, 0, 0, 0), LongNote()},
        {"Plain", QStringLiteral("K1"), QStringLiteral("Kalem"), 12.5, 1, EncodeDate(2024, 5, 1), 0,
         QStringLiteral("Teslim edildi.")},
        // More than one cell of the spreadsheet's text import holds (65,535 characters).
        {"ImeiArchive", QStringLiteral("ARŞİV"), QStringLiteral("Depo"), 1, 4000, 0, 0, ImeiList(4000)},
    };
    return rows;
}

// What the spreadsheet shows for a text of a record: line breaks are blanks, and the file writes
// "TL" for the lira sign. (Of a text longer than a cell of the import holds it shows the
// beginning.)
inline QString ShownBusinessText(const QString& AText)
{
    return QString(AText).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QStringLiteral("₺"), QStringLiteral("TL"));
}

// A form with a grid over the business records: code, name, amount (shown "#,##0.00"), count,
// date, time stamp (a date and a time cell, captioned "Kayıt Tarihi" and "Kayıt Saati") and memo.
struct TBusinessGrid {
    TBusinessGrid()
    {
        const auto add = [this](std::unique_ptr<db::TField> AField, const char* AName) {
            AField->SetFieldName(QString::fromLatin1(AName));
            return Table.AddField(std::move(AField));
        };
        add(std::make_unique<db::TStringField>(), "KOD")->SetSize(20);
        add(std::make_unique<db::TStringField>(), "ADI")->SetSize(60);
        static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "TUTAR"))
            ->SetDisplayFormat(QStringLiteral("#,##0.00"));
        add(std::make_unique<db::TIntegerField>(), "ADET");
        add(std::make_unique<db::TDateField>(), "TARIH");
        add(std::make_unique<db::TSQLTimeStampField>(), "ZAMAN");
        add(std::make_unique<db::TMemoField>(), "NOTLAR");
        Table.CreateDataSet();
        for (const TBusinessRecord& record : BusinessRecords()) {
            Table.Append();
            Table.FieldByName(QStringLiteral("KOD"))->SetAsString(record.Kod);
            Table.FieldByName(QStringLiteral("ADI"))->SetAsString(record.Adi);
            Table.FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(record.Tutar);
            Table.FieldByName(QStringLiteral("ADET"))->SetAsInteger(record.Adet);
            if (record.Tarih > 0)
                Table.FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(record.Tarih);
            if (record.Zaman > 0)
                Table.FieldByName(QStringLiteral("ZAMAN"))->SetAsDateTime(record.Zaman);
            Table.FieldByName(QStringLiteral("NOTLAR"))->SetAsString(record.Notlar);
            Table.Post();
        }
        Table.First();
        Source.SetDataSet(&Table);
        Grid = new TVTRXDBGrid(&Form);
        Grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(Grid, &Form);
        const char* const columns[][2] = {{"KOD", "Kod"},     {"ADI", "Adı"},           {"TUTAR", "Tutar"},
                                          {"ADET", "Adet"},   {"TARIH", "Tarih"},       {"ZAMAN", "Kayıt Tarihi"},
                                          {"NOTLAR", "Notlar"}};
        for (const auto& column : columns) {
            vcl::TColumn* added = Grid->Columns()->Add();
            added->SetFieldName(QString::fromLatin1(column[0]));
            added->Title()->SetCaption(QString::fromUtf8(column[1]));
        }
        Grid->SetDataSource(&Source);
    }

    // The header row as the spreadsheet shows it.
    static QStringList ShownCaptions()
    {
        return {QStringLiteral("Kod"),   QStringLiteral("Adı"),          QStringLiteral("Tutar"),      QStringLiteral("Adet"),
                QStringLiteral("Tarih"), QStringLiteral("Kayıt Tarihi"), QStringLiteral("Kayıt Saati"), QStringLiteral("Notlar")};
    }

    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Form;
    TVTRXDBGrid* Grid = nullptr;
};

}  // namespace vt::test

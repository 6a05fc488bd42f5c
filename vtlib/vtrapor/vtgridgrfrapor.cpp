/*
 * Builds the grouped data behind a grid chart report and passes it to the chart form. A report
 * definition (group field, analysis type and value fields, each summed or counted) comes from an
 * ini file through IniFileYukle, or straight from the caller through the second Onizleme.
 * BuildResult makes an in-memory table in one of two ways: it copies the rows of a GROUP BY
 * statement run on the server when the source is a TADQuery whose stored names pass the checks,
 * and otherwise it scans the source rows itself. GroupLabel gives the text of the group column for
 * each analysis type. Onizleme orders the series, calls Filtrele, then shows the form modally and
 * deletes it, or moves its MainPanel into a host control.
 */
#include "vtlib/vtrapor/vtgridgrfrapor.h"

#include "platform/db/adquery.h"
#include "platform/db/dataset.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/panel.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/vtrapor/vtgrafikf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// This is the result's integer group column for types 6 and 7, where an hour or weekday number
// takes the place of the source value.
const QString kGrupField = QStringLiteral("GRUPFIELD");

// A stored name that may enter a statement: an identifier, optionally after a table alias.
bool PlainIdentifier(const QString& AName)
{
    // Examples: "T.AMOUNT" and "AMOUNT" match; "SUM(X)" and "A B" do not, which sends the grouping
    // to memory.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return plain.match(AName).hasMatch();
}

bool IsDateTimeClass(const db::TField& AField)
{
    // Only exact class names count here; IsDateKind also accepts subclasses.
    const QString name = AField.ClassName();
    return name == u"TDateTimeField" || name == u"TSQLTimeStampField";
}

bool IsDateKind(const db::TField& AField)
{
    return AField.InheritsFrom(QStringLiteral("TDateTimeField")) || AField.InheritsFrom(QStringLiteral("TSQLTimeStampField"));
}

// 1 Monday ... 7 Sunday.
int IsoWeekday(TDateTime ADate)
{
    // The mapping implies DayOfWeek gives 1 for Sunday: Sunday 1 → 6 % 7 + 1 = 7, Monday 2 → 0 + 1
    // = 1.
    return (DayOfWeek(ADate) + 5) % 7 + 1;
}

// A copy of a field for the result table: its class (a time stamp becomes a date-time), name,
// size, text handler and a number's display format.
std::unique_ptr<db::TField> CopyOf(const db::TField& ASource)
{
    db::TFieldClass cls = ASource.FieldClass();
    if (ASource.ClassName() == u"TSQLTimeStampField")
        cls = db::FieldClassByName(QStringLiteral("TDateTimeField"));
    std::unique_ptr<db::TField> copy = db::CreateField(cls);
    copy->SetFieldName(ASource.FieldName());
    // A size of 0 keeps the new field's default size.
    if (ASource.Size() > 0)
        copy->SetSize(ASource.Size());
    // The copy shares the source's text handler, so it shows the same text as the source column.
    copy->OnGetText = ASource.OnGetText;
    auto* number = dynamic_cast<db::TNumericField*>(copy.get());
    if (const auto* source = dynamic_cast<const db::TNumericField*>(&ASource); number && source)
        number->SetDisplayFormat(source->DisplayFormat());
    return copy;
}

}  // namespace

QString GrfStrip(const QString& AStoredName)
{
    // Only the first dot counts, so "T.AMOUNT" gives "AMOUNT".
    const int dot = AStoredName.indexOf(u'.');
    return dot < 0 ? AStoredName : AStoredName.mid(dot + 1);
}

QString GrfGroupStatement(int AAnalizTipi, TDatabaseType ADatabaseType, const QString& AGroup, const QString& ASelect,
                          const QString& AFrom)
{
    // The stripped name becomes the column alias, so the result table can match it by field name.
    const QString strip = GrfStrip(AGroup);
    const bool server = ADatabaseType == dbtSQLServer;
    switch (AAnalizTipi) {
    // For types 0–5 the type number and the group column go to the database function ANALIZGUNBUL.
    // On SQL Server a null group value becomes 0 before the call.
    case 0: case 1: case 2: case 3: case 4: case 5:
        if (server)
            return QStringLiteral("SELECT ANALIZGUNBUL(%1,COALESCE(%2,0)) As %3, %4 FROM %5 GROUP BY ANALIZGUNBUL(%1,COALESCE(%2,0))")
                .arg(QString::number(AAnalizTipi), AGroup, strip, ASelect, AFrom);
        return QStringLiteral("SELECT ANALIZGUNBUL(%1,%2) AS %3, %4 FROM %5 GROUP BY ANALIZGUNBUL(%1,%2)")
            .arg(QString::number(AAnalizTipi), AGroup, strip, ASelect, AFrom);
    case 6:
        // Type 6 groups by the hour, written in each dialect's own syntax.
        if (server)
            return QStringLiteral("SELECT DATEPART(HOUR, %1) AS %2, %3 FROM %4 GROUP BY DATEPART(HOUR, %1)")
                .arg(AGroup, strip, ASelect, AFrom);
        return QStringLiteral("SELECT EXTRACT(HOUR FROM %1) AS %2, %3 FROM %4 GROUP BY EXTRACT(HOUR FROM %1)")
            .arg(AGroup, strip, ASelect, AFrom);
    case 7:
        // Type 7 groups by the server's weekday number; CopyGrouped and GroupLabel bring it to 1
        // Monday ... 7 Sunday.
        if (server)
            return QStringLiteral("SELECT DATEPART(WEEKDAY, %1) AS %2, %3 FROM %4 GROUP BY DATEPART(WEEKDAY, %1)")
                .arg(AGroup, strip, ASelect, AFrom);
        return QStringLiteral("SELECT EXTRACT(WEEKDAY FROM %1) AS %2, %3 FROM %4 GROUP BY EXTRACT(WEEKDAY FROM %1)")
            .arg(AGroup, strip, ASelect, AFrom);
    // Any other type, -1 included, groups on the column itself with no alias.
    default:
        return QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY %1").arg(AGroup, ASelect, AFrom);
    }
}

QString GrfWeekdayLabel(int ADay)
{
    static const char* const names[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    // Any day outside 1–7 gives an empty label.
    return ADay >= 1 && ADay <= 7 ? QString::fromUtf8(names[ADay - 1]) : QString();
}

TVtGridGrfRapor::TVtGridGrfRapor(QObject* AOwner) : QObject(AOwner) {}

TVtGridGrfRapor::~TVtGridGrfRapor()
{
    // CloseEvent writes the form's settings before the form is deleted.
    if (VtGrafikF) {
        VtGrafikF->CloseEvent();
        delete VtGrafikF.data();
    }
}

QString TVtGridGrfRapor::Tr(const QString& AText) const
{
    return VtGenel ? VtGenel->_(AText) : AText;
}

void TVtGridGrfRapor::SetComponent(TVtGenelCmp* AVtGenel, db::TDataSet* ADataSet, TVTRXDBGrid* AVtGrid,
                                   const QString& AIniFilename)
{
    VtGenel = AVtGenel;
    SourceDS = ADataSet;
    VtGrid = AVtGrid;
    FIniFilename = AIniFilename;
    RaporlarList.clear();
    // Without the file, the report list stays empty.
    if (!QFile::exists(FIniFilename))
        return;
    TMemIniFile ini(FIniFilename);
    TStringList keys;
    ini.ReadSection(QString(), keys);
    for (int i = 0; i < keys.Count(); ++i) {
        const QString key = keys.Strings(i);
        // Keys with a blank name or a blank value are skipped; each remaining key is a report.
        if (key.trimmed().isEmpty() || ini.ReadString(QString(), key, QString()).trimmed().isEmpty())
            continue;
        // Only the part of the key before any '=' is kept as the report name.
        RaporlarList.append(TRapor{key.section(u'=', 0, 0)});
    }
}

void TVtGridGrfRapor::RaporStringsYukle(TStringList* AStrings)
{
    AStrings->BeginUpdate();
    AStrings->Clear();
    for (const TRapor& rapor : RaporlarList)
        AStrings->Add(rapor.RaporAdi);
    AStrings->EndUpdate();
    // Sorting after EndUpdate makes the list alphabetical whatever the order in the file.
    AStrings->Sort();
}

db::TField* TVtGridGrfRapor::FieldOfStored(const QString& AStoredName) const
{
    if (!SourceDS)
        return nullptr;
    // A field matches when its name equals the part before the first dot, or when its Origin
    // equals the whole stored name. When several match, the last one wins.
    const QString before = AStoredName.section(u'.', 0, 0);
    db::TField* found = nullptr;
    for (int i = 0; i < SourceDS->FieldCount(); ++i) {
        db::TField* field = SourceDS->Fields().Field(i);
        if (field->FieldName() == before || field->Origin() == AStoredName)
            found = field;
    }
    return found;
}

QString TVtGridGrfRapor::StoredName(const db::TField* AField) const
{
    const QString origin = AField->Origin();
    // The Origin is kept only when its stripped form is a field of the source; otherwise the plain
    // field name is used.
    if (!origin.trimmed().isEmpty() && SourceDS && SourceDS->FindField(GrfStrip(origin)))
        return origin;
    return AField->FieldName();
}

void TVtGridGrfRapor::IniFileYukle(const QString& ARaporAdi)
{
    RaporAdi = ARaporAdi;
    VerilerList.clear();
    if (!QFile::exists(FIniFilename))
        return;
    TMemIniFile ini(FIniFilename);
    const QString value = ini.ReadString(QString(), ARaporAdi, QString());
    if (value.trimmed().isEmpty())
        return;
    // The value is a comma-separated list. The first item gives the group field after '='; an
    // "[ANALIZGUN]=n" item gives the type; each other item is "field=operation=colour". Example:
    // "G=T.DATE,[ANALIZGUN]=2,T.AMOUNT=1=100" gives group T.DATE, type 2 and one summed value.
    const QStringList items = value.split(u',');
    for (int i = 0; i < items.size(); ++i) {
        QStringList parts = items.at(i).split(u'=');
        for (QString& part : parts)
            part = part.trimmed();
        if (parts.value(0) == u"[ANALIZGUN]") {
            AnalizTipi = StrToIntDef(parts.value(1), -1);
            // Only the types the design offers group anything.
            if (AnalizTipi < -1 || AnalizTipi > 7)
                AnalizTipi = -1;
        } else if (items.at(i).trimmed().isEmpty()) {
            continue;
        } else if (i == 0) {
            GroupField.GrupFieldName = parts.value(1);
            GroupField.SourceField = FieldOfStored(GroupField.GrupFieldName);
        } else {
            TVeri veri;
            veri.FieldName = parts.value(0);
            // Operation 1 sums; any other value counts, as GroupQuery and GroupInMemory show.
            // Missing parts take the defaults written here.
            veri.Islem_Turu = qint16(StrToIntDef(parts.value(1), 1));
            veri.Color = StrToIntDef(parts.value(2), 255);
            veri.SourceField = FieldOfStored(veri.FieldName);
            VerilerList.append(veri);
        }
    }
}

void TVtGridGrfRapor::RaporSil(const QString& ARaporAdi)
{
    // The report's key is removed and the file is written at once; RaporlarList is not changed
    // here.
    TMemIniFile ini(FIniFilename);
    ini.DeleteKey(QString(), ARaporAdi);
    ini.UpdateFile();
}

QString TVtGridGrfRapor::Caption(const db::TField* AField) const
{
    // The title of the grid column bound to the field is used first; failing that, the translated
    // field name.
    if (VtGrid)
        for (int i = 0; i < VtGrid->Columns()->Count(); ++i) {
            const vcl::TColumn* column = VtGrid->Columns()->Items(i);
            if (column->Field() == AField)
                return column->Title()->Caption();
        }
    return Tr(AField->FieldName());
}

// --- grouping ------------------------------------------------------------------------------------

db::TDataSet* TVtGridGrfRapor::GroupQuery()
{
    auto* source = qobject_cast<db::TADQuery*>(SourceDS.data());
    // Server grouping needs a TADQuery source and the helper component; without them nullptr sends
    // BuildResult to the in-memory path.
    if (!source || !VtGenel)
        return nullptr;
    // A name from the definition file enters the statement only when it is a field of the source
    // and a plain identifier; anything else is grouped in memory.
    const auto safe = [this](const QString& AName) { return PlainIdentifier(AName) && FieldOfStored(AName); };
    // All names are checked before any statement is built, and one failing name sends the whole
    // grouping to memory.
    if (!safe(GroupField.GrupFieldName))
        return nullptr;
    for (const TVeri& veri : VerilerList)
        if (!safe(veri.FieldName))
            return nullptr;

    std::unique_ptr<TVtAdQuery> query;
    try {
        query.reset(VtGenel->QueryCreate(source->Connection(), QString(), false));
        QStringList select;
        // Example: "T.AMOUNT" summed gives "SUM(T.AMOUNT) AMOUNT". The stripped alias lets
        // CopyGrouped match result fields by name.
        for (const TVeri& veri : VerilerList)
            select.append((veri.Islem_Turu == 1 ? QStringLiteral("SUM(%1) %2") : QStringLiteral("COUNT(%1) %2"))
                              .arg(veri.FieldName, GrfStrip(veri.FieldName)));
        TStringList sql;
        sql.SetText(source->SQL().Text());
        const QString text = VtGenel->QueryMathAyarlaBase(&sql);
        // Everything after the first " FROM " of the prepared source statement is reused; the
        // select list is replaced.
        const int from = text.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
        // With no FROM found, the grouping falls back to memory.
        if (from < 0)
            return nullptr;
        query->SQL().SetText(text.mid(from + 6));
        QString statement = GrfGroupStatement(AnalizTipi, VtGenel->DatabaseType(), GroupField.GrupFieldName,
                                              select.join(u','), query->SQL().Text());
        // Each alias line "a=b" replaces every "a." in the statement by "b.".
        if (auto* adQuery = qobject_cast<TVtAdQuery*>(source); adQuery && adQuery->AliasList())
            for (int i = 0; i < adQuery->AliasList()->Count(); ++i) {
                const QString line = adQuery->AliasList()->Strings(i);
                const int eq = line.indexOf(u'=');
                if (eq > 0)
                    statement.replace(line.left(eq) + u'.', line.mid(eq + 1) + u'.');
            }
        query->SQL().SetText(statement);
        query->Open();
        query->SetTag(1);
        // Ownership passes to the caller; BuildResult holds the query in a unique_ptr.
        return query.release();
    } catch (const std::exception& error) {
        VtGenel->AddError(QStringLiteral("Grafik raporu gruplama sorgusu: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

QVariant TVtGridGrfRapor::Key(const db::TField& AField) const
{
    // Date-time values become the weekday 1–7 for type 7, the hour for type 6, and otherwise the
    // day with its time cut off, so 14:30 on a day gives that day's whole number.
    if (IsDateTimeClass(AField) && !AField.IsNull()) {
        const TDateTime value = AField.AsDateTime();
        if (AnalizTipi == 7)
            return IsoWeekday(value);
        if (AnalizTipi == 6)
            return HourOf(value);
        return std::trunc(value);
    }
    return AField.Value().ToQVariant();
}

std::unique_ptr<db::TMemTable> TVtGridGrfRapor::BuildResult()
{
    auto result = std::make_unique<db::TMemTable>();
    // When GroupQuery gives nullptr, the input is the source data set itself.
    std::unique_ptr<db::TDataSet> grouped(GroupQuery());
    db::TDataSet* input = grouped ? grouped.get() : SourceDS.data();
    const QString strip = GrfStrip(GroupField.GrupFieldName);

    // The group column is chosen in this order: a new integer GRUPFIELD for hours and weekdays; a
    // copy of the source field for type -1; otherwise a copy of the input's field of the stripped
    // name.
    if (AnalizTipi == 6 || AnalizTipi == 7) {
        auto field = db::CreateField(db::FieldClassByName(QStringLiteral("TIntegerField")));
        field->SetFieldName(kGrupField);
        field->SetDisplayLabel(QStringLiteral("Gruplama"));
        GroupField.DescField = result->AddField(std::move(field));
    } else if (AnalizTipi == -1 && GroupField.SourceField) {
        GroupField.DescField = result->AddField(CopyOf(*GroupField.SourceField));
    } else if (db::TField* inputField = input->FindField(strip)) {
        GroupField.DescField = result->AddField(CopyOf(*inputField));
    }
    // A value field whose name is already in the result, such as the group field, reuses that
    // column instead of adding another.
    for (TVeri& veri : VerilerList)
        if (veri.SourceField && !result->FindField(veri.SourceField->FieldName()))
            veri.DescField = result->AddField(CopyOf(*veri.SourceField));
        else if (veri.SourceField)
            veri.DescField = result->FindField(veri.SourceField->FieldName());
    result->CreateDataSet();
    result->DisableControls();

    if (grouped)
        CopyGrouped(*grouped, *result);
    else
        GroupInMemory(*result);

    // Types 0 and above label the group column through GroupLabel; for -1 the column shows its own
    // text.
    if (AnalizTipi >= 0 && GroupField.DescField)
        GroupField.DescField->OnGetText = [this](db::TField& ASender, QString& AText, bool) {
            AText = GroupLabel(ASender);
        };
    // Hours and weekdays are always sorted by number; other groups are sorted only when Sort is
    // set and the column exists.
    if (AnalizTipi == 6 || AnalizTipi == 7)
        result->SortOnFields(kGrupField);
    else if (Sort && result->FindField(strip))
        result->SortOnFields(strip);
    result->First();
    result->EnableControls();
    return result;
}

void TVtGridGrfRapor::CopyGrouped(db::TDataSet& AQuery, db::TMemTable& AResult)
{
    const QString strip = GrfStrip(GroupField.GrupFieldName);
    const bool server = VtGenel && VtGenel->DatabaseType() == dbtSQLServer;
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
        AResult.Append();
        for (int i = 0; i < AResult.FieldCount(); ++i) {
            db::TField* field = AResult.Fields().Field(i);
            // Columns are copied by name. GRUPFIELD has no counterpart in the query and is set
            // below.
            if (const db::TField* from = AQuery.FindField(field->FieldName()))
                field->SetValue(from->Value());
        }
        // The hour or weekday the server gave comes under the result's own group column, the
        // weekday as 1 Monday ... 7 Sunday from each server's numbering.
        if ((AnalizTipi == 6 || AnalizTipi == 7) && AQuery.FindField(strip) && !AQuery.FieldByName(strip)->IsNull()) {
            int value = AQuery.FieldByName(strip)->AsInteger();
            if (AnalizTipi == 7)
                value = server ? (value + 5) % 7 + 1 : (value + 6) % 7 + 1;
            AResult.FieldByName(kGrupField)->SetAsInteger(value);
        }
        AResult.Post();
    }
}

void TVtGridGrfRapor::GroupInMemory(db::TMemTable& AResult)
{
    db::TDataSet& input = *SourceDS;
    db::TField* group = GroupField.DescField;
    db::TField* sourceGroup = GroupField.SourceField;
    const db::TDataSetNotifyEvent afterScroll = input.AfterScroll;
    // AfterScroll is detached so that its handler does not run for each row of the scan. It is
    // restored on both the normal and the error path.
    input.AfterScroll = nullptr;
    input.DisableControls();
    try {
        input.Last();
        input.First();
        const int count = input.RecordCount();
        int done = 0;
        // The separate wait form shows how far the grouping has come; the panel on a form has no room
        // for it.
        const bool percent = VtGenel && VtGenel->K_FiltreForm && !FParentKontrol && count > 0;
        while (!input.Eof()) {
            // Without a source group field every row has the same empty key and falls into a
            // single group.
            const QVariant key = sourceGroup ? Key(*sourceGroup) : QVariant();
            bool found = false;
            if (group) {
                // The result rows are searched in turn for each input row, so the cost grows with
                // rows times groups.
                for (AResult.First(); !AResult.Eof(); AResult.Next()) {
                    if (AnalizTipi >= 0 && AnalizTipi <= 5) {
                        // Rows without a date have no period: together they are the one group under
                        // the empty label, as with the other types.
                        const bool undated = !sourceGroup || sourceGroup->IsNull();
                        if (undated || group->IsNull()) {
                            found = undated && group->IsNull();
                        } else {
                            // Two dates match when AnalizGunBul gives both the same value for this
                            // type.
                            TDateTime ignore = 0;
                            found = genel::AnalizGunBul(AnalizTipi, group->AsDateTime(), ignore) ==
                                    genel::AnalizGunBul(AnalizTipi, sourceGroup->AsDateTime(), ignore);
                        }
                    } else {
                        found = group->Value().ToQVariant() == key;
                    }
                    if (found)
                        break;
                }
            }
            // A match is edited in place; otherwise a new row is appended.
            if (found)
                AResult.Edit();
            else
                AResult.Append();
            if (group)
                try {
                    // The key is written even on a matched row, so for types 0–5 the group keeps
                    // the day of its latest row, which still falls in the same period. A value
                    // that cannot be set is ignored.
                    group->SetValue(Variant::FromQVariant(key));
                } catch (const std::exception&) {
                }
            for (const TVeri& veri : VerilerList) {
                if (!veri.DescField || !veri.SourceField)
                    continue;
                // A new row starts from 0. Type 1 adds the value and skips nulls; any other type
                // adds 1 for every row, nulls included. Example: AMOUNT 5, null and 7 in one group
                // give a sum of 12, or a count of 3.
                const double sum = veri.DescField->IsNull() ? 0 : veri.DescField->AsFloat();
                if (veri.Islem_Turu == 1) {
                    if (!veri.SourceField->IsNull())
                        veri.DescField->SetAsFloat(sum + veri.SourceField->AsFloat());
                } else {
                    veri.DescField->SetAsFloat(sum + 1);
                }
            }
            AResult.Post();
            input.Next();
            ++done;
            if (percent)
                VtGenel->FFormFiltreBasla(nullptr, nullptr,
                                          Tr(QStringLiteral("Lütfen Bekleyiniz...")) + QStringLiteral("\r\n\r\n%") +
                                              QString::number(qRound(100.0 * done / count)));
            // Processing pending messages lets the wait form repaint during a long scan.
            vcl::Application().ProcessMessages();
        }
    } catch (...) {
        input.AfterScroll = afterScroll;
        input.First();
        input.EnableControls();
        throw;
    }
    input.AfterScroll = afterScroll;
    input.First();
    input.EnableControls();
}

QString TVtGridGrfRapor::GroupLabel(const db::TField& AField) const
{
    if (AField.IsNull())
        return QString();
    if (AnalizTipi >= 0 && AnalizTipi <= 5) {
        // A date column is labelled by AnalizGunBul on its day; other values, such as those from
        // the server function, are labelled through AnalizGunBulDB on their text.
        if (IsDateKind(AField)) {
            TDateTime end = 0;
            return genel::AnalizGunBul(AnalizTipi, std::trunc(AField.AsDateTime()), end,
                                       [this](const QString& AText) { return Tr(AText); });
        }
        return genel::AnalizGunBulDB(AField.AsString(), [this](const QString& AText) { return Tr(AText); });
    }
    if (AnalizTipi == 6) {
        const int hour = IsDateTimeClass(AField) ? HourOf(AField.AsDateTime()) : AField.AsInteger();
        // Example: hour 9 gives "09:00 - 09:59".
        return FormatDateTime(QStringLiteral("hh:mm"), EncodeTime(hour, 0, 0, 0)) + QStringLiteral(" - ") +
               FormatDateTime(QStringLiteral("hh:mm"), EncodeTime(hour, 59, 59, 590));
    }
    if (AnalizTipi == 7) {
        const int value = AField.AsInteger();
        // The result's own GRUPFIELD already holds 1 Monday ... 7 Sunday; columns of other classes
        // hold the server's number.
        if (AField.ClassName() == u"TIntegerField")
            return Tr(GrfWeekdayLabel(value));
        const bool server = VtGenel && VtGenel->DatabaseType() == dbtSQLServer;
        // Sunday is 1 on SQL Server and 0 on Firebird.
        const int monday = server ? (value + 5) % 7 + 1 : (value + 6) % 7 + 1;
        // A number outside the server's range gives an empty label.
        if (value < (server ? 1 : 0) || value > (server ? 7 : 6))
            return QString();
        return Tr(GrfWeekdayLabel(monday));
    }
    return AField.AsString();
}

// --- filling and preview -------------------------------------------------------------------------

void TVtGridGrfRapor::Filtrele()
{
    FDescDs.reset();
    FDescDs = BuildResult();
    // For hours and weekdays the points are labelled from GRUPFIELD; otherwise from the stripped
    // group column.
    const QString label = (AnalizTipi == 6 || AnalizTipi == 7) ? kGrupField : GrfStrip(GroupField.GrupFieldName);
    VtGrafikF->GrafikAyarla(FDescDs.get(), label, Values, Titles, VFormats, AColor, RaporAdi);

    vcl::TDBGridColumns* columns = VtGrafikF->VTRXDBGrid1->Columns();
    // Columns are matched by field name without regard to case, and only the first match is
    // retitled.
    const auto title = [columns](const QString& AFieldName, const QString& ATitle) {
        for (int i = 0; i < columns->Count(); ++i)
            if (columns->Items(i)->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0) {
                columns->Items(i)->Title()->SetCaption(ATitle);
                return;
            }
    };
    // Value titles are set first, then the caller's column titles, then the group title; a later
    // step overrides an earlier one on the same column.
    for (const TVeri& veri : VerilerList)
        if (veri.SourceField)
            title(GrfStrip(veri.FieldName), Caption(veri.SourceField));
    for (const TGrfStnList& entry : FGrfSutunList)
        if (entry.Field)
            title(entry.Field->FieldName(), entry.Title);
    if (GroupField.SourceField)
        title(GroupField.SourceField->FieldName(), GroupField.GrupFieldTitle.trimmed().isEmpty()
                                                       ? Caption(GroupField.SourceField)
                                                       : GroupField.GrupFieldTitle);
}

void TVtGridGrfRapor::Onizleme(QWidget* AParentControl)
{
    // An empty source stops a window preview with a message; an embedded preview goes on.
    if (SourceDS && SourceDS->IsEmpty() && !FParentKontrol) {
        if (VtGenel)
            VtGenel->MesajBilgi(Tr(QStringLiteral("Listelenmiş kayıt bulunamadı.")));
        return;
    }
    // The wait notice stands over the grid's form while the result is built, not over an embedded chart.
    // It is ended even without a grid: the in-memory grouping may have shown the separate wait form.
    const bool waits = !FParentKontrol && VtGenel;
    QWidget* waitForm = waits && VtGrid ? vcl::GetParentForm(VtGrid) : nullptr;
    const auto endWait = [&] {
        if (waits && VtGenel)
            VtGenel->FFormFiltreBitir(waitForm, nullptr);
    };
    if (waitForm)
        VtGenel->FFormFiltreBasla(waitForm, nullptr, QString());
    try {
        // The form is created once, owned by this object, and then reused.
        if (!VtGrafikF) {
            VtGrafikF = new TVtGrafikF(this);
            if (VtGenel)
                VtGenel->ControlDilYukle(VtGrafikF);
        }
        VtGrafikF->FooterShow = FooterShow;

        QList<TVeri> ordered = VerilerList;
        // Series are ordered by caption without regard to case; the stable sort keeps equal
        // captions in definition order.
        std::stable_sort(ordered.begin(), ordered.end(), [this](const TVeri& a, const TVeri& b) {
            const QString left = a.SourceField ? Caption(a.SourceField) : a.FieldName;
            const QString right = b.SourceField ? Caption(b.SourceField) : b.FieldName;
            return left.compare(right, Qt::CaseInsensitive) < 0;
        });
        Values.clear();
        Titles.clear();
        VFormats.clear();
        AColor.clear();
        for (const TVeri& veri : ordered) {
            // Values carry stripped names, which match the column names of the result table.
            Values.append(GrfStrip(veri.FieldName));
            QString caption = veri.SourceField ? Caption(veri.SourceField) : veri.FieldName;
            // A title from the caller's column list overrides the caption; if several match, the
            // last one wins.
            for (const TGrfStnList& entry : FGrfSutunList)
                if (entry.Field && entry.Field == veri.SourceField)
                    caption = entry.Title;
            Titles.append(caption);
            AColor.append(veri.Color);
            VFormats.append(QString());
        }

        if (!FParentKontrol) {
            VtGrafikF->SetWindowState(vcl::wsMaximized);
            if (VtGrid)
                VtGrafikF->StorageKontrolAyarla(RaporAdi, VtGrid);
            Filtrele();
            // With GrfShowing false, the result is built and the form filled but never shown, and
            // the form is deleted below.
            if (GrfShowing) {
                endWait();
                VtGrafikF->ShowModal();
            }
        }
        // In window mode the callback runs after the modal form has closed; when embedded, it runs
        // before the panel moves.
        if (FAfterGrfForm)
            FAfterGrfForm(VtGrafikF);
        if (FParentKontrol) {
            VtGrafikF->ParentKontrolAyarla(AParentControl);
            // Only MainPanel moves into the host; the form stays hidden, and both it and FDescDs
            // remain alive.
            vcl::SetParent(VtGrafikF->MainPanel, AParentControl);
            vcl::SetAlign(VtGrafikF->MainPanel, vcl::alClient);
        } else {
            delete VtGrafikF.data();
            FDescDs.reset();
            endWait();
        }
    } catch (...) {
        endWait();
        if (GrfShowing && VtGenel)
            VtGenel->MesajBilgi(Tr(QStringLiteral("Programda bir hatayla karşılaşıldı!..")));
    }
}

void TVtGridGrfRapor::Onizleme(const QString& ARaporAdi, qint8 AAnalizTipi, db::TField* AGroupField,
                               const QString& AGroupTitle, const QList<TGrfStnList>& AList, QWidget* AParentControl)
{
    // A non-null host control selects embedded mode for the whole preview.
    FParentKontrol = AParentControl != nullptr;
    RaporAdi = ARaporAdi;
    VtGenel = SetVtGenel ? SetVtGenel.data() : DefaultGenelCmp();
    // The source is the group field's own data set; without a group field there is no source.
    SourceDS = AGroupField ? AGroupField->DataSet() : nullptr;
    AnalizTipi = AAnalizTipi;
    GroupField.GrupFieldName = AGroupField ? AGroupField->FieldName() : QString();
    GroupField.SourceField = AGroupField;
    GroupField.GrupFieldTitle = AGroupTitle;
    FGrfSutunList = AList;
    // Each column entry becomes a value with its field name, source field, colour and operation.
    for (const TGrfStnList& entry : AList) {
        TVeri veri;
        veri.FieldName = entry.Field ? entry.Field->FieldName() : QString();
        veri.SourceField = entry.Field;
        veri.Color = entry.Color;
        veri.Islem_Turu = entry.Islem_Turu;
        VerilerList.append(veri);
    }
    Onizleme(AParentControl);
}

}  // namespace vt

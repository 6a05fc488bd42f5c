// The compact store of a data set's values: every value comes back exactly as it went in (its
// QVariant type, null and empty forms included), across pages, replacements and compaction.
#include "platform/db/rowstore.h"

#include <QDate>

#include <gtest/gtest.h>

namespace vt::db {
namespace {

// The same value in the same form: type, null-ness and, for texts and bytes, a null form.
void ExpectSame(const QVariant& actual, const QVariant& expected)
{
    ASSERT_EQ(actual.isNull(), expected.isNull()) << actual.typeName();
    if (expected.isNull())
        return;
    ASSERT_EQ(actual.typeId(), expected.typeId()) << actual.typeName() << " " << expected.typeName();
    EXPECT_EQ(actual, expected);
    if (expected.typeId() == QMetaType::QString) {
        EXPECT_EQ(actual.toString().isNull(), expected.toString().isNull());
    }
    if (expected.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(actual.toByteArray().isNull(), expected.toByteArray().isNull());
    }
}

TEST(RowStore, EveryValueComesBackInItsOwnForm)
{
    const QString large(40000, QChar(u'ğ'));
    struct Row {
        const char* name;
        TStoreKind kind;
        QVariant value;
    };
    const Row rows[] = {
        {"null", skText, QVariant()},
        {"Latin-1 text", skText, QVariant(QStringLiteral("Çöü abc"))},
        {"Turkish text", skText, QVariant(QStringLiteral("ışğİŞĞ"))},
        {"text beyond the BMP", skText, QVariant(QStringLiteral("a\U0001F600b"))},
        {"mostly ASCII with a few others", skText, QVariant(QStringLiteral("Ürün adı 12345 – Çağ"))},
        {"text of three-byte characters", skText, QVariant(QStringLiteral("漢字かな"))},
        {"a lone surrogate", skText, QVariant(QString(QChar(u'a')) + QChar(0xD800) + QStringLiteral("bcdefgh"))},
        {"a lone low surrogate", skText, QVariant(QStringLiteral("xyz") + QChar(0xDC01))},
        {"empty text", skText, QVariant(QStringLiteral(""))},
        {"null text", skText, QVariant(QString())},
        {"large text", skText, QVariant(large)},
        {"a number in a text column", skText, QVariant(qlonglong(7))},
        {"integer", skInt, QVariant(qlonglong(-9223372036854775807LL - 1))},
        {"32-bit integer in an integer column", skInt, QVariant(int(5))},
        {"text in an integer column", skInt, QVariant(QStringLiteral("x"))},
        {"double", skDouble, QVariant(-0.1)},
        {"date in a double column", skDouble, QVariant(QDate(2024, 2, 29))},
        {"true", skBool, QVariant(true)},
        {"false", skBool, QVariant(false)},
        {"bytes", skBytes, QVariant(QByteArray("\0\1\2", 3))},
        {"empty bytes", skBytes, QVariant(QByteArray(""))},
        {"null bytes", skBytes, QVariant(QByteArray())},
        {"large bytes", skBytes, QVariant(large.toUtf8())},
        {"any value", skVariant, QVariant(QDate(1999, 1, 2))},
    };
    std::vector<TStoreKind> kinds;
    for (const Row& row : rows)
        kinds.push_back(row.kind);
    TRowStore store(kinds);
    // Over several pages of cells.
    for (int i = 0; i < 10000; ++i)
        store.AddSlot();
    for (quint32 slot : {0u, 4095u, 4096u, 9999u}) {
        for (int c = 0; c < int(std::size(rows)); ++c)
            store.SetValue(slot, c, rows[c].value);
    }
    for (quint32 slot : {0u, 4095u, 4096u, 9999u}) {
        for (int c = 0; c < int(std::size(rows)); ++c) {
            SCOPED_TRACE(std::string(rows[c].name) + " in slot " + std::to_string(slot));
            ExpectSame(store.Value(slot, c), rows[c].value);
            EXPECT_EQ(store.IsNull(slot, c), rows[c].value.isNull());
        }
    }
    ExpectSame(store.Value(1, 1), QVariant());
    ExpectSame(store.Value(9998, 1), QVariant());
    qint64 integer = 0;
    EXPECT_TRUE(store.IntAt(0, 12, integer));
    EXPECT_EQ(integer, std::numeric_limits<qint64>::min());
    EXPECT_FALSE(store.IntAt(0, 14, integer));  // kept as it is, not as an integer
    QString text;
    EXPECT_TRUE(store.TextAt(0, 2, text));
    EXPECT_EQ(text, QStringLiteral("ışğİŞĞ"));
    EXPECT_TRUE(store.TextAt(0, 4, text));
    EXPECT_EQ(text, QStringLiteral("Ürün adı 12345 – Çağ"));
    EXPECT_FALSE(store.TextAt(0, 11, text));

    store.ClearSlot(4096);
    for (int c = 0; c < int(std::size(rows)); ++c)
        EXPECT_TRUE(store.IsNull(4096, c));
    EXPECT_EQ(store.Values(0).size(), qsizetype(std::size(rows)));
}

// An integer column keeps its values when a later one needs all 64 bits, on every page; texts
// set from a view come back as the same text, never as a null one.
TEST(RowStore, IntegersAndTextViewsComeBackAsTheyWent)
{
    TRowStore store({skInt, skText});
    const quint32 slotCount = 3 * 4096 + 17;
    for (quint32 slot = 0; slot < slotCount; ++slot)
        store.AddSlot();
    const auto small = [](quint32 slot) { return qint64(slot) * 1000 - 2000000000LL; };
    for (quint32 slot = 0; slot + 1 < slotCount; ++slot)
        store.SetInt(slot, 0, small(slot));
    const qint64 wide = qint64(1) << 40;
    store.SetInt(slotCount - 1, 0, wide);
    for (quint32 slot = 0; slot + 1 < slotCount; ++slot) {
        qint64 value = 0;
        ASSERT_TRUE(store.IntAt(slot, 0, value));
        ASSERT_EQ(value, small(slot)) << slot;
    }
    ExpectSame(store.Value(slotCount - 1, 0), QVariant(qlonglong(wide)));
    store.SetValue(5, 0, QVariant(qlonglong(-wide)));
    ExpectSame(store.Value(5, 0), QVariant(qlonglong(-wide)));

    const QString texts[] = {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("Çağ – ürün"),
                             QStringLiteral("a\U0001F600b")};
    for (int i = 0; i < int(std::size(texts)); ++i)
        store.SetText(quint32(i), 1, QStringView(texts[i]));
    for (int i = 0; i < int(std::size(texts)); ++i)
        ExpectSame(store.Value(quint32(i), 1), QVariant(texts[i]));
}

// A text handed over as UTF-8 is kept in the form it would have as UTF-16 (the same memory) and
// reads back as the same text; bytes that are not UTF-8 of characters up to U+FFFD are left to
// the caller.
TEST(RowStore, TextsFromUtf8AreKeptAsTheirUtf16Is)
{
    const QString texts[] = {
        QStringLiteral(""),
        QStringLiteral("abc"),
        QStringLiteral("1234567"),
        QStringLiteral("12345678"),
        QStringLiteral("Çöüabcd"),
        QStringLiteral("Çöüabcde"),
        QStringLiteral("plain ASCII, longer than eight bytes"),
        QStringLiteral("Çöü abc"),
        QStringLiteral("12345678ÿ"),
        QStringLiteral("ışğİŞĞ"),
        QStringLiteral("Ürün adı 12345 – Çağ"),
        QStringLiteral("漢字かな"),
        QStringLiteral("abcdefgh漢"),
        QStringLiteral("�"),
        QString(300, QChar(u'ğ')),
    };
    const int n = int(std::size(texts));
    TRowStore fromUtf16({skText});
    TRowStore fromUtf8({skText});
    for (int i = 0; i < n; ++i) {
        fromUtf16.AddSlot();
        fromUtf8.AddSlot();
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QByteArray utf8 = texts[i].toUtf8();
        TUtf8Form form;
        ASSERT_TRUE(ScanUtf8(utf8.constData(), utf8.size(), form));
        EXPECT_EQ(form.Units, texts[i].size());
        fromUtf16.SetText(quint32(i), 0, QStringView(texts[i]));
        fromUtf8.SetTextUtf8(quint32(i), 0, utf8.constData(), utf8.size(), form);
        ExpectSame(fromUtf8.Value(quint32(i), 0), QVariant(texts[i]));
        quint64 hash = 0;
        ASSERT_TRUE(fromUtf8.TextHashAt(quint32(i), 0, hash));
        EXPECT_EQ(hash, HashText(texts[i]));
        EXPECT_EQ(fromUtf8.AllocatedBytes(), fromUtf16.AllocatedBytes());
    }
    // Replaced, short by long and long by short, every text reads back as the last one set.
    for (int i = 0; i < n; ++i) {
        const QString& other = texts[n - 1 - i];
        const QByteArray utf8 = other.toUtf8();
        TUtf8Form form;
        ASSERT_TRUE(ScanUtf8(utf8.constData(), utf8.size(), form));
        fromUtf8.SetTextUtf8(quint32(i), 0, utf8.constData(), utf8.size(), form);
    }
    for (int i = 0; i < n; ++i) {
        ExpectSame(fromUtf8.Value(quint32(i), 0), QVariant(texts[n - 1 - i]));
        quint64 hash = 0;
        ASSERT_TRUE(fromUtf8.TextHashAt(quint32(i), 0, hash));
        EXPECT_EQ(hash, HashText(texts[n - 1 - i]));
    }

    const QByteArray refused[] = {
        QByteArray::fromHex("EFBFBE"), QByteArray::fromHex("EFBFBF"),      // U+FFFE, U+FFFF
        QByteArray::fromHex("F09F9880"),                                   // past U+FFFF
        QByteArray::fromHex("C0AF"), QByteArray::fromHex("C1BF"),          // overlong
        QByteArray::fromHex("E080AF"),                                     // overlong
        QByteArray::fromHex("EDA080"), QByteArray::fromHex("EDBFBF"),      // surrogates
        QByteArray::fromHex("80"), QByteArray::fromHex("4142434445464748BF"),  // stray continuation
        QByteArray::fromHex("C3"), QByteArray::fromHex("6162E282"),        // cut at the end
        QByteArray::fromHex("C341"), QByteArray::fromHex("E28241"),        // cut by ASCII
        QByteArray::fromHex("F8888080"), QByteArray::fromHex("FF"),        // not UTF-8
    };
    for (const QByteArray& bytes : refused) {
        TUtf8Form form;
        EXPECT_FALSE(ScanUtf8(bytes.constData(), bytes.size(), form)) << bytes.toHex().toStdString();
    }
}

// Records filled one after the other, as a fetch fills them, keep their values while the first
// page grows to its full size and the next pages come; a store of a few records stays small.
TEST(RowStore, RecordsKeepTheirValuesAsTheStoreGrows)
{
    const std::vector<TStoreKind> kinds = {skInt, skText, skDouble, skBool, skBytes, skVariant};
    auto valueOf = [](quint32 slot, int column) -> QVariant {
        if (slot % 11 == 3)
            return QVariant();
        switch (column) {
        case 0:
            // Every 13th is kept as it is, in the side table.
            return slot % 13 == 0 ? QVariant(QStringLiteral("n%1").arg(slot)) : QVariant(qlonglong(slot) * 7);
        case 1:
            return QVariant(QStringLiteral("kayıt %1").arg(slot));
        case 2:
            return QVariant(slot / 4.0);
        case 3:
            return QVariant(slot % 2 == 0);
        case 4:
            return QVariant(QByteArray::number(slot));
        default:
            return QVariant(QDate(2000, 1, 1).addDays(slot));
        }
    };
    TRowStore store(kinds);
    constexpr quint32 Slots = 4096 + 300;
    for (quint32 i = 0; i < Slots; ++i) {
        const quint32 slot = store.AddSlot();
        ASSERT_EQ(slot, i);
        for (int c = 0; c < int(kinds.size()); ++c)
            store.SetValue(slot, c, valueOf(slot, c));
        if (slot == 0) {
            EXPECT_LT(store.AllocatedBytes(), 8 * 1024);
        }
    }
    for (quint32 slot = 0; slot < Slots; ++slot) {
        for (int c = 0; c < int(kinds.size()); ++c) {
            SCOPED_TRACE("column " + std::to_string(c) + " of slot " + std::to_string(slot));
            ExpectSame(store.Value(slot, c), valueOf(slot, c));
        }
    }
}

TEST(RowStore, ReplacedTextsGiveTheirMemoryBack)
{
    TRowStore store({skText, skBytes, skInt});
    constexpr int Slots = 1000;
    for (int i = 0; i < Slots; ++i) {
        const quint32 slot = store.AddSlot();
        store.SetValues(slot, {QStringLiteral("değer %1").arg(i), QByteArray(100, char(i)), qlonglong(i)});
    }
    const qint64 filled = store.AllocatedBytes();
    // Many rounds of edits: the replaced entries are waste that compaction reclaims.
    for (int round = 0; round < 200; ++round) {
        for (quint32 slot = 0; slot < Slots; ++slot) {
            store.SetText(slot, 0, QStringLiteral("değer %1 / %2").arg(slot).arg(round));
            store.SetValue(slot, 1, QByteArray(100 + round % 3, char(slot)));
        }
    }
    // Waste is kept below the live bytes or 1 MiB, whichever is more.
    EXPECT_LT(store.AllocatedBytes(), 2 * filled + (2 << 20));
    for (quint32 slot = 0; slot < Slots; ++slot) {
        ASSERT_EQ(store.Value(slot, 0).toString(), QStringLiteral("değer %1 / 199").arg(slot));
        ASSERT_EQ(store.Value(slot, 1).toByteArray(), QByteArray(101, char(slot)));
        ASSERT_EQ(store.Value(slot, 2).toLongLong(), slot);
    }
    // Large entries are replaced in place of their own allocation.
    const QString large(100000, QChar(u'x'));
    for (int round = 0; round < 50; ++round)
        store.SetText(0, 0, large + QString::number(round));
    EXPECT_EQ(store.Value(0, 0).toString(), large + QStringLiteral("49"));
    EXPECT_LT(store.AllocatedBytes(), 2 * filled + (2 << 20) + 2 * 200000);
}

}  // namespace
}  // namespace vt::db

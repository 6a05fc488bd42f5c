// The installer's product list: its products, its rows, the search and download-only mode.

#include "installerfixture.h"

namespace vt::test {
namespace {

class InstallerListTest : public InstallerTest {};

TEST_F(InstallerListTest, ListHoldsTheProductsInRowOrder)
{
    InitInstallerList();
    ASSERT_NE(InstallerList(), nullptr);
    QStringList codes;
    for (const TAppInfo* app : InstallerList()->List())
        codes << app->_Code();
    EXPECT_EQ(codes, InstallerRowCodes());
    EXPECT_EQ(codes.size(), 22);
    EXPECT_EQ(codes.first(), "QVA");
    EXPECT_EQ(codes[1], "QVB");
    // The rows refer to the process's entries.
    EXPECT_EQ(InstallerList()->Items(2), GlobalAppList()->Find("QVC"));

    FreeInstallerList();
    EXPECT_EQ(InstallerList(), nullptr);
}

TEST_F(InstallerListTest, RowsComeInListOrderOnePerProduct)
{
    BuildRows();
    QStringList names;
    for (const QObject* child : RowArea->children())
        if (qobject_cast<const TAppPanel*>(child))
            names << child->objectName();
    QStringList expected;
    for (const QString& code : InstallerRowCodes())
        expected << QStringLiteral("Panel_") + code + u'9';
    EXPECT_EQ(names, expected);
    // Top alignment stacks them in that order.
    EXPECT_LT(RowOf("QVA")->y(), RowOf("QVB")->y());
    EXPECT_LT(RowOf("QVB")->y(), RowOf("QVC")->y());
}

TEST_F(InstallerListTest, ClientGetsRowsOnlyForWhatThePanelOffers)
{
    Settings.InstallType = itClient;
    OfferOnPanel("QVB", "26.03.01", "http://127.0.0.1:3056/qvbsetup.exe");
    OfferOnPanel("QVM", "26.03.03", "http://127.0.0.1:3056/qvmsetup.exe");
    // A version without an address offers nothing.
    OfferOnPanel("QVC", "26.04.04", QString());
    BuildRows();

    QStringList withRow;
    for (const TAppInfo* app : InstallerList()->List())
        if (TInstallerList::Row(app))
            withRow << app->_Code();
    EXPECT_EQ(withRow, QStringList({"QVB", "QVM"}));

    // A rebuild for another type frees the old rows.
    QPointer<TAppPanel> old = RowOf("QVB");
    Settings.InstallType = itServer;
    InstallerList()->LoadPanel(RowArea.get());
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(RowOf("QVC"), nullptr);
}

TEST_F(InstallerListTest, SearchShowsTheRowsWhoseTurkishNameMatches)
{
    SetIsTurkishUI(false);
    BuildRows();
    struct TCase {
        const char* Text;
        QStringList Shown;  // codes, in row order; empty: every row
    };
    const TCase cases[] = {
        {"muhasebe", {"QVC"}},
        {"  MUHASEBE  ", {"QVC"}},
        // Turkish dotted and dotless letters in either case.
        {"insan", {"QVJ"}},
        {"İNSAN KAYNAKLARI", {"QVJ"}},
        {"satış", {"QVR", "QVH"}},
        {"SATIŞ", {"QVR", "QVH"}},
        // The English names do not count, and the text is one piece.
        {"Human", {"-"}},
        {"kasa banka", {"-"}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        InstallerList()->Arama(QString::fromUtf8(c.Text));
        QStringList shown;
        for (const TAppInfo* app : InstallerList()->List())
            if (Shown(TInstallerList::Row(app)))
                shown << app->_Code();
        if (c.Shown.isEmpty()) {
            EXPECT_EQ(shown, InstallerRowCodes());
        } else if (c.Shown == QStringList{"-"}) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u',').toStdString();
        } else {
            EXPECT_EQ(shown, c.Shown);
        }
    }
}

TEST_F(InstallerListTest, DownloadOnlyModeReachesEveryVisibleRow)
{
    Install("QVC", "26.02.01");
    Offer("QVC", {"26.04.04"});
    BuildRows();
    InstallerList()->Arama("muhasebe");
    InstallerList()->SetIndirmeModu(true);
    EXPECT_TRUE(InstallerList()->IndirmeModu());
    EXPECT_EQ(RowOf("QVC")->CheckProcess->Caption(), "İndir");
    EXPECT_EQ(RowOf("QVM")->CheckProcess->Caption(), "Yükle");
    for (const TAppInfo* app : InstallerList()->List())
        EXPECT_TRUE(TInstallerList::Row(app)->IndirmeModu()) << app->Code().toStdString();

    // Rows built while the mode is on offer downloads as well.
    InstallerList()->LoadPanel(RowArea.get());
    EXPECT_EQ(RowOf("QVM")->CheckProcess->Caption(), "İndir");
}

TEST_F(InstallerListTest, ClearFreesEveryRow)
{
    BuildRows();
    QList<QPointer<TAppPanel>> rows;
    for (const TAppInfo* app : InstallerList()->List())
        rows << TInstallerList::Row(app);
    InstallerList()->_Clear();
    for (const QPointer<TAppPanel>& row : rows)
        EXPECT_TRUE(row.isNull());
    for (const TAppInfo* app : InstallerList()->List())
        EXPECT_EQ(app->TempObject(), nullptr);
}

}  // namespace
}  // namespace vt::test

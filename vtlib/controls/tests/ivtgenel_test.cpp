// The controls' faces of the helper component: a link that follows the component's end, the
// process-wide and class-level services, and the form-header maker.
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/tests/fakevtgenel.h"

#include "tests/support/tempdir.h"
#include "vtlib/core/base/vtexception.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace vt {
namespace {

// The link is expected to notice its component's destruction on its own: after fake.reset(),
// Component and Get read null with no SetComponent(nullptr) in between.
TEST(TVtGenelLink, FollowsTheComponentsEnd)
{
    TVtGenelLink link;
    EXPECT_EQ(link.Get(), nullptr);
    auto fake = std::make_unique<test::TFakeVtGenel>();
    link.SetComponent(fake.get());
    EXPECT_EQ(link.Component(), fake.get());
    EXPECT_EQ(link.Get(), fake.get());
    fake.reset();
    EXPECT_EQ(link.Component(), nullptr);
    EXPECT_EQ(link.Get(), nullptr);

    // Only a helper component can be linked.
    QObject other;
    other.setObjectName(QStringLiteral("Baska"));
    // SetComponent must throw EVtException for any object that is not a helper component, naming
    // it by its objectName; FAIL only runs when no exception arrives.
    try {
        link.SetComponent(&other);
        FAIL() << "linked";
    } catch (const EVtException& e) {
        EXPECT_EQ(e.Message(), "Baska is not a general helper component");
    }
    // Null is accepted and clears the link.
    link.SetComponent(nullptr);
    EXPECT_EQ(link.Component(), nullptr);
}

// With no scope in place there is no process-wide component, so OrDefault yields null and both the
// class-level service and the header maker throw instead of returning.
TEST(TVtGenelLink, FallsBackOnTheProcessWideComponent)
{
    TVtGenelLink link;
    EXPECT_EQ(DefaultVtGenel(), nullptr);
    EXPECT_EQ(link.OrDefault(), nullptr);
    EXPECT_THROW(VtGenelClass(), EVtException);
    EXPECT_THROW(CreateFormHeader(nullptr, nullptr), EVtException);

    test::TFakeVtGenel processWide;
    test::TFakeVtGenel linked;
    {
        // The scope makes processWide the default for its lifetime; leaving the block must restore
        // null, which the last check of this test verifies.
        test::TFakeVtGenelScope scope(processWide);
        EXPECT_EQ(link.OrDefault(), &processWide);
        // A linked component takes precedence over the process-wide default.
        link.SetComponent(&linked);
        EXPECT_EQ(link.OrDefault(), &linked);
        EXPECT_EQ(&VtGenelClass(), &processWide);
        // The "&" accelerator marker is expected to be stripped from the caption.
        EXPECT_EQ(VtGenelClass().AccellTemizle(QStringLiteral("&Kaydet")), "Kaydet");

        // The header maker makes a header owned by the form, on it.
        QWidget form;
        IVTFormHeader* header = CreateFormHeader(&form, &form);
        EXPECT_EQ(header->Panel()->parentWidget(), &form);
        QStringList changes;
        header->SetOnTitleChange([&changes, header](QObject*) { changes << header->Title(); });
        header->SetTitle(QStringLiteral("Tarih Girişi"));
        // Setting the same title a second time must not fire the change handler, so changes ends
        // with one entry.
        header->SetTitle(QStringLiteral("Tarih Girişi"));
        EXPECT_EQ(changes, QStringList({"Tarih Girişi"}));
    }
    EXPECT_EQ(DefaultVtGenel(), nullptr);
}

// The stand-in answers as the component does, so tests of the controls can rely on it.
class FakeVtGenelTest : public test::TempDirTest {};

TEST_F(FakeVtGenelTest, FoldersEndWithASlashAndAreMade)
{
    test::TFakeVtGenel fake(Path());
    fake.User = QStringLiteral("ayse");
    // Each folder must end with "/" and already exist once it has been asked for.
    for (const QString& folder : {fake.IniDizini(), fake.GridDizini(), fake.KisayolDizini(), fake.TempDizini()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(folder.endsWith(u'/'));
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    EXPECT_EQ(fake.GridDizini(), fake.IniDizini() + "Grid/");
    EXPECT_EQ(fake.KisayolDizini(), fake.IniDizini() + "ShortCuts/");
    EXPECT_TRUE(fake.TempDizini().endsWith("TEMP/ayse/"));
    // With no user name the temp folder falls back to ADMIN.
    fake.User.clear();
    EXPECT_TRUE(fake.TempDizini().endsWith("TEMP/ADMIN/"));
    // Turkish letters are expected to fold to upper-case ASCII, and the apostrophe to come out as
    // a NUL character.
    EXPECT_EQ(fake.FUPEng(QStringLiteral("çağrı'İş")), QStringLiteral("CAGRI") + QChar(0) + QStringLiteral("IS"));
    EXPECT_EQ(fake.VtUpperCase(QStringLiteral("istanbul ılgaz")), "İSTANBUL ILGAZ");
}

}  // namespace
}  // namespace vt

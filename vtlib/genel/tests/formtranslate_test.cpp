// Translating a whole form from a language file: every kind of control the walk knows, the
// backup that switches the form back, the Turkish file, failing controls and the language font.
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/formtrsobject.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/slistview.h"
#include "platform/vcl/smemo.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/treeview.h"
#include "tests/support/tempdir.h"

#include <QFont>
#include <QGridLayout>
#include <QImage>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vt::formtranslate_test {

using vt::TVTFormHeader;

// A report element: its fonts follow the language only when left at a "Serif" default face.
class TQRPrintable : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A control that refuses every caption and every font, as a control whose setter rejects a
// value does.
class TStubbornLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)

public:
    using QLabel::QLabel;
    // Reading goes straight to the widget's text, so tests can still check the caption while every
    // write through the property throws.
    QString Caption() const { return text(); }
    // Throwing from the setter makes each attempt to set the caption through the Caption property
    // fail; FailingControlDoesNotStopTheWalk relies on this.
    void SetCaption(const QString&) { throw Exception(QStringLiteral("Caption cannot change")); }
    QFont Font() const { return font(); }
    // The font behaves the same way, so a font pass over this control also fails.
    void SetFont(const QFont&) { throw Exception(QStringLiteral("Font cannot change")); }
};

// A list that makes its items anew when they are written, losing the chosen one, as a list that
// assigns its items whole does.
class TResettingList : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    using QListWidget::QListWidget;
    // Builds the list afresh from the rows on each call, so the result always mirrors what
    // SetItems last wrote.
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < count(); ++i)
            items << item(i)->text();
        return items;
    }
    void SetItems(const QStringList& AValue)
    {
        clear();
        addItems(AValue);
        // Clearing the current row means any write of Items made after ItemIndex loses the choice.
        // Since the expectations keep ItemIndex at 1, the walk must write the index back after the
        // items.
        setCurrentRow(-1);
    }
    // Returns -1 when no row is current.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int AValue) { setCurrentRow(AValue); }
};

namespace {

// This is the same text as the header title and has an English entry, so the form caption keeping
// this value shows that the walk leaves the form's own caption alone.
const QString kBefore = QStringLiteral("Müşteri Kartı");

template <class T>
T* Own(T* AComponent, QObject* AOwner, const char* AName)
{
    // Does the same job as Owned in the forms header, with the owner placed before the name in the
    // parameter list.
    vcl::SetOwner(AComponent, AOwner);
    AComponent->setObjectName(QLatin1String(AName));
    return AComponent;
}

// A customer form with one control of every kind the walk treats on its own, a frame holding
// some more, and the plain controls the general steps reach.
class TMusteriForm : public vcl::TForm {
public:
    TMusteriForm()
    {
        SetCaption(kBefore);
        auto* grid = new QGridLayout(this);

        Header = Own(new TVTFormHeader(nullptr, this), this, "Header");
        Header->SetTitle(QStringLiteral("Müşteri Kartı"));
        Header->setMinimumHeight(36);
        grid->addWidget(Header, 0, 0, 1, 2);

        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        grid->addLayout(left, 1, 0);
        grid->addLayout(right, 1, 1);

        // The leading & is an accelerator mark. The English key has none, so the mark must be
        // dropped before the look-up.
        LabelMusteri = Own(new vcl::TsLabel(QStringLiteral("&Müşteri Adı"), this), this, "LabelMusteri");
        LabelMusteri->setToolTip(QStringLiteral("Müşteri adını yazın"));
        left->addWidget(LabelMusteri);

        LabelAciklama = Own(new vcl::TsLabel(QStringLiteral("Açıklama"), this), this, "LabelAciklama");
        // Turning off auto-size is what gives this label its translation as a hint and an end
        // ellipsis, as TranslatesEveryKindOfControl checks.
        LabelAciklama->SetAutoSize(false);
        LabelAciklama->setMinimumSize(60, 18);
        left->addWidget(LabelAciklama);

        // No entry exists for this text, so it shows the accelerator mark going even when nothing
        // is found.
        LabelNotlar = Own(new vcl::TsLabel(QStringLiteral("&Notlar"), this), this, "LabelNotlar");
        left->addWidget(LabelNotlar);

        // The = here stands coded as ^E in the file, in both the key and the translation.
        LabelToplam = Own(new vcl::TsLabel(QStringLiteral("Toplam="), this), this, "LabelToplam");
        left->addWidget(LabelToplam);

        CheckHatirla = Own(new vcl::TsCheckBox(QStringLiteral("Beni hatırla"), this), this, "CheckHatirla");
        // A fixed-size check box gets the same hint treatment as the fixed-size label.
        CheckHatirla->SetAutoSize(false);
        left->addWidget(CheckHatirla);

        // Its caption shares its translation with the tool button, yet only the tool button's
        // caption is cut.
        CheckKaydet = Own(new vcl::TsCheckBox(QStringLiteral("&Kaydet"), this), this, "CheckKaydet");
        CheckKaydet->setToolTip(QStringLiteral("Seçili ise kaydeder"));
        left->addWidget(CheckKaydet);

        ComboSehir = Own(new vcl::TsComboBox(this), this, "ComboSehir");
        ComboSehir->SetStyle(vcl::csDropDownList);
        ComboSehir->SetItems({QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")});
        // Index 2 is the last item, and the expectations show it survives the items being
        // rewritten.
        ComboSehir->SetItemIndex(2);
        ComboSehir->setPlaceholderText(QStringLiteral("Seçiniz"));
        left->addWidget(ComboSehir);

        // Its items have English entries, yet the English walk leaves them while the Turkish file
        // changes them.
        ComboLANG = Own(new vcl::TsComboBox(this), this, "ComboLANG");
        ComboLANG->SetStyle(vcl::csDropDownList);
        ComboLANG->SetItems({QStringLiteral("Türkçe"), QStringLiteral("English")});
        ComboLANG->SetItemIndex(0);
        left->addWidget(ComboLANG);

        EditTelefon = Own(new vcl::TLabeledEdit(this), this, "EditTelefon");
        // The bound label is both a component of the edit and a label in its own right, so the
        // walk can reach it twice.
        EditTelefon->BoundLabel()->SetCaption(QStringLiteral("Telefon"));
        EditTelefon->SetTextHint(QStringLiteral("Numara girin"));
        EditTelefon->setToolTip(QStringLiteral("Telefon numarası"));
        left->addSpacing(16);
        left->addWidget(EditTelefon);

        PanelBilgi = Own(new vcl::TsPanel(this), this, "PanelBilgi");
        PanelBilgi->SetCaption(QStringLiteral("Bilgi"));
        PanelBilgi->setMinimumHeight(28);
        left->addWidget(PanelBilgi);

        ButtonTamam = Own(new vcl::TButton(QStringLiteral("&Tamam"), this), this, "ButtonTamam");
        left->addWidget(ButtonTamam);

        ToolKaydet = Own(new vcl::TToolButton(this), this, "ToolKaydet");
        // Its translation is longer than the limit English() sets, so this caption is where the
        // cut shows.
        ToolKaydet->SetCaption(QStringLiteral("Kaydet"));
        ToolKaydet->setToolButtonStyle(Qt::ToolButtonTextOnly);
        left->addWidget(ToolKaydet);

        RadioOdeme = Own(new vcl::TRadioGroup(this), this, "RadioOdeme");
        RadioOdeme->SetCaption(QStringLiteral("Ödeme Şekli"));
        RadioOdeme->SetItems({QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı")});
        RadioOdeme->SetItemIndex(1);
        left->addWidget(RadioOdeme);

        // The frame owns its two controls, so the walk reaches them only through the frame's own
        // components.
        Frame = Own(new vcl::TFrame(this), this, "FrameAdres");
        Frame->setFrameStyle(QFrame::Box);
        auto* frameLayout = new QVBoxLayout(Frame);
        LabelAdres = Own(new vcl::TsLabel(QStringLiteral("Adres"), Frame), Frame, "LabelAdres");
        frameLayout->addWidget(LabelAdres);
        // Unlike the other combos, this one sits inside the frame, and the Turkish file leaves its
        // items alone.
        ComboEvet = Own(new vcl::TsComboBox(Frame), Frame, "ComboEvet");
        ComboEvet->SetStyle(vcl::csDropDownList);
        ComboEvet->SetItems({QStringLiteral("Evet"), QStringLiteral("Hayır")});
        ComboEvet->SetItemIndex(1);
        frameLayout->addWidget(ComboEvet);
        left->addWidget(Frame);
        left->addStretch();

        // Two string fields of size 20 and two records give the grid's columns real fields. The
        // grid and the navigator share one data source.
        Kisiler.FieldDefs().Add(QStringLiteral("AD"), db::ftString, 20);
        Kisiler.FieldDefs().Add(QStringLiteral("SOYAD"), db::ftString, 20);
        Kisiler.CreateDataSet();
        Kisiler.AppendRecord({"Ayşe", "Yılmaz"});
        Kisiler.AppendRecord({"Mehmet", "Öztürk"});
        Source.SetDataSet(&Kisiler);
        Grid = Own(new vcl::TDBGrid(this), this, "Grid");
        Grid->SetDataSource(&Source);
        for (const auto& [field, title] : {std::pair{"AD", "Adı"}, std::pair{"SOYAD", "Soyadı"}}) {
            vcl::TColumn* column = Grid->Columns()->Add();
            column->SetFieldName(QString::fromUtf8(field));
            // Both titles have English entries.
            column->Title()->SetCaption(QString::fromUtf8(title));
        }
        Grid->setMinimumHeight(90);
        right->addWidget(Grid);

        Navigator = Own(new vcl::TsDBNavigator(this), this, "Navigator");
        Navigator->SetDataSource(&Source);
        // There are ten hints, and only those with entries change; Kaydet takes the same
        // translation as the check box.
        Navigator->SetHints({QStringLiteral("İlk kayıt"), QStringLiteral("Önceki kayıt"),
                             QStringLiteral("Sonraki kayıt"), QStringLiteral("Son kayıt"),
                             QStringLiteral("Ekle"), QStringLiteral("Sil"), QStringLiteral("Düzenle"),
                             QStringLiteral("Kaydet"), QStringLiteral("Vazgeç"), QStringLiteral("Yenile")});
        right->addWidget(Navigator);

        Tree = Own(new vcl::TTreeView(this), this, "Tree");
        vcl::TTreeNode* people = Tree->Items().AddChild(nullptr, QStringLiteral("Kişiler"));
        // The apostrophe in this node's text has a coded twin key in the file, and the
        // expectations show the plain key wins for tree nodes.
        vcl::TTreeNode* file = Tree->Items().AddChild(people, QStringLiteral("Ali'nin dosyası"));
        // There is no entry, so the third node keeps its text.
        Tree->Items().AddChild(file, QStringLiteral("Notlar"));
        // A root node that reuses a combo item's text, showing that node texts are looked up in
        // the same entries.
        Tree->Items().AddChild(nullptr, QStringLiteral("Evet"));
        Tree->setHeaderHidden(true);
        Tree->expandAll();
        right->addWidget(Tree);

        ListGunler = Own(new vcl::TsListBox(this), this, "ListGunler");
        ListGunler->SetItems({QStringLiteral("Pazartesi"), QStringLiteral("Salı")});
        ListGunler->SetItemIndex(1);
        ListGunler->setMaximumHeight(50);
        right->addWidget(ListGunler);

        // A list whose item writes reset its choice. The third month has no entry.
        ListAylar = Own(new TResettingList(this), this, "ListAylar");
        ListAylar->SetItems({QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart")});
        ListAylar->SetItemIndex(1);
        ListAylar->setMaximumHeight(50);
        right->addWidget(ListAylar);

        Memo = Own(new vcl::TsMemo(this), this, "Memo");
        // The line break matches the ^M code in the file's key.
        Memo->SetText(QStringLiteral("Satır bir\nSatır iki"));
        Memo->setMaximumHeight(50);
        right->addWidget(Memo);

        ListUrunler = Own(new vcl::TsListView(this), this, "ListUrunler");
        ListUrunler->Columns()->Add()->SetCaption(QStringLiteral("Ürün"));
        ListUrunler->Columns()->Add()->SetCaption(QStringLiteral("Fiyat"));
        // Texts does not record this item, so only the column captions are checked.
        ListUrunler->AddItem(QStringLiteral("Kalem"), {QStringLiteral("10")});
        right->addWidget(ListUrunler);

        StatusBar = Own(new vcl::TsStatusBar(this), this, "StatusBar");
        StatusBar->SetSimpleText(QStringLiteral("Hazır"));
        StatusBar->Panels()->Add()->SetText(QStringLiteral("Bağlı"));
        // An empty middle panel stays empty and the third has no entry, so the join reads
        // Connected||Sürüm 9.
        StatusBar->Panels()->Add();
        StatusBar->Panels()->Add()->SetText(QStringLiteral("Sürüm 9"));
        StatusBar->Panels()->Items(0)->SetWidth(90);
        StatusBar->Panels()->Items(2)->SetWidth(90);
        grid->addWidget(StatusBar, 2, 0, 1, 2);

        QRBaslik = Own(new TQRPrintable(QStringLiteral("Rapor"), this), this, "QRBaslik");
        // A face whose name contains Serif, which gives way to the language face; the other
        // element's face is kept.
        QRBaslik->setFont(QFont(QStringLiteral("MS Sans Serif")));
        QRTutar = Own(new TQRPrintable(QStringLiteral("Tutar"), this), this, "QRTutar");
        QRTutar->setFont(QFont(QStringLiteral("Arial")));
        // Hidden, so the grabbed pictures do not show them; only their fonts are tested.
        QRBaslik->hide();
        QRTutar->hide();

        resize(640, 560);
    }

    // Every text the translation may touch, by control and property.
    QMap<QString, QString> Texts() const
    {
        // Joining with | turns each list into one comparable string; an empty item shows as two
        // bars in a row.
        auto items = [](const QStringList& l) { return l.join(QLatin1Char('|')); };
        auto number = [](int n) { return QString::number(n); };
        QMap<QString, QString> t;
        // Each key is control.property. ExpectSameTexts needs both maps to hold the same keys, so
        // a new text added here must also go into the literal expected map of
        // TranslatesEveryKindOfControl.
        t["Form.Caption"] = Caption();
        t["Header.Title"] = Header->Title();
        t["LabelMusteri.Caption"] = LabelMusteri->Caption();
        t["LabelMusteri.Hint"] = LabelMusteri->toolTip();
        t["LabelAciklama.Caption"] = LabelAciklama->Caption();
        t["LabelAciklama.Hint"] = LabelAciklama->toolTip();
        t["LabelNotlar.Caption"] = LabelNotlar->Caption();
        t["LabelToplam.Caption"] = LabelToplam->Caption();
        t["CheckHatirla.Caption"] = CheckHatirla->Caption();
        t["CheckHatirla.Hint"] = CheckHatirla->toolTip();
        t["CheckKaydet.Caption"] = CheckKaydet->Caption();
        t["CheckKaydet.Hint"] = CheckKaydet->toolTip();
        t["ComboSehir.Items"] = items(ComboSehir->Items());
        t["ComboSehir.ItemIndex"] = number(ComboSehir->ItemIndex());
        t["ComboSehir.TextHint"] = ComboSehir->placeholderText();
        t["ComboLANG.Items"] = items(ComboLANG->Items());
        t["EditTelefon.BoundLabel"] = EditTelefon->BoundLabel()->Caption();
        t["EditTelefon.TextHint"] = EditTelefon->TextHint();
        t["EditTelefon.Hint"] = EditTelefon->toolTip();
        t["PanelBilgi.Caption"] = PanelBilgi->Caption();
        t["ButtonTamam.Caption"] = ButtonTamam->Caption();
        t["ToolKaydet.Caption"] = ToolKaydet->Caption();
        t["RadioOdeme.Caption"] = RadioOdeme->Caption();
        t["RadioOdeme.Items"] = items(RadioOdeme->Items());
        t["RadioOdeme.ItemIndex"] = number(RadioOdeme->ItemIndex());
        t["LabelAdres.Caption"] = LabelAdres->Caption();
        t["ComboEvet.Items"] = items(ComboEvet->Items());
        t["ComboEvet.ItemIndex"] = number(ComboEvet->ItemIndex());
        QStringList titles;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            titles << Grid->Columns()->Items(i)->Title()->Caption();
        t["Grid.Titles"] = items(titles);
        t["Navigator.Hints"] = items(Navigator->Hints());
        QStringList nodes;
        for (int i = 0; i < Tree->Items().Count(); ++i)
            nodes << Tree->Items().Item(i)->Text();
        t["Tree.Nodes"] = items(nodes);
        t["ListGunler.Items"] = items(ListGunler->Items());
        t["ListGunler.ItemIndex"] = number(ListGunler->ItemIndex());
        t["ListAylar.Items"] = items(ListAylar->Items());
        t["ListAylar.ItemIndex"] = number(ListAylar->ItemIndex());
        t["Memo.Text"] = Memo->Text();
        QStringList columns;
        for (int i = 0; i < ListUrunler->Columns()->Count(); ++i)
            columns << ListUrunler->Columns()->Items(i)->Caption();
        t["ListUrunler.Columns"] = items(columns);
        t["StatusBar.SimpleText"] = StatusBar->SimpleText();
        QStringList panels;
        for (int i = 0; i < StatusBar->Panels()->Count(); ++i)
            panels << StatusBar->Panels()->Items(i)->Text();
        t["StatusBar.Panels"] = items(panels);
        return t;
    }

    // The table and the source are held by value. The grid and the navigator keep a pointer to
    // Source, which points to Kisiler.
    db::TMemTable Kisiler;
    db::TDataSource Source;
    TVTFormHeader* Header;
    vcl::TsLabel* LabelMusteri;
    vcl::TsLabel* LabelAciklama;
    vcl::TsLabel* LabelNotlar;
    vcl::TsLabel* LabelToplam;
    vcl::TsCheckBox* CheckHatirla;
    vcl::TsCheckBox* CheckKaydet;
    vcl::TsComboBox* ComboSehir;
    vcl::TsComboBox* ComboLANG;
    vcl::TLabeledEdit* EditTelefon;
    vcl::TsPanel* PanelBilgi;
    vcl::TButton* ButtonTamam;
    vcl::TToolButton* ToolKaydet;
    vcl::TRadioGroup* RadioOdeme;
    vcl::TFrame* Frame;
    vcl::TsLabel* LabelAdres;
    vcl::TsComboBox* ComboEvet;
    vcl::TDBGrid* Grid;
    vcl::TsDBNavigator* Navigator;
    vcl::TTreeView* Tree;
    vcl::TsListBox* ListGunler;
    TResettingList* ListAylar;
    vcl::TsMemo* Memo;
    vcl::TsListView* ListUrunler;
    vcl::TsStatusBar* StatusBar;
    TQRPrintable* QRBaslik;
    TQRPrintable* QRTutar;
};

// The English file of the customer form. Form texts stand coded: "^T" for an apostrophe, "^M"
// for a line break, "^E" for "=", no accelerator mark; tree nodes and the look-ups of column
// titles and status panels stand as they are, so the coded twin of the node below must lose.
const char kEnglish[] =
    "Tamrix dil dosyası - English\r\n"
    "Müşteri Kartı=Customer Card\r\n"
    "Müşteri Adı=Customer Name\r\n"
    "Müşteri adını yazın=Type the customer^Ts name\r\n"
    "Açıklama=Description\r\n"
    "Toplam^E=Total^E\r\n"
    "Beni hatırla=Remember me\r\n"
    "Seçili ise kaydeder=Saves when checked\r\n"
    "Kaydet=Save changes\r\n"
    "Evet=Yes\r\n"
    "Hayır=No\r\n"
    "İptal=Cancel\r\n"
    "Seçiniz=Choose\r\n"
    "Türkçe=Turkish\r\n"
    "English=İngilizce\r\n"
    "Telefon=Phone\r\n"
    "Numara girin=Enter a number\r\n"
    "Telefon numarası=Phone number\r\n"
    "Bilgi=Information\r\n"
    "Tamam=OK\r\n"
    "Ödeme Şekli=Payment method\r\n"
    "Nakit=Cash\r\n"
    "Kredi Kartı=Credit card\r\n"
    "Adres=Address\r\n"
    "Adı=Name\r\n"
    "Soyadı=Surname\r\n"
    "İlk kayıt=First\r\n"
    "Son kayıt=Last\r\n"
    "Sil=Delete\r\n"
    "Kişiler=People\r\n"
    "Ali^Tnin dosyası=Coded key used for a node\r\n"
    "Ali'nin dosyası=Ali's file\r\n"
    "Pazartesi=Monday\r\n"
    "Salı=Tuesday\r\n"
    "Ocak=January\r\n"
    "Şubat=February\r\n"
    "Satır bir^MSatır iki=Line one^MLine two\r\n"
    "Ürün=Product\r\n"
    "Fiyat=Price\r\n"
    "Hazır=Ready\r\n"
    "Bağlı=Connected\r\n";

// Each test gets a temporary folder for its language files and a fresh customer form.
class FormTranslateTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Checked first, so a translator left registered by an earlier test shows up here and not
        // later as a wrong result.
        ASSERT_EQ(Translator(), nullptr) << "an earlier test left a translator registered";
        Form = std::make_unique<TMusteriForm>();
    }

    // A language table over a file of that name and content.
    std::unique_ptr<TFileSearch> Table(const QString& AName, const QByteArray& AContent)
    {
        auto table = std::make_unique<TFileSearch>();
        // WriteFile puts the content into the temporary folder, and the table reads that file by
        // name. The Turkish test's first line is the same h as another test's, so its file differs
        // by name and entries only.
        table->SetFilename(WriteFile(AName, AContent));
        return table;
    }

    std::unique_ptr<TFileSearch> English()
    {
        auto table = Table(QStringLiteral("english.lng"), kEnglish);
        // The limit of 10 cuts the tool button's caption, while CheckKaydet's identical
        // translation stays whole.
        table->SetActCapMaxLen(10);
        return table;
    }

    static int BackupCount(const QWidget* AForm)
    {
        // Counts every component with the backup's name, so a second backup object would show as 2
        // rather than hide behind the first.
        int count = 0;
        for (QObject* c : vcl::Components(AForm))
            count += c->objectName() == QLatin1String("TranslatedObject1");
        return count;
    }

    static const TFormTrsObject* Backup(const QWidget* AForm)
    {
        // Gives null when no such component exists or when it is of another type.
        return qobject_cast<TFormTrsObject*>(vcl::FindComponent(AForm, QStringLiteral("TranslatedObject1")));
    }

    static void ExpectSameTexts(const QMap<QString, QString>& AActual, const QMap<QString, QString>& AExpected)
    {
        // Keys are compared first and fatally, so a missing or extra key stops the check before
        // any value is read.
        ASSERT_EQ(AActual.keys(), AExpected.keys());
        for (auto it = AExpected.cbegin(); it != AExpected.cend(); ++it)
            EXPECT_EQ(AActual.value(it.key()), it.value()) << it.key().toStdString();
    }

    std::unique_ptr<TMusteriForm> Form;
};

TEST_F(FormTranslateTest, TranslatesEveryKindOfControl)
{
    auto table = English();
    // Shown so that grab renders the real layout for the pictures.
    Form->show();
    const QImage before = Form->grab().toImage();
    EXPECT_TRUE(test::SavePreview(Form->grab().toImage(), QStringLiteral("formtranslate_before.png")));

    // Translate hands back the table itself as ITranslate.
    EXPECT_EQ(table->Translate(Form.get(), true), static_cast<ITranslate*>(table.get()));

    const QMap<QString, QString> t = Form->Texts();
    const QMap<QString, QString> expected = {
        // The form's own caption is the caller's to set.
        {"Form.Caption", kBefore},
        {"Header.Title", "Customer Card"},
        {"LabelMusteri.Caption", "Customer Name"},
        {"LabelMusteri.Hint", "Type the customer's name"},
        // A fixed-size label shows its whole translation as its hint.
        {"LabelAciklama.Caption", "Description"},
        {"LabelAciklama.Hint", "Description"},
        // No entry: the caption loses its accelerator mark all the same.
        {"LabelNotlar.Caption", "Notlar"},
        {"LabelToplam.Caption", "Total="},
        {"CheckHatirla.Caption", "Remember me"},
        {"CheckHatirla.Hint", "Remember me"},
        {"CheckKaydet.Caption", "Save changes"},
        {"CheckKaydet.Hint", "Saves when checked"},
        {"ComboSehir.Items", "Yes|No|Cancel"},
        {"ComboSehir.ItemIndex", "2"},
        {"ComboSehir.TextHint", "Choose"},
        // The language chooser lists each language by its own name.
        {"ComboLANG.Items", "Türkçe|English"},
        {"EditTelefon.BoundLabel", "Phone"},
        {"EditTelefon.TextHint", "Enter a number"},
        {"EditTelefon.Hint", "Phone number"},
        {"PanelBilgi.Caption", "Information"},
        {"ButtonTamam.Caption", "OK"},
        // "Save changes" is 12 long, the limit 10: 8 of it and "..".
        {"ToolKaydet.Caption", "Save cha.."},
        {"RadioOdeme.Caption", "Payment method"},
        {"RadioOdeme.Items", "Cash|Credit card"},
        {"RadioOdeme.ItemIndex", "1"},
        {"LabelAdres.Caption", "Address"},
        {"ComboEvet.Items", "Yes|No"},
        {"ComboEvet.ItemIndex", "1"},
        {"Grid.Titles", "Name|Surname"},
        {"Navigator.Hints", "First|Önceki kayıt|Sonraki kayıt|Last|Ekle|Delete|Düzenle|Save changes|Vazgeç|Yenile"},
        {"Tree.Nodes", "People|Ali's file|Notlar|Yes"},
        {"ListGunler.Items", "Monday|Tuesday"},
        {"ListGunler.ItemIndex", "1"},
        {"ListAylar.Items", "January|February|Mart"},
        {"ListAylar.ItemIndex", "1"},
        {"Memo.Text", "Line one\nLine two"},
        {"ListUrunler.Columns", "Product|Price"},
        {"StatusBar.SimpleText", "Ready"},
        {"StatusBar.Panels", "Connected||Sürüm 9"},
    };
    ExpectSameTexts(t, expected);

    // The fixed-size label shows its hint and ends in an ellipsis.
    EXPECT_TRUE(Form->LabelAciklama->ShowHint());
    EXPECT_EQ(Form->LabelAciklama->EllipsisPosition(), vcl::epEndEllipsis);
    EXPECT_TRUE(Form->CheckHatirla->ShowHint());
    // Auto-sized ones keep their own hint settings.
    EXPECT_FALSE(Form->LabelMusteri->ShowHint());
    EXPECT_EQ(Form->LabelMusteri->EllipsisPosition(), vcl::epNone);
    EXPECT_FALSE(Form->CheckKaydet->ShowHint());

    const QImage after = Form->grab().toImage();
    EXPECT_TRUE(test::SavePreview(Form->grab().toImage(), QStringLiteral("formtranslate_after.png")));
    // The two pictures must differ, proving the new texts reached the screen.
    EXPECT_TRUE(before != after);
}

TEST_F(FormTranslateTest, ReLoadOrginalGivesBackEveryText)
{
    auto table = English();
    const QMap<QString, QString> before = Form->Texts();
    table->Translate(Form.get(), true);
    // Making sure the texts changed keeps the restore checks below from passing trivially.
    ASSERT_NE(Form->Texts(), before);
    // One backed-up translation leaves exactly one backup object.
    ASSERT_EQ(BackupCount(Form.get()), 1);

    // ToOrginal also returns the table and puts back every text that Texts records.
    EXPECT_EQ(table->ToOrginal(Form.get()), static_cast<ITranslate*>(table.get()));
    ExpectSameTexts(Form->Texts(), before);
    // The records stay: switching back twice changes nothing more.
    EXPECT_FALSE(Backup(Form.get())->TranslatedList().isEmpty());
    // Restoring a second time over already restored texts leaves them as they are.
    table->ReLoadOrginal(Form.get());
    ExpectSameTexts(Form->Texts(), before);

    // A record of a control or a node freed since is passed over.
    table->Translate(Form.get(), true);
    // Freeing the list box leaves a record that refers to a control which is gone.
    delete Form->ListGunler;
    Form->Tree->Items().Delete(Form->Tree->Items().Item(1));  // "Ali's file" and its child
    // The remaining records still restore: the label, the combo items and the two surviving nodes.
    table->ReLoadOrginal(Form.get());
    EXPECT_EQ(Form->LabelMusteri->Caption(), "&Müşteri Adı");
    EXPECT_EQ(Form->ComboSehir->Items(), QStringList({"Evet", "Hayır", "İptal"}));
    // Fatal, so the node checks below never index past the end.
    ASSERT_EQ(Form->Tree->Items().Count(), 2);
    EXPECT_EQ(Form->Tree->Items().Item(0)->Text(), "Kişiler");
    EXPECT_EQ(Form->Tree->Items().Item(1)->Text(), "Evet");
}

TEST_F(FormTranslateTest, TextsReachedTwiceGoBackToTheirFirstText)
{
    // Each of these is changed a second time by the same walk: the header's title by its own
    // step and by the general one, the bound label as a component of its edit and as its label,
    // the radio button as an item of its group and as a component of the group, the fixed
    // label's hint by the hint step and as its caption. The second change sees a translation
    // that holds an apostrophe or an accelerator mark, so it records a text of its own.
    auto table = Table(QStringLiteral("english.lng"),
                       "h\r\n"
                       "Müşteri Kartı=Customer^Ts card\r\n"
                       "Telefon=&Phone\r\n"
                       "Kredi Kartı=&Credit card\r\n"
                       "Açıklama=Descr&iption\r\n"
                       "Açıklama girin=Enter a description\r\n");
    // Gives the fixed label a hint with its own entry, which the caption's translation then
    // overrides.
    Form->LabelAciklama->setToolTip(QStringLiteral("Açıklama girin"));
    const QMap<QString, QString> before = Form->Texts();

    table->Translate(Form.get(), true);
    // The ^T in the translation has become an apostrophe.
    EXPECT_EQ(Form->Header->Title(), "Customer's card");
    EXPECT_EQ(Form->LabelAciklama->Caption(), "Descr&iption");
    // The hint shows the caption's translation, accelerator mark included, not its own entry.
    EXPECT_EQ(Form->LabelAciklama->toolTip(), "Descr&iption");

    table->ReLoadOrginal(Form.get());
    // Every text, the twice-changed ones included, returns to what it was before the walk.
    ExpectSameTexts(Form->Texts(), before);
}

TEST_F(FormTranslateTest, TurkishFileTouchesOnlyComboItemsAsTheyStand)
{
    auto table = Table(QStringLiteral("Türkçe.lng"),
                       "h\r\n"
                       "Evet=Evet (onay)\r\n"
                       "Ali'nin=Ali'ye ait\r\n"
                       "Ali^Tnin=Kodlu anahtar\r\n"
                       "Türkçe=Türkçe (seçili)\r\n"
                       "Müşteri Adı=Müşteri Unvanı\r\n");
    // A fourth item whose plain key and coded twin key both exist; the expectation shows the plain
    // key wins.
    Form->ComboSehir->addItem(QStringLiteral("Ali'nin"));
    const QMap<QString, QString> before = Form->Texts();
    // Kept to show the Turkish walk leaves fonts alone.
    const QString face = Form->LabelMusteri->font().family();

    table->Translate(Form.get(), true);

    QMap<QString, QString> expected = before;
    expected["ComboSehir.Items"] = "Evet (onay)|Hayır|İptal|Ali'ye ait";
    // Every combo box of the form, the language chooser too; not those inside the frame.
    expected["ComboLANG.Items"] = "Türkçe (seçili)|English";
    ExpectSameTexts(Form->Texts(), expected);
    // The Turkish file makes no backup.
    EXPECT_EQ(BackupCount(Form.get()), 0);
    EXPECT_EQ(Form->LabelMusteri->font().family(), face);

    // With overrides the Turkish file is walked like any other, yet gives no fonts.
    TStringList overrides;
    overrides.Add(QStringLiteral("Bayi=Satıcı"));
    // A single override that matches nothing on the form is enough to make the walk run in full.
    table->SetSList_LangCust(&overrides);
    table->Translate(Form.get(), true);
    // The accelerator mark is dropped before the look-up, and the Turkish entry applies.
    EXPECT_EQ(Form->LabelMusteri->Caption(), "Müşteri Unvanı");
    // There is no entry, yet the mark is still dropped.
    EXPECT_EQ(Form->LabelNotlar->Caption(), "Notlar");
    // This time a backup appears.
    EXPECT_EQ(BackupCount(Form.get()), 1);
    EXPECT_EQ(Form->LabelMusteri->font().family(), face);
}

TEST_F(FormTranslateTest, BackupBelongsToTheLastBackedUpTranslation)
{
    auto table = English();
    table->Translate(Form.get(), true);
    const TFormTrsObject* first = Backup(Form.get());
    ASSERT_NE(first, nullptr);
    // The backup object is owned by the translated form.
    EXPECT_EQ(vcl::Owner(first), Form.get());
    const QMap<QString, QString> english = Form->Texts();

    // Translating again from English: the Turkish texts leave the backup.
    table->Translate(Form.get(), true);
    // The second backed-up walk reuses the same object rather than adding one.
    EXPECT_EQ(Backup(Form.get()), first);
    EXPECT_EQ(BackupCount(Form.get()), 1);
    // No record keeps the label's first text any longer, so the backup now holds the English
    // texts.
    for (const RTranslatedObject& record : first->TranslatedList())
        EXPECT_NE(record.RefPropValue, "&Müşteri Adı");
    table->ReLoadOrginal(Form.get());
    // Going back gives the English texts of the first walk, not the Turkish ones.
    ExpectSameTexts(Form->Texts(), english);

    // A walk without a backup, or over a control that is no form, leaves the backup alone.
    const qsizetype records = first->TranslatedList().size();
    table->Translate(Form.get(), false);
    // The frame is not a form, so no backup is made under it.
    table->Translate(Form->Frame, true);
    EXPECT_EQ(first->TranslatedList().size(), records);
    EXPECT_EQ(BackupCount(Form->Frame), 0);

    // A form never backed up has nothing to go back to.
    TMusteriForm other;
    // Translated without a backup, so ReLoadOrginal has no records and the English text stays.
    table->Translate(&other, false);
    table->ReLoadOrginal(&other);
    EXPECT_EQ(other.LabelMusteri->Caption(), "Customer Name");
}

TEST_F(FormTranslateTest, FailingControlDoesNotStopTheWalk)
{
    // Both its caption and its hint have English entries, so the walk tries to change each.
    auto* stubborn = Own(new TStubbornLabel(QStringLiteral("Kaydet"), Form.get()), Form.get(), "LabelInat");
    stubborn->setToolTip(QStringLiteral("Bilgi"));
    // Made after the stubborn label, to show that controls later in the walk are still translated.
    auto* after = Own(new vcl::TsLabel(QStringLiteral("Tamam"), Form.get()), Form.get(), "LabelSonra");
    auto table = English();
    const QMap<QString, QString> before = Form->Texts();

    table->Translate(Form.get(), true);
    // The throwing setter kept the original caption.
    EXPECT_EQ(stubborn->Caption(), "Kaydet");
    EXPECT_EQ(stubborn->toolTip(), "Information");  // the hint step runs on its own
    EXPECT_EQ(after->Caption(), "OK");
    // Controls built before it are translated too.
    EXPECT_EQ(Form->LabelMusteri->Caption(), "Customer Name");

    // Its caption's record fails to restore; those before and after it do not.
    table->ReLoadOrginal(Form.get());
    // The hint goes back even though the caption's record fails.
    EXPECT_EQ(stubborn->toolTip(), "Bilgi");
    EXPECT_EQ(after->Caption(), "Tamam");
    // All the form's texts come back as well.
    ExpectSameTexts(Form->Texts(), before);
}

TEST_F(FormTranslateTest, FontsTakeTheLanguageFaceOutsideTurkish)
{
    auto table = English();
    const QString face = Form->LabelMusteri->font().family();
    // The check means something only if the default face differs from the language face.
    ASSERT_NE(face, "Tahoma");
    // A name made only of spaces counts as blank.
    table->SetLngFontName(QStringLiteral("  "));
    table->Translate(Form.get(), false);
    EXPECT_EQ(Form->LabelMusteri->font().family(), face) << "a blank name keeps the faces";

    table->SetLngFontName(QStringLiteral("Tahoma"));
    table->SetLngFontCharSet(162);  // kept, yet no font has a character set to take it
    table->Translate(Form.get(), false);
    // Labels, combos, the grid, the header, controls inside the frame and labelled edits all take
    // the face.
    for (QWidget* w : std::initializer_list<QWidget*>{Form->LabelMusteri, Form->ComboSehir, Form->Grid,
                                                      Form->Header, Form->LabelAdres, Form->EditTelefon})
        EXPECT_EQ(w->font().family(), "Tahoma") << w->objectName().toStdString();
    // The grid's title font takes it too, as do each column's font and each column title's font.
    EXPECT_EQ(Form->Grid->TitleFont().family(), "Tahoma");
    for (int i = 0; i < Form->Grid->Columns()->Count(); ++i) {
        EXPECT_EQ(Form->Grid->Columns()->Items(i)->Font().family(), "Tahoma");
        EXPECT_EQ(Form->Grid->Columns()->Items(i)->Title()->Font().family(), "Tahoma");
    }
    // A report element keeps a face chosen for it; the default serif face gives way.
    EXPECT_EQ(Form->QRBaslik->font().family(), "Tahoma");
    // The element whose face was chosen keeps it.
    EXPECT_EQ(Form->QRTutar->font().family(), "Arial");
    // The form's own font is the caller's.
    EXPECT_NE(Form->font().family(), "Tahoma");
}

}  // namespace
}  // namespace vt::formtranslate_test

#include "formtranslate_test.moc"

// Opening a form of 300 components through FormGoster against creating it and showing it bare as
// an MDI child, offscreen, in one run. Run by hand on a Release build:
//   QT_QPA_PLATFORM=offscreen bench_formgoster [rounds]        (30 rounds by default)
// The form holds the kinds the form display's walk looks at: edits, combo boxes, calculator and
// date edits, filter editors, panels, group boxes, tab sheets of a page control, labels, speed
// buttons and actions of the form's "ActionKS". Each round makes a form both ways and frees it;
// the medians are compared. Target: FormGoster within twice the bare time.
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/customcontextmenu.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/spagecontrol.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/stabsheet.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kComponents = 300;

double Ms(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class C>
C* Owned(QObject* AOwner, C* AComponent, int AIndex)
{
    AComponent->setObjectName(QStringLiteral("C%1").arg(AIndex));
    vcl::SetOwner(AComponent, AOwner);
    return AComponent;
}

// A card form of 300 components of the walk's kinds.
class TBigForm : public vcl::TForm {
public:
    explicit TBigForm(QObject* AOwner) : vcl::TForm(AOwner)
    {
        resize(900, 700);
        auto* actions = new vcl::TActionList(this);
        actions->setObjectName(QStringLiteral("ActionKS"));
        vcl::SetOwner(actions, this);
        auto* pages = Owned(this, new vcl::TsPageControl(this), 0);
        pages->setGeometry(0, 0, 900, 700);
        QWidget* parent = this;
        for (int i = 1; i < kComponents; ++i) {
            const QRect at((i % 8) * 110, (i / 8 % 30) * 22, 100, 20);
            QWidget* w = nullptr;
            switch (i % 11) {
            case 0: {
                auto* sheet = Owned(this, new vcl::TsTabSheet(this), i);
                sheet->SetCaption(QStringLiteral("Sayfa %1").arg(i));
                sheet->SetPageControl(pages);
                parent = sheet;
                continue;
            }
            case 1: w = Owned(this, new vcl::TsMaskEdit(parent), i); break;
            case 2: w = Owned(this, new vcl::TsComboBox(parent), i); break;
            case 3: w = Owned(this, new vcl::TJvCalcEdit(parent), i); break;
            case 4: w = Owned(this, new TVtFiltreEdit(parent), i); break;
            case 5: w = Owned(this, new TVtFiltreDateEdit(parent), i); break;
            case 6: {
                auto* panel = Owned(this, new vcl::TsPanel(parent), i);
                panel->SetBevelOuter(vcl::bvNone);
                w = panel;
                break;
            }
            case 7: w = Owned(this, new vcl::TsGroupBox(parent), i); break;
            case 8: w = Owned(this, new QLabel(QStringLiteral("Etiket %1").arg(i), parent), i); break;
            case 9: w = Owned(this, new vcl::TsSpeedButton(parent), i); break;
            default: {
                auto* action = Owned(this, new vcl::TAction(this), i);
                action->SetCaption(QStringLiteral("İşlem %1").arg(i));
                actions->AddAction(action);
                continue;
            }
            }
            w->setGeometry(at);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir scratch;
    QDir().mkpath(scratch.filePath(QStringLiteral("VELTROSA/Tamrix9")));
    SetProgramExeFile(scratch.filePath(QStringLiteral("VELTROSA/Tamrix9/program")));

    vcl::TForm main;
    main.resize(1200, 900);
    main.SetFormStyle(vcl::fsMDIForm);
    vcl::Application().SetMainForm(&main);
    main.show();
    TVtGenelCmp genel;
    genel.SetComponent(nullptr, nullptr, nullptr, nullptr, TDBLink(), nullptr, nullptr, dtTimeStamp, nullptr, nullptr);

    std::vector<double> bare;
    std::vector<double> shown;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(Ms([&] {
            auto* form = new TBigForm(vcl::Application().AsOwner());
            form->SetFormStyle(vcl::fsMDIChild);
            QCoreApplication::processEvents();
            delete form;
        }));
        shown.push_back(Ms([&] {
            QPointer<vcl::TForm> form;
            genel.FormGoster(TFormClass::Of<TBigForm>(), form);
            QCoreApplication::processEvents();
            delete form.data();
        }));
    }
    const double b = Median(bare);
    const double s = Median(shown);
    std::printf("form of %d components, %d rounds\n", kComponents, rounds);
    std::printf("bare create + show:   median %8.2f ms\n", b);
    std::printf("FormGoster:           median %8.2f ms\n", s);
    std::printf("ratio FormGoster/bare: %.2f (target at most 2.00)\n", b > 0 ? s / b : 0.0);
    vcl::Application().SetMainForm(nullptr);
    return 0;
}

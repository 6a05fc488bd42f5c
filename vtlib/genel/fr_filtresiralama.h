#pragma once
// The sort frame of the list filter forms: under a centred "Sıralanacak Alanlar", five rows of a
// sort field (ComboSIRA1 ... ComboSIRA5, drop-down lists of the fields a list can be sorted by)
// and a "Ters" box (CheckTERS1 ... CheckTERS5) for descending order. The helper component makes it
// on a list form's sort page and reads it when it builds the list's ORDER BY line.

#include "platform/vcl/frame.h"

#include <array>

namespace vt {

class TVtLangComboBox;
namespace vcl {
class TsCheckBox;
class TsLabel;
}  // namespace vcl

class TFR_FiltreSiralama : public vcl::TFrame {
    Q_OBJECT

public:
    // The frame with its label, combos and boxes, all owned by the frame.
    explicit TFR_FiltreSiralama(QWidget* AParent = nullptr);
    ~TFR_FiltreSiralama() override;

    // The sort field of row AIndex (0 to 4).
    TVtLangComboBox* ComboSIRA(int AIndex) const { return FCombos.at(AIndex); }
    // The descending box of row AIndex (0 to 4).
    vcl::TsCheckBox* CheckTERS(int AIndex) const { return FChecks.at(AIndex); }

    vcl::TsLabel* Label16 = nullptr;

private:
    std::array<TVtLangComboBox*, 5> FCombos{};
    std::array<vcl::TsCheckBox*, 5> FChecks{};
};

}  // namespace vt

#pragma once
// One marker's turn of the marker step (sqlmarkers.h), in one pass over the text.

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vt {

// A form of the marker table: the marked text between Prefix and Suffix, or, when the form does
// not keep the text, Prefix alone in its place.
struct TMarkerForm {
    QString Prefix;
    QString Suffix;
    bool KeepsText;
};

// [From, To) of a text: a run of code, in which markers count.
struct TCodeSpan {
    qsizetype From;
    qsizetype To;
};

// AText after the turn of marker AMarker ("#00n", n from 1 to 5) of the marker table: the first
// "#00n" and the next one make a pair, which with its text takes AForm (a text beginning with "#"
// being a block reference), and so on from where the pair stood, until a "#00n" has no partner.
// Markers and blocks count only wholly inside one of ACode's spans (in order, apart). Nothing
// when the turn leaves the text as it is.
std::optional<QString> ResolveMarkerTurn(QStringView AText, int AMarker, const TMarkerForm& AForm,
                          const std::vector<TCodeSpan>& ACode);

}  // namespace vt

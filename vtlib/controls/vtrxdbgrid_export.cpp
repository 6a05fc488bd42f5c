// The data grid's exports (the work is TVtGridExport's).

#include "vtlib/controls/vtgridexport.h"
#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

// The unnamed double argument is ignored. The file name, status and password go unchanged to
// TVtGridExport::Excel, run on a temporary exporter built over this grid.
void TVTRXDBGrid::ExcelAktar(const QString& DosyaAdi, double, quint16 DosyaDurum, const QString& ExcelSifreStr)
{
    TVtGridExport(*this).Excel(DosyaAdi, DosyaDurum, ExcelSifreStr);
}

void TVTRXDBGrid::ExportToXML(const QString& DosyaAdi)
{
    TVtGridExport(*this).Xml(DosyaAdi);
}

void TVTRXDBGrid::HTMLAktar(const QString& DosyaAdi)
{
    TVtGridExport(*this).Html(DosyaAdi);
}

// Unlike the other three, this one returns the exporter's HTML as a string.
QString TVTRXDBGrid::MailHTMLAktar()
{
    return TVtGridExport(*this).MailHtml();
}

}  // namespace vt

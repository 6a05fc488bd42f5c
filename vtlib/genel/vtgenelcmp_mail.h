#pragma once
// The mail family of TVtGenelCmp: filling mail and SMS templates from data sets, and sending one
// mail with attachments over SMTP.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace vt {

class TStringList;
class TVtGenelCmp;
namespace db {
class TDataSet;
}

class TVtGenelCmpMail {
public:
    // Fills AStr's placeholders, each an opening character, a data-set name, ".", a field name
    // and a closing character ("[CARI.ADI]"), with the display text of that field of the data set
    // of that name (names matched without case; ADataSetNames and ADataSets by position). An
    // inner text without "." names a field of the data set with the empty name. The scan goes
    // once from left to right and never looks into a value it put in; an opening character
    // without a closing one after it is dropped. A data set that matches nothing takes its
    // placeholders away, a field it lacks makes them empty; with AHataVer either raises
    // Exception ("Tanımlanamayan Tablo Adı : " or "Tanımlanamayan Alan Adı : ", CR LF, the name).
    QString MakeMailSMSSablon(const QString& AStr, const QStringList& ADataSetNames,
                              const QList<db::TDataSet*>& ADataSets, bool AHataVer, QChar AOpen, QChar AClose);
    // Sends one mail: Mesaj as a text part (or, when it holds "<html>" in any case, as an HTML
    // part beside the text "HTML MESSAGE"), in a multipart/related part of type
    // multipart/alternative, in a multipart/mixed message with AAttachments' files after it, in
    // list order. Sender GoruntuAdi <MailAdresi> (MailAdresi alone for a blank name), Reply-To
    // MailAdresi, recipients Alici (addresses separated by "," or ";"), subject Konu. With SSL the
    // connection takes STARTTLS (required) and logs in with KullaniciAdi and KullaniciPwd;
    // without, neither. Returns "" when sent, else "Hata : " + "dd.mm.yyyy:hh:nn " + the reason.
    // An attachment that cannot be read raises EFOpenError.
    QString OtmMailGonder(const QString& MailSunucu, const QString& GoruntuAdi, const QString& MailAdresi,
                          const QString& KullaniciAdi, const QString& KullaniciPwd, const QString& Alici,
                          const QString& Konu, const QString& Mesaj, int Port, bool SSL,
                          const TStringList* AAttachments);

protected:
    TVtGenelCmpMail();
    ~TVtGenelCmpMail() = default;
    TVtGenelCmpMail(const TVtGenelCmpMail&) = delete;
    TVtGenelCmpMail& operator=(const TVtGenelCmpMail&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt

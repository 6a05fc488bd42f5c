// The general helper component and its companions in the class registry: TVtGenelCmp with its
// data model, wiring, hidden window, folders, translation glue and rights (each family of methods
// adds itself in its own source), the language table, the about box, the form header and the
// don't-show-again dialog.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/sdbnavigator.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/aboutf.h"
#include "vtlib/genel/filesearch.h"
#include "vtlib/genel/formtrsobject.h"
#include "vtlib/genel/k_dsa_mesajf.h"
#include "vtlib/genel/vtabout.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vttempdata.h"

#include "platform/db/dbrtti.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/form.h"

namespace vt {

namespace {

// Describes the helper component to the class registry: its enums, then properties (a getter and a
// setter), plain fields (read and written through a member pointer), events and methods, each with
// its parameter names given as one comma-separated text.
void DescribeGenelCmp(rtti::TRegistrar& r)
{
    // Each enum is given the names of its values, first value first, so a name is tied to its
    // value only by its position in the list.
    rtti::Enum<TDatabaseType>(r, "TDatabaseType", {"dbtFirebird", "dbtSQLServer"});
    rtti::Enum<TVtFormGosterimTipi>(r, "TVtFormGosterimTipi",
                                    {"afgtNull", "afgtSigdirBaslikGizle", "afgtSigdir", "afgtOrjBoyut"});
    rtti::Enum<TStepState>(r, "TStepState", {"ssBeforeCreate", "ssAfterCreate", "ssLoaded", "ssCompleted"});
    // Twelve names; inserting or moving one shifts the value every later name stands for.
    rtti::Enum<TSQLFilterTypeA>(r, "TSQLFilterTypeA",
                                {"sftEsitA", "sftKucukA", "sftBuyukA", "sftEsitDegilA", "sftKucukEsitA", "sftBuyukEsitA",
                                 "sftLike1A", "sftNotLike1A", "sftLike2A", "sftNotLike2A", "sftIsNullA", "sftIsNotNullA"});

    // The builder calls chain, so a modifier applies to the member named just before it:
    // AcceptsNil lets that property be set to null, and AcceptsNil("StoredComp") does so for that
    // one parameter only. Cevap and MesajTipi are reported with the type Word.
    // IlkCalistirmaDilAyarla is cast to the (QObject*, const QString&) form so that the one
    // overload of that shape is taken. OnFormBoyutlandir is an event-typed field given as a plain
    // field with its type and parameter names rather than through Event.
    rtti::Class<TVtGenelCmp>(r, "TVtGenelCmp", "VtGenelU")
        .Retype("Cevap", "Word")
        .Retype("MesajTipi", "Word")
        .Event("AfterFormCreateTrigger", &TVtGenelCmp::AfterFormCreateTrigger, "TNotifyEvent", "Sender")
        .Event("AfterFormComponentCreateTrigger", &TVtGenelCmp::AfterFormComponentCreateTrigger, "TNotifyEvent", "Sender")
        .Property("DatabaseType", &TVtGenelCmp::DatabaseType, &TVtGenelCmp::SetDatabaseType)
        .Property("DBNavigator16", &TVtGenelCmp::DBNavigator16, &TVtGenelCmp::SetDBNavigator16).AcceptsNil()
        .Property("DBNavigator32", &TVtGenelCmp::DBNavigator32, &TVtGenelCmp::SetDBNavigator32).AcceptsNil()
        .Property("FileSearch", &TVtGenelCmp::FileSearch, &TVtGenelCmp::SetFileSearch).AcceptsNil()
        .Property("BalloonHint", &TVtGenelCmp::BalloonHint, &TVtGenelCmp::SetBalloonHint).AcceptsNil()
        .Field("Handle", &TVtGenelCmp::Handle)
        .Field("DBPath", &TVtGenelCmp::DBPath)
        .Field("ProgramiKapat", &TVtGenelCmp::ProgramiKapat)
        .Field("K_FiltreForm", &TVtGenelCmp::K_FiltreForm)
        .Field("FormGosterimTipi", &TVtGenelCmp::FormGosterimTipi)
        .Field("FormMaximized", &TVtGenelCmp::FormMaximized)
        .Field("VeritabaniDilIslemi", &TVtGenelCmp::VeritabaniDilIslemi)
        .Field("FilterForm_PSRC", &TVtGenelCmp::FilterForm_PSRC)
        .Field("OzelAlanQuery", &TVtGenelCmp::OzelAlanQuery)
        .Field("DBDateType", &TVtGenelCmp::DBDateType)
        .Field("MainActionList", &TVtGenelCmp::MainActionList)
        .Field("TabMenu", &TVtGenelCmp::TabMenu)
        .Field("OnFormBoyutlandir", &TVtGenelCmp::OnFormBoyutlandir, "TFormBoyut", "Form, FormDurum, Maximized")
        .Field("LoginUserName", &TVtGenelCmp::LoginUserName)
        .Field("LoginUserPass", &TVtGenelCmp::LoginUserPass)
        .Field("PersonelAdi", &TVtGenelCmp::PersonelAdi)
        .Field("PersonelSoyadi", &TVtGenelCmp::PersonelSoyadi)
        .Field("PersonelDahili", &TVtGenelCmp::PersonelDahili)
        .Field("PersonelBlKodu", &TVtGenelCmp::PersonelBlKodu)
        .Field("DBInstance", &TVtGenelCmp::DBInstance)
        .Field("DBOSAuthent", &TVtGenelCmp::DBOSAuthent)
        .Field("Server_IP", &TVtGenelCmp::Server_IP)
        .Field("Server_Port", &TVtGenelCmp::Server_Port)
        .Field("Server_ExeSurum", &TVtGenelCmp::Server_ExeSurum)
        .Field("Server_UpdatePort", &TVtGenelCmp::Server_UpdatePort)
        .Field("Server_UserList", &TVtGenelCmp::Server_UserList)
        .Field("Server_ActiveUserList", &TVtGenelCmp::Server_ActiveUserList)
        .Field("ProgramTuru", &TVtGenelCmp::ProgramTuru)
        .Field("ProgramSurum", &TVtGenelCmp::ProgramSurum)
        .Field("IsSetupFileExists", &TVtGenelCmp::IsSetupFileExists)
        .Field("Yetki_SQLLikeYY", &TVtGenelCmp::Yetki_SQLLikeYY)
        .Field("Yetki_KaydDegs", &TVtGenelCmp::Yetki_KaydDegs)
        .Field("Yetki_VT_Islem", &TVtGenelCmp::Yetki_VT_Islem)
        .Field("TouchScreen", &TVtGenelCmp::TouchScreen)
        .Method("Assign", &TVtGenelCmp::Assign, "AVtGenel")
        .Method("GetTamrixVersion", &TVtGenelCmp::GetTamrixVersion)
        .Method("PostedMethodCount", &TVtGenelCmp::PostedMethodCount)
        .Method("ProgramDizini", &TVtGenelCmp::ProgramDizini)
        .Method("DataDizini", &TVtGenelCmp::DataDizini)
        .Method("IniDizini", &TVtGenelCmp::IniDizini)
        .Method("GridDizini", &TVtGenelCmp::GridDizini)
        .Method("FormAyarDizini", &TVtGenelCmp::FormAyarDizini)
        .Method("KisayolDizini", &TVtGenelCmp::KisayolDizini)
        .Method("RaporIniDizini", &TVtGenelCmp::RaporIniDizini)
        .Method("RaporDizini", &TVtGenelCmp::RaporDizini)
        .Method("DefDizaynDizini", &TVtGenelCmp::DefDizaynDizini)
        .Method("TempDizini", &TVtGenelCmp::TempDizini)
        .Method("TempFileDizini", &TVtGenelCmp::TempFileDizini)
        .Method("UtilsDizini", &TVtGenelCmp::UtilsDizini)
        .Method("CommonDataDizini", &TVtGenelCmp::CommonDataDizini)
        .Method("WindowsTempDizini", &TVtGenelCmp::WindowsTempDizini)
        .Method("UserFolderName", &TVtGenelCmp::UserFolderName, "AUserName").OfInstance()
        .Method("AddError", &TVtGenelCmp::AddError, "Error")
        .Method("_", &TVtGenelCmp::_, "Value")
        .Method("LangStrEncode", &TVtGenelCmp::LangStrEncode, "Value").OfInstance()
        .Method("LangStrDecode", &TVtGenelCmp::LangStrDecode, "Value").OfInstance()
        .Method("EncodeLineBreak", &TVtGenelCmp::EncodeLineBreak, "Value, Seperator").OfInstance()
        .Method("DecodeLineBreak", &TVtGenelCmp::DecodeLineBreak, "Value, Seperator").OfInstance()
        .Method("AccellTemizle", &TVtGenelCmp::AccellTemizle, "MenuCaption")
        .Method("ControlDilYukle", &TVtGenelCmp::ControlDilYukle, "Control")
        .Method("TurkceAraYuz", &TVtGenelCmp::TurkceAraYuz)
        .Method("IlkCalistirmaDilAyarla",
                static_cast<void (TVtGenelCmp::*)(QObject*, const QString&)>(&TVtGenelCmp::IlkCalistirmaDilAyarla),
                "StoredComp, FieldName").AcceptsNil("StoredComp")
        .Method("ControlExitMessage", &TVtGenelCmp::ControlExitMessage)
        .Method("YetkilimiFunc", &TVtGenelCmp::YetkilimiFunc)
        .Method("ProgramOSControl", &TVtGenelCmp::ProgramOSControl, "MaxVers, ProgramAdi");
}

// Describes the companion classes; each gets only the members listed, so anything else they have,
// such as TFormTrsObject's Add or its record list, is out of the registry's reach.
void DescribeCompanions(rtti::TRegistrar& r)
{
    // DonusDegeri is given a getter only, so through the registry it can be read but not set.
    rtti::Class<TBaseSearch>(r, "TBaseSearch", "FileSearch")
        .Property("CaseSensitive", &TBaseSearch::CaseSensitive, &TBaseSearch::SetCaseSensitive)
        .Property("Pattern", &TBaseSearch::Pattern, &TBaseSearch::SetPattern)
        .Property("Ayirac", &TBaseSearch::Ayirac, &TBaseSearch::SetAyirac)
        .Property("ActCapMaxLen", &TBaseSearch::ActCapMaxLen, &TBaseSearch::SetActCapMaxLen)
        .Property("SList_LangCust", &TBaseSearch::SList_LangCust, &TBaseSearch::SetSList_LangCust).AcceptsNil()
        .Property("DonusDegeri", &TBaseSearch::DonusDegeri).Public()
        .Method("Find", &TBaseSearch::Find, "FindString, OrjMetniDondur")
        .Method("FindNext", &TBaseSearch::FindNext)
        .Method("FindFrom", &TBaseSearch::FindFrom, "StartPos");
    // About's setter ignores its value, so writing it leaves "s1.01"; the other properties go to
    // the table's own setters, so setting Filename through the registry loads the file as well.
    rtti::Class<TFileSearch>(r, "TFileSearch", "FileSearch")
        .Property("Filename", &TFileSearch::Filename, &TFileSearch::SetFilename)
        .Property("About", &TFileSearch::About, &TFileSearch::SetAbout)
        .Property("LngFontName", &TFileSearch::LngFontName, &TFileSearch::SetLngFontName)
        .Property("LngFontCharSet", &TFileSearch::LngFontCharSet, &TFileSearch::SetLngFontCharSet)
        .Method("GetLanguageName", &TFileSearch::GetLanguageName)
        .Method("GetTanim", &TFileSearch::GetTanim)
        .Method("DilDosyasiYukle", &TFileSearch::DilDosyasiYukle, "Control, BackupOriginal")
        .Method("ReLoadOrginal", &TFileSearch::ReLoadOrginal, "Form")
        .Method("CreateTranslatedObject", &TFileSearch::CreateTranslatedObject, "Form")
        .Method("SetFontsNameCharset", &TFileSearch::SetFontsNameCharset, "o");
    // Only Clear and _FindComponent are described: the records themselves cannot be read or added
    // through the registry.
    rtti::Class<TFormTrsObject>(r, "TFormTrsObject", "FileSearch")
        .Method("Clear", &TFormTrsObject::Clear)
        .Method("_FindComponent", &TFormTrsObject::_FindComponent, "AName");

    // Team's setter is a lambda around SetTeam rather than a member pointer, giving the builder a
    // setter of exactly the form (TVTAbout&, TStringList*).
    rtti::Class<TVTAbout>(r, "TVTAbout", "VTAbout")
        .Property("Team", &TVTAbout::Team, [](TVTAbout& a, TStringList* v) { a.SetTeam(v); })
        .Property("VtGenel", &TVTAbout::VtGenel, &TVTAbout::SetVtGenel).AcceptsNil()
        .Method("Execute", &TVTAbout::Execute);
    // Described by name alone, with no members.
    rtti::Class<TAboutF>(r, "TAboutF", "AboutU");
    // DSAName and OtoKapanSure are plain fields; Goster is described with its four parameter
    // names.
    rtti::Class<TK_DSA_MesajF>(r, "TK_DSA_MesajF", "K_DSA_MesajU")
        .Field("DSAName", &TK_DSA_MesajF::DSAName)
        .Field("OtoKapanSure", &TK_DSA_MesajF::OtoKapanSure)
        .Method("Goster", &TK_DSA_MesajF::Goster, "AMesaj, aDSAName, aOtoKapan, aKapanmaSuresi");
    // StartColor and EndColor are reported as TColor, and Type gives the TitleFontColor property
    // the same type.
    rtti::Class<TVTFormHeader>(r, "TVTFormHeader", "VTFormHeader")
        .Retype("StartColor", "TColor")
        .Retype("EndColor", "TColor")
        .Property("TitleFontColor", &TVTFormHeader::TitleFontColor, &TVTFormHeader::SetTitleFontColor).Type("TColor")
        .Property("ElipsCiz", &TVTFormHeader::ElipsCiz, &TVTFormHeader::SetElipsCiz)
        .Event("OnTitleChange", &TVTFormHeader::OnTitleChange, "TNotifyEvent", "Sender")
        .Event("OnImageIndexChange", &TVTFormHeader::OnImageIndexChange, "TNotifyEvent", "Sender")
        .Method("AssignComponent", &TVTFormHeader::AssignComponent, "AHeader, ImageAktar")
        .Method("GetTanim", &TVTFormHeader::GetTanim);
    // VT_SQL is written through SetVT_SQL; CopyRecord is described with its four parameters,
    // VtGenel first.
    rtti::Class<TVtTempData>(r, "TVtTempData", "VtTempData")
        .Property("VT_SQL", &TVtTempData::VT_SQL, &TVtTempData::SetVT_SQL)
        .Method("EmptyDataSet", &TVtTempData::EmptyDataSet)
        .Method("CopyStructure", &TVtTempData::CopyStructure, "SourceDataSet")
        .Method("CopyRecord", &TVtTempData::CopyRecord, "VtGenel, Source, NotFieldName, AllRecords");
}

}  // namespace

}  // namespace vt

// The registration body for genel; r is the registrar supplied by the macro, since it is used here
// without being declared.
VT_RTTI_REGISTRATION(genel)
{
    // The classes are described first, because the loop below finds each one by the name it was
    // given in its rtti::Class call.
    vt::DescribeGenelCmp(r);
    vt::DescribeCompanions(r);
    // Registers eight of the described classes by name; TBaseSearch is described but left out of
    // this list. Each text must match its rtti::Class name exactly, and fromLatin1 is enough
    // because every name is plain ASCII.
    for (const char* name : {"TVtGenelCmp", "TFileSearch", "TFormTrsObject", "TVTAbout", "TAboutF", "TK_DSA_MesajF",
                             "TVTFormHeader", "TVtTempData"})
        vt::rtti::RegisterClass(vt::rtti::FindRttiClass(QString::fromLatin1(name)));
}

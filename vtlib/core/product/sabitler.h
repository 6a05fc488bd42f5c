#pragma once
// TSabitler, the framework's constants object: the program's code, versions and generation, the
// login flag, and a few values read through one indexed accessor. There is one object per
// process (Sabitler()); creating a new one replaces it.

#include "platform/json/json.h"
#include "platform/rtl/variant.h"

#include <QString>

namespace vt {

// Built-in address of the banking service's portal (ABKFINServer's default).
inline constexpr char DefaultABKFINServer[] = "https://portal.finans.example";

class TSabitler {
public:
    // Indexes of the variant properties.
    enum {
        idxVersiyonInt = 0,
        idxVersiyonExeInt = 1,
        idxAppKodFull = 10,
        idxABKFINServer = 11,
        idxIsDebug = 12,
        idxFolderLog = 13,
        idxFolderTemp = 14,
    };

    // A new constants object that replaces (and frees) the process's current one; returns it.
    static TSabitler* Create(const QString& AAppKod, const QString& AVersiyon, quint8 ATamrixVersion);
    ~TSabitler();
    TSabitler(const TSabitler&) = delete;
    TSabitler& operator=(const TSabitler&) = delete;

    // The fields: generation, version texts, login flag and product code.
    quint8 TamrixVersion() const { return FTamrixVersion; }
    void SetTamrixVersion(quint8 AValue) { FTamrixVersion = AValue; }
    QString Versiyon() const { return FVersiyon; }
    // Also forgets the cached VersiyonInt.
    void SetVersiyon(const QString& AValue);
    QString VersiyonExe() const { return FVersiyonExe; }
    // Also forgets the cached VersiyonExeInt.
    void SetVersiyonExe(const QString& AValue);
    bool IsLogin() const { return FIsLogin; }
    void SetIsLogin(bool AValue) { FIsLogin = AValue; }
    QString AppKod() const { return FAppKod; }

    // The indexed values: 0 the digits of Versiyon as a number (0 when none or too big), cached;
    // 1 the same for VersiyonExe; 10 AppKod followed by the generation (AppKod alone for
    // generation 0); 11 the persistent setting "ABK.FINServer" (DefaultABKFINServer when
    // absent); 12 the persistent setting "debug" (false when absent); 13 the program folder +
    // "Logs/"; 14 the program folder + "TEMP/". An empty value for other indexes.
    Variant GetValue(int AIndex);
    // Index 12 stores the value under "debug" in the persistent settings; other indexes are
    // read-only and ignore the call.
    void SetValue(int AIndex, const Variant& AValue);

    // The indexed values by name.
    int VersiyonInt() { return GetValue(idxVersiyonInt).ToInteger(); }
    int VersiyonExeInt() { return GetValue(idxVersiyonExeInt).ToInteger(); }
    QString AppKodFull() { return GetValue(idxAppKodFull).ToString(); }
    QString ABKFINServer() { return GetValue(idxABKFINServer).ToString(); }
    bool IsDebug() { return GetValue(idxIsDebug).ToBoolean(); }
    void SetIsDebug(bool AValue) { SetValue(idxIsDebug, AValue); }
    QString FolderLog() { return GetValue(idxFolderLog).ToString(); }
    QString FolderTemp() { return GetValue(idxFolderTemp).ToString(); }

    // The fields as a JSON object, the field names as keys.
    json::TJson ToJson() const;

private:
    friend TSabitler* Sabitler();
    TSabitler(const QString& AAppKod, const QString& AVersiyon, quint8 ATamrixVersion);

    quint8 FTamrixVersion = 0;
    QString FVersiyon;
    QString FVersiyonExe;
    QString FAppKod;
    int FVersiyonInt = 0;
    int FVersiyonExeInt = 0;
    bool FIsLogin = false;
};

// The process's constants object, created on first use with an empty code and version and
// generation 0.
TSabitler* Sabitler();
// The constants unit's shutdown: frees the object (a later Sabitler() makes a new one).
void SabitlerShutdown();
// The constants unit's start-up: adds SabitlerShutdown to the shutdown routines.
void SabitlerStartup();

}  // namespace vt

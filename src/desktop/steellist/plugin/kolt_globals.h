#pragma once
// The module's process-wide settings, and its test mode, in which it traces its steps in message boxes.

#include <QPointer>
#include <QString>
#include <QStringList>

class KOLT_ModulePlugin;

class QVX_KoltGlobals {
  public:
    /// The module's object, made on the first call; null when it cannot be made (the next call tries again).
    static QVX_KoltGlobals* instance();
    virtual ~QVX_KoltGlobals();

    /// The folder of the module INI file, with a trailing separator: where language files are written.
    QString getIniDirectory() const;

    QString namePath;                    ///< folder of the project's name file ("/n=")
    QString normIniName;                 ///< norm INI file of the reinforcement catalogue ("/ini=")
    QStringList supportFolders;          ///< folders searched for data files ("/sup=")
    QString projectDatabase;             ///< project database of the command line or of a batch run
    QString releaseText;                 ///< the module release given on the command line
    QString localDataFolder;             ///< per-user data folder, with a trailing separator
    QString programFolder;               ///< folder of the running program, with a trailing separator
    QString savedLocale;                 ///< numeric locale before the module set "C"
    QString fileFormatVersion;           ///< "KLT-FILE-FORMAT" of the steel list read last
    QString language;                    ///< name of the current language
    QString moduleIni;                   ///< full path of "KOLT.INI"
    QStringList projectFolders;          ///< folders of the project named in the steel list
    int batchFlag = 0;                   ///< 1 while a batch run processes files
    int batchSilence = 0;                ///< a batch run asks for no messages
    QString currentProjectFile;          ///< the project database or summary file opened last
    bool newFormat = false;              ///< the steel list read last has a file-format version of at least "18.2-1"
    bool message108Shown = false;        ///< the connection-symbol message was shown
    QPointer<KOLT_ModulePlugin> plugin;  ///< the newest plug-in

  private:
    QVX_KoltGlobals() = default;
};

/// The module's test mode: 0 at load, 1 to trace.
int koltTestMode();
void setKoltTestMode(int mode);
/// While the test mode is still 0, takes it from the module INI's "Test" key.
void adoptIniTestMode();
/// Shows `text`, its control characters as blanks, with an OK button in test mode; nothing otherwise.
void koltTrace(const QString& text);

/// The text with every "_" replaced by a blank.
QString underscoresToBlanks(QString text);

/// The module's version text ("26.0-0"), set at start-up; the language files carry its first five characters.
QString& koltVersionText();

#pragma once
// The services that every application object of a desktop program offers: its id and flags, the program's
// settings and those shared by all programs ("General"), the UI language and the recent-file list.

#include <QString>
#include <QStringList>
#include <memory>

class QVX_QT_Settings;

/// UI language numbers, as stored in "Konfiguration/Language".
enum QVX_QT_Language {
    QVX_QT_LanguageGerman = 0,
    QVX_QT_LanguageEnglish = 1,
    QVX_QT_LanguageFrench = 2,
    QVX_QT_LanguageSystem = 9,
};

class QVX_QT_ApplicationInterface {
  public:
    /// `flags`: bits 0 to 7 the application id, 0x100 one instance per program, 0x200 one instance per
    /// document; other bits are kept as given.
    explicit QVX_QT_ApplicationInterface(int flags);
    QVX_QT_ApplicationInterface(const QVX_QT_ApplicationInterface&) = delete;
    QVX_QT_ApplicationInterface& operator=(const QVX_QT_ApplicationInterface&) = delete;
    /// Deletes the settings object, and the General settings (made again on their next use).
    virtual ~QVX_QT_ApplicationInterface();

    int getAppId() const;
    int getFlags() const;

    /// The program's settings; null for a console application.
    QVX_QT_Settings* getAppSettings() const;
    /// Installs other settings. The ones replaced are not deleted: the caller that took them with
    /// getAppSettings puts them back, or deletes them. The interface deletes what it holds last.
    void setAppSettings(QVX_QT_Settings* settings);
    /// The value, or `default_value`; true when the key exists.
    bool getAppSettings(const QString& section, const QString& key, int& value, int default_value);
    bool getAppSettings(const QString& section, const QString& key, QString& value, const QString& default_value);
    /// Writes the value; a null text removes the key (an empty one is written).
    void setAppSettings(const QString& section, const QString& key, const QString& value);
    void setAppSettings(const QString& section, const QString& key, int value);
    void removeAppSettings(const QString& section, const QString& key);

    /// The same on the settings that all programs share.
    static bool getGeneralSettings(const QString& section, const QString& key, int& value, int default_value);
    static bool getGeneralSettings(const QString& section, const QString& key, QString& value,
                                   const QString& default_value);
    static void setGeneralSettings(const QString& section, const QString& key, const QString& value);
    static void setGeneralSettings(const QString& section, const QString& key, int value);
    static void removeGeneralSettings(const QString& section, const QString& key);

    /// The UI language: the user's "Language", else the machine's, else the system's. A stored number
    /// outside 0 to 999 gives English; a text that is no number counts as missing.
    static int getGeneralLanguage();
    /// Stores the UI language for the user; 9 stands for the system's language (kept as 9 on an English
    /// system), a number outside 0 to 999 removes the setting.
    static void setGeneralLanguage(int language);
    /// The UI language of the default locale; English for every language without a number.
    static int getSystemLanguage();
    /// True when the user's "Experimental" setting of the maker is exactly 1.
    static bool experimentalOn();

    /// Fixes the UI language and installs Qt's catalogue (German, French, Russian), `mainCatalogue` and the
    /// registered catalogues of the libraries (see translations.h). Catalogues not found are skipped.
    static void installAllTranslators(const char* mainCatalogue = nullptr, const char* folders = nullptr);

    /// Puts `path` at the front of the recent files (moving it when listed), keeping at most
    /// QVX_QT_Settings::getMaxRecentFileListCount() entries. False when it was first already. Entries compare
    /// by their part before "|", as file names.
    bool addToRecentFileList(const QString& path);
    /// False when the path is not listed.
    bool removeFromRecentFileList(const QString& path);
    /// The entry at `index` without its "|" part; empty outside the list.
    QString getRecentFile(int index);
    /// The list, loaded from the settings while it is empty.
    const QStringList& getRecentFileList();
    /// Stores a list that is not empty in the settings.
    void saveRecentFileList();

  private:
    struct Private;
    std::unique_ptr<Private> d_;
};

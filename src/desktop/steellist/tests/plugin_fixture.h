#pragma once
// The module's plug-in over a folder of its own: steel lists opened and closed through it, with the profile,
// the temporary folder and the shipped catalogue below the folder.

#include <qvx/project/com_db.h>

#include <QDir>
#include <memory>

#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "steel_list_fixture.h"

/// A module setting given a value the module cannot use, and the value it takes in its place.
struct RefusedSetting {
    const char* section;
    const char* key;
    const char* value;
    const char* fallback;
};

class PluginTest : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        QDir(folder.path()).mkpath("temp");
        QDir(folder.path()).mkpath("profile");
        QVX_KoltGlobals::instance()->localDataFolder = folder.filePath("profile/");
        qputenv("TEMP", folder.filePath("temp").toUtf8());
        QVX_KoltGlobals::instance()->supportFolders = QStringList{QStringLiteral(QVX_RUN_DIR "/data/steellist")};
        QVX_KoltGlobals::instance()->projectDatabase.clear();
        QVX_KoltGlobals::instance()->currentProjectFile.clear();
        QVX_KoltGlobals::instance()->language = QStringLiteral("english");
        plugin = KOLT_ModulePlugin::create();
    }
    void TearDown() override {
        plugin->terminate();
        delete plugin;
        SteelListTest::TearDown();
    }

    /// Writes a steel list given as UTF-8 text as UTF-16LE with a byte-order mark; its path.
    QString list(const QString& name, const QString& text) {
        return write(name, QByteArray("\xFF\xFE", 2) + utf16le(text));
    }

    /// Creates an empty project database at `path`, so that closing lists into it asks nothing.
    static void createProjectDatabase(const QString& path) {
        qvx_linkProject();
        const std::unique_ptr<QVX_CProjectDB> created(QVX_CProjectDB::createProjectDB());
        ASSERT_TRUE(created && created->Create(path)) << path.toStdString();
        created->Close();
    }

    /// Sets a key of every language file the module has written so far, for the lists opened next.
    static void setLanguageFileKey(const QString& section, const QString& key, const QString& value) {
        const QDir profile(QVX_KoltGlobals::instance()->getIniDirectory());
        const QStringList files = profile.entryList({QStringLiteral("kolt.0*")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QString& file : files) writeIniString(section, key, value, profile.filePath(file));
    }

    /// The names of the files in the list's folder.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    KOLT_ModulePlugin* plugin = nullptr;
};

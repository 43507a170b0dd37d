#pragma once
// A steel-list document over the shipped catalogue, with files written to a folder of its own, and the
// message boxes it shows recorded.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <ostream>
#include <QTemporaryDir>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "recording_dialogs.h"
#include "settings/options.h"
#include "settings/string_table.h"

/// Test failures show texts as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << texts.join(" | ").toStdString(); }

/// The bytes of `text` in UTF-16LE.
inline QByteArray utf16le(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

/// The catalogue files shipped with the module.
inline QString shippedCatalogue(const char* name) {
    return QStringLiteral(QVX_RUN_DIR "/data/steellist/") + QString::fromLatin1(name);
}

class SteelListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
        globals->moduleIni = folder.filePath("KOLT.INI");
        globals->localDataFolder = folder.path() + "/";
        globals->programFolder = folder.path() + "/program/";
        globals->normIniName.clear();
        globals->projectFolders.clear();
        globals->supportFolders.clear();
        globals->batchFlag = 0;
        globals->fileFormatVersion.clear();
        globals->newFormat = false;
        koltModuleOptions() = KoltModuleOptions{};
        globals->language = QStringLiteral("english");
        setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));  // the English texts
        useCatalogue(shippedCatalogue("DIN_1045.INI"), shippedCatalogue("DIN.INI"));
        document.m_strDocFolder = folder.path() + "/";
    }
    void TearDown() override { QVX_CKoltTab::destroy(); }

    void useCatalogue(const QString& norm, const QString& fallBack) {
        QVX_CKoltTab::setIniFileNames(norm, fallBack);
        document.LoadCatalogueTables();
    }

    /// Writes `bytes` to `name` in the folder; its path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    /// Lets the module run as from a user's profile in the folder, over the shipped catalogues, in English, with
    /// its temporary files in the folder too.
    void useShippedProfile() {
        QDir(folder.path()).mkpath("profile");
        QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
        globals->localDataFolder = folder.filePath("profile/");
        globals->supportFolders = QStringList{QStringLiteral(QVX_RUN_DIR "/data/steellist")};
        globals->language = QStringLiteral("english");
        qputenv("TEMP", folder.path().toUtf8());
    }

    /// Writes a steel list given as UTF-8 text to `name`, as UTF-16LE with a byte-order mark; its path.
    QString writeList(const QString& name, const char* text) {
        return write(name, QByteArray("\xFF\xFE", 2) + utf16le(QString::fromUtf8(text)));
    }

    /// Reads a steel list given as UTF-8 text, written as UTF-16LE with a byte-order mark.
    bool read(const QString& text) {
        return document.ReadKltFile(write("list.klt", QByteArray("\xFF\xFE", 2) + utf16le(text)));
    }

    /// The counts of the variants of `bar`, in order.
    std::vector<int> variantCounts(const SM_POS& bar) const {
        std::vector<int> counts;
        for (int i = 0; i < bar.variantCount; ++i)
            counts.push_back(document.m_Variants.at(std::size_t(bar.firstVariant + i)).count);
        return counts;
    }

    QTemporaryDir folder;
    RecordingDialogs dialogs;
    CKoltDoc document;
};

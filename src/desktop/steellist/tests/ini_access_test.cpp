/*
 * Checks INI reads and writes against a real file in a temporary folder, both call by call and
 * within a KoltIniSession. A read returns the stored value or the caller's default, and a default
 * used for a missing key goes into the file as well. While a session lives, changes are held back;
 * when it goes out of scope they are merged into the file as it then stands. Tests that use a
 * session therefore close an inner scope before comparing the file's bytes.
 */
#include "plugin/ini_access.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "file_bytes.h"
#include "plugin/kolt_globals.h"

namespace {

class IniAccess : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    // Initialised from folder, so it must stay declared after it. The file itself does not exist
    // until a test or the code under test writes it.
    QString ini = folder.filePath(QStringLiteral("KOLT.INI"));
};

TEST_F(IniAccess, WritesAMissingKeyOrTheSentinelWithItsDefault) {
    writeFile(ini, "[Optionen/Options]\r\nNachkommaStelle/AfterDecimalPoint=@\r\nHand=edited\r\n");
    const QString options = QStringLiteral("Optionen/Options");
    EXPECT_EQ(readIniString(options, QStringLiteral("NachkommaStelle/AfterDecimalPoint"), "2", ini), "2");
    EXPECT_EQ(readIniString(options, QStringLiteral("neueSeiteML/NewPageML"), "1", ini), "1");
    // The key is found without regard to case, so the default "x" is neither returned nor written.
    EXPECT_EQ(readIniString(options, QStringLiteral("HAND"), "x", ini), "edited");
    EXPECT_EQ(readIniString(QStringLiteral("Language"), QStringLiteral("Leer"), "", ini), "");
    // No session is open, so the defaults are on disk once the calls return. The sentinel is
    // replaced in place, a new key goes to the end of its section and a new section to the end of
    // the file.
    EXPECT_EQ(fileBytes(ini),
              "[Optionen/Options]\r\nNachkommaStelle/AfterDecimalPoint=2\r\nHand=edited\r\n"
              "neueSeiteML/NewPageML=1\r\n[Language]\r\nLeer=\r\n");
    EXPECT_EQ(readIniString(QStringLiteral("Language"), QStringLiteral("Leer"), "x", ini), "")
        << "an empty value is not missing";
}

TEST_F(IniAccess, CutsLongValuesTo254Characters) {
    writeFile(ini, "[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(readIniString(QStringLiteral("S"), QStringLiteral("K"), "", ini), QString(254, 'x'));
    EXPECT_EQ(readIniValue(QStringLiteral("S"), QStringLiteral("K"), "", ini, 198).size(), 198);
    // A character beyond the basic plane that the limit would split is left out whole.
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The byte order mark marks the file as UTF-8, so the four bytes become one character of two
    // UTF-16 units. For K, 253 + 2 = 255 exceeds 254, and for L, 197 + 2 = 199 exceeds 198; half a
    // pair would be invalid text, so 253 and 197 units remain.
    writeFile(ini, "\xEF\xBB\xBF[S]\r\nK=" + QByteArray(253, 'x') + wide.toUtf8() + "\r\nL=" + QByteArray(197, 'y') +
                       wide.toUtf8() + "\r\n");
    EXPECT_EQ(readIniString(QStringLiteral("S"), QStringLiteral("K"), "", ini), QString(253, 'x'));
    EXPECT_EQ(readIniValue(QStringLiteral("S"), QStringLiteral("L"), "", ini, 198), QString(197, 'y'));
    // M is missing, so this shows that the limit applies to the default too.
    EXPECT_EQ(readIniValue(QStringLiteral("S"), QStringLiteral("M"), QString(197, 'z') + wide, ini, 198),
              QString(197, 'z'));
}

TEST_F(IniAccess, WritesEachFileOnceWhenTheSessionEnds) {
    {
        const KoltIniSession session;
        // Every read misses and leaves a default to write, 70 in all, which gives the count of
        // "=v" below.
        for (int key = 0; key < 70; ++key)
            readIniString(QStringLiteral("S"), QString::number(key), QStringLiteral("v"), ini);
        EXPECT_FALSE(QFileInfo::exists(ini)) << "nothing reaches the disk before the end";
    }
    EXPECT_EQ(fileBytes(ini).count("=v"), 70);
    const auto written = QFileInfo(ini).lastModified();
    {
        const KoltIniSession session;
        // Key 3 already holds "v" from the first session, so the differing default is not used and
        // there is nothing to write.
        readIniString(QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("other"), ini);
    }
    EXPECT_EQ(QFileInfo(ini).lastModified(), written) << "no key missing, nothing written";
}

TEST_F(IniAccess, KeysAnotherProgramWritesDuringASessionStay) {
    writeFile(ini, "[Optionen/Options]\r\nTest=0\r\nHand=edited\r\n");
    const QString options = QStringLiteral("Optionen/Options");
    {
        const KoltIniSession session;
        EXPECT_EQ(readIniString(options, QStringLiteral("Hand"), "x", ini), "edited");
        // Another program changes one key and adds one in a second section while the module reads.
        writeFile(ini, "[Optionen/Options]\r\nTest=0\r\nHand=changed elsewhere\r\n[DXF]\r\nLayer=7\r\n");
        // This default and the value set next are merged by key: Missing joins the end of its
        // section, ahead of [DXF], and Test changes in place. Writing back the content read
        // earlier would lose the other program's Hand and Layer.
        readIniString(options, QStringLiteral("Missing"), "default", ini);
        writeIniString(options, QStringLiteral("Test"), QStringLiteral("1"), ini);
    }
    EXPECT_EQ(fileBytes(ini), "[Optionen/Options]\r\nTest=1\r\nHand=changed elsewhere\r\nMissing=default\r\n"
                              "[DXF]\r\nLayer=7\r\n");
}

// What another program does to the file while a session reads it stays, but for the keys the session set: the
// file as it stands at the session's end takes them, also where it was removed, renamed over or respelled.
TEST_F(IniAccess, WhatAnotherProgramDoesToTheFileDuringASessionStays) {
    const QByteArray before = "[Optionen/Options]\r\nTest=0\r\nHand=edited\r\n[DXF]\r\nLayer=7\r\n";
    const struct {
        const char* what;
        // Returns void because the ASSERT macros need it; a failed one leaves just the lambda, and
        // the test continues to the comparison.
        std::function<void(const QString&)> meanwhile;
        QByteArray after;
    } cases[] = {
        {"a key removed",
         [](const QString& path) { writeFile(path, "[Optionen/Options]\r\nTest=0\r\n[DXF]\r\nLayer=7\r\n"); },
         "[Optionen/Options]\r\nTest=1\r\n[DXF]\r\nLayer=7\r\n"},
        {"the section removed", [](const QString& path) { writeFile(path, "[DXF]\r\nLayer=7\r\n"); },
         "[DXF]\r\nLayer=7\r\n[Optionen/Options]\r\nTest=1\r\n"},
        {"names respelled",
         [](const QString& path) { writeFile(path, "[OPTIONEN/options]\r\nTEST=0\r\nhand=edited\r\n"); },
         "[OPTIONEN/options]\r\nTEST=1\r\nhand=edited\r\n"},
        {"replaced by a rename",
         [](const QString& path) {
             writeFile(path + ".new", "[Optionen/Options]\r\nHand=renamed\r\n");
             // The C function replaces an existing target, whereas QFile::rename refuses to when
             // the new name is taken.
             ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
         },
         "[Optionen/Options]\r\nHand=renamed\r\nTest=1\r\n"},
        {"the file removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         "[Optionen/Options]\r\nTest=1\r\n"},
    };
    const QString options = QStringLiteral("Optionen/Options");
    for (const auto& [what, meanwhile, after] : cases) {
        SCOPED_TRACE(what);
        // All cases share one path, so each must start by restoring the file that the previous
        // case changed or removed.
        writeFile(ini, before);
        {
            const KoltIniSession session;
            EXPECT_EQ(readIniString(options, QStringLiteral("Hand"), "x", ini), "edited");
            meanwhile(ini);
            // Set after the other program's change, so Test=1 must appear in each result, even
            // where its key, section or file is gone.
            writeIniString(options, QStringLiteral("Test"), QStringLiteral("1"), ini);
        }
        EXPECT_EQ(fileBytes(ini), after);
    }
}

// A key the session found missing (or holding the sentinel) takes its default, unless another program gives it a
// value before the session ends: that value is the newer.
TEST_F(IniAccess, ADefaultDoesNotOverwriteAValueAnotherProgramGaveMeanwhile) {
    const QString options = QStringLiteral("Optionen/Options");
    const struct {
        const char* what;
        QByteArray before, meanwhile, after;
    } cases[] = {
        {"key added", "[Optionen/Options]\r\nHand=x\r\n", "[Optionen/Options]\r\nHand=x\r\nTest=1\r\n",
         "[Optionen/Options]\r\nHand=x\r\nTest=1\r\n"},
        {"sentinel replaced", "[Optionen/Options]\r\nTest=@\r\n", "[Optionen/Options]\r\nTest=2\r\n",
         "[Optionen/Options]\r\nTest=2\r\n"},
        {"section added", "", "[OPTIONEN/options]\r\ntest=3\r\n", "[OPTIONEN/options]\r\ntest=3\r\n"},
        {"other keys changed", "[Optionen/Options]\r\nHand=x\r\n", "[Optionen/Options]\r\nHand=y\r\n",
         "[Optionen/Options]\r\nHand=y\r\nTest=0\r\n"},
        {"sentinel kept", "[Optionen/Options]\r\nTest=@\r\n", "[Optionen/Options]\r\nTest=@\r\nHand=y\r\n",
         "[Optionen/Options]\r\nTest=0\r\nHand=y\r\n"},
    };
    for (const auto& [what, before, meanwhile, after] : cases) {
        SCOPED_TRACE(what);
        writeFile(ini, before);
        {
            const KoltIniSession session;
            // Reading before the other program writes makes the session note the default "0". With
            // "sentinel replaced", the file holds 2 by the end, so 2 stays; with "sentinel kept"
            // it still holds "@", which becomes 0.
            EXPECT_EQ(readIniString(options, QStringLiteral("Test"), QStringLiteral("0"), ini), "0");
            writeFile(ini, meanwhile);
        }
        EXPECT_EQ(fileBytes(ini), after);
    }
}

// The default is still returned when the file cannot be created, and the missing folder is not
// made for it.
TEST_F(IniAccess, ALostFolderLeavesTheDefaults) {
    const QString lost = folder.filePath(QStringLiteral("missing/KOLT.INI"));
    EXPECT_EQ(readIniString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), lost), "d");
    EXPECT_FALSE(QFileInfo::exists(lost));
}

TEST_F(IniAccess, TakesTheTestFlagAsANumber) {
    // getIniTestFlag takes no path and reads the file named in this shared object, so the name has
    // to be set first.
    QVX_KoltGlobals::instance()->moduleIni = ini;
    const struct {
        // Leading digits count and the rest is ignored: "2x" gives 2, while "ja" and an empty
        // value give 0.
        const char* value;
        int flag;
    } cases[] = {{"1", 1}, {"0", 0}, {"ja", 0}, {"2x", 2}, {"", 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        writeIniString(QStringLiteral("Optionen/Options"), QStringLiteral("Test"), QString::fromLatin1(test.value),
                       ini);
        EXPECT_EQ(getIniTestFlag(), test.flag);
    }
    // The object outlives the test but the temporary folder does not, so the path is cleared for
    // later tests. The checks above use EXPECT, which lets a failure still reach this line.
    QVX_KoltGlobals::instance()->moduleIni.clear();
}

}  // namespace

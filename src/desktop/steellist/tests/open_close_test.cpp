// Opening and closing steel lists through the plug-in: the documents of the registry, the report, the files
// beside the list and what bad input leaves behind.

#include <gtest/gtest.h>
#include <moved_links.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <memory>

#include "document/kolt_doc.h"
#include "document/text_files.h"
#include "file_bytes.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "plugin/start_up.h"
#include "plugin_fixture.h"
#include "qvx/os/paths.h"
#include "qvx/q/profile.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "settings/module_settings.h"
#include "settings/options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString goodList = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\nP 2 10 16 2.3456\n");

using OpeningSteelLists = PluginTest;

/// An option of `file` written as `value` is named as no number it can hold, and `fallback` written in its place;
/// with no `fallback` the value was taken, and nothing is said.
void expectNamedUnlessUsed(const QStringList& messages, const QString& section, const char* key, const char* value,
                           const char* fallback, const QString& file) {
    if (*fallback) {
        EXPECT_EQ(messages, QStringList(QString("The option %1 in %2 is \"%3\", which is not a number the option can "
                                                "hold; %4 is used and written in its place.")
                                            .arg(key, file, value, fallback)));
        EXPECT_EQ(readIniString(section, key, QString(), file), fallback);
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

TEST_F(OpeningSteelLists, NamesThatNameOneFileShareOneDocument) {
    const QString path = list("a.klt", goodList);
    CKoltDoc* document = CKoltDoc::getDocument(path, true);
    ASSERT_NE(document, nullptr);
    for (const QString& name : {folder.filePath("A.KLT"), folder.filePath("a.rpq"),
                                folder.path() + "/sub/../a.klt", folder.path() + "\\a.klt"})
        EXPECT_EQ(CKoltDoc::getDocument(name, false), document) << name.toStdString();
    EXPECT_EQ(CKoltDoc::getDocument(QString(), true), nullptr);
    EXPECT_EQ(CKoltDoc::detachDocument(folder.filePath("a.rpq")), document);
    EXPECT_EQ(CKoltDoc::getDocument(path, false), nullptr);
    delete document;
}

TEST_F(OpeningSteelLists, WritesTheReportOnceAndClosesWithTheListFiles) {
    const QString path = list("Plan.KLT", goodList);
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(plugin->currentFile(), path);
    const QString report = folder.filePath("Plan.rpq");
    ASSERT_TRUE(QFileInfo(report).isFile());
    EXPECT_TRUE(fileBytes(report).startsWith("dSKG"));
    QFile::remove(report);
    EXPECT_TRUE(plugin->openFile(folder.filePath("plan.klt"))) << "an open document is not read again";
    EXPECT_FALSE(QFileInfo(report).exists());

    writeFile(folder.filePath("Plan.tx0"), "old");
    EXPECT_TRUE(plugin->closeFile(folder.filePath("plan.klt")));
    EXPECT_TRUE(plugin->currentFile().isEmpty());
    EXPECT_FALSE(QFileInfo(folder.filePath("Plan.tx0")).exists()) << "a list switched off is deleted";
    EXPECT_TRUE(fileBytes(folder.filePath("Plan.dxf")).endsWith("0\nEOF\n")) << "the DXF drawing is on by default";
    EXPECT_FALSE(plugin->closeFile(path)) << "closed already";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(OpeningSteelLists, ClosesWithoutADxfDrawingWhenTheModuleIniSwitchesItOff) {
    const QString path = list("d.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    QByteArray text = fileBytes(ini);
    ASSERT_TRUE(text.contains("DxfErzeugen/DxfCreate=1")) << ini.toStdString();
    writeFile(ini, text.replace("DxfErzeugen/DxfCreate=1", "DxfErzeugen/DxfCreate=0"));
    QFile::remove(folder.filePath("d.dxf"));
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    EXPECT_FALSE(QFileInfo(folder.filePath("d.dxf")).exists());
}

// A length of 100,000,000 made a key of as many characters for every position each time a list was sorted; one of
// "8,5" or "2.5" was read as its first digits without a word. Such a length is named and its default used, as one
// that holds no number is; "8.0" is eight and an empty one none, as before.
TEST_F(OpeningSteelLists, APositionMarkLengthThatIsNoneOfAMarkFallsBackToItsDefaultWithAMessage) {
    const QString path = list("m.klt", goodList + "A S1 5 DS25 0.0125\nEBT E1 8 Stk Anker Stahl\n");
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    const QString outside = QStringLiteral("which is outside 0 to 19");
    const QString noNumber = QStringLiteral("which is not a number the option can hold");
    const struct {
        RefusedSetting setting;
        const QString& why;
    } cases[] = {
        {{"StahlListe/SteelList", "LaufvariableLen/RunningVariableLen", "100000000", "8"}, outside},
        {{"AbstandshalterListe/SpacerList", "LaufvariableLen/RunningVariableLen", "-1", "8"}, outside},
        {{"EinbauteilListe/MountPartsList", "PraefixLen", "20", ""}, outside},
        {{"MattenListe/MeshList", "SuffixLen", "2147483647", ""}, outside},
        {{"StahlListe/SteelList", "LaufvariableLen/RunningVariableLen", "8,5", "8"}, noNumber},
        {{"MattenListe/MeshList", "LaufvariableLen/RunningVariableLen", "2.5", "8"}, noNumber},
        {{"AbstandshalterListe/SpacerList", "PraefixLen", "two", ""}, noNumber},
        {{"EinbauteilListe/MountPartsList", "SuffixLen", "3 4", ""}, noNumber},
    };
    for (const auto& [c, why] : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key + "=" + c.value);
        writeIniString(c.section, c.key, c.value, ini);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_EQ(dialogs.messages,
                  QStringList(QString("The option %1 in %2 is \"%3\", %4; %5 is used and written in its place.")
                                  .arg(c.key, ini, c.value, why, QString(c.fallback).isEmpty() ? "\"\"" : c.fallback)));
        EXPECT_EQ(readIniValue(c.section, c.key, "@", ini), c.fallback);
    }
    const std::pair<const char*, int> lengths[] = {{"8.0", 8}, {"", 0}, {" 6 ", 6}, {"+7", 7}};
    for (const auto& [text, length] : lengths) {
        SCOPED_TRACE(text);
        writeIniString("StahlListe/SteelList", "LaufvariableLen/RunningVariableLen", text, ini);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        EXPECT_EQ(koltModuleSettings().positionMarks[0].running.length, length);
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
}

// A language file found beside a list may be another user's: a head text file it names past the data folder (".."
// in the name) printed a file of this user's into the report beside the list, which others may read. Such a name is
// told as not found and prints nothing; one in a folder below the data folder still prints.
TEST_F(OpeningSteelLists, PrintsNoHeadTextFileNamedOutsideTheDataFolder) {
    const QString path = list("h.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    write("private.txt", QByteArray("\xFF\xFE", 2) + utf16le(QStringLiteral("SECRET of this user")));
    QDir(folder.path()).mkpath("profile/heads");
    write("profile/heads/head.txt", QByteArray("\xFF\xFE", 2) + utf16le(QStringLiteral("A head below")));
    const struct {
        const char* name;
        const char* printed;
        bool told;
    } cases[] = {{"../private.txt", "SECRET", true}, {"heads/../../private.txt", "SECRET", true},
                 {"..\\private.txt", "SECRET", true}, {"heads/head.txt", "A head below", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLanguageFileKey("StahlListe/SteelList", "TXA", c.name);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_EQ(fileBytes(folder.filePath("h.rpq")).contains(c.printed), !c.told);
        EXPECT_EQ(dialogs.messages.join('|').contains("not found"), c.told) << dialogs.messages.join('|').toStdString();
    }
}

// A bending list's size factors "0,3" and "1,5" were read as 0 and 1 without a word, the first drawing its pictures
// at no size. Such a factor is named and its default used; every other factor, below zero too, is taken in hundredths.
TEST_F(OpeningSteelLists, ABendingListFactorThatIsNotWhollyANumberFallsBackToItsDefaultWithAMessage) {
    const QString path = list("f.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString section = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
    const struct {
        const char* key;
        const char* value;
        const char* fallback;  ///< empty when the value is used
        int hundredths;
    } cases[] = {
        {"Faktor", "0,3", "0.3", 30}, {"PosFakt", "1,5", "1.0", 100}, {"PosFakt", "1.5x", "1.0", 100},
        {"Faktor", "-0.25", "", -25}, {"PosFakt", "1.5", "", 150},    {"PosFakt", "15e-1", "", 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        setLanguageFileKey(section, c.key, c.value);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        ASSERT_NE(document, nullptr);
        const auto& columns = document->m_Layouts[int(LayoutTable::barList)].columns;
        EXPECT_EQ(columns[columns.size() - (QString(c.key) == "Faktor" ? 2 : 1)].m_Breite, c.hundredths);
        const QString file = document->m_strLanguageFile;
        ASSERT_TRUE(plugin->closeFile(path));
        expectNamedUnlessUsed(dialogs.messages, section, c.key, c.value, c.fallback, file);
    }
}

// The whole-number options outside the checked ones were read as their first digits without a word: an overlength of
// "12.5" as 12, a head line of "0x1" as 0, inch mode "1,0" as on. Such a text is named and its default used; every
// way of writing a whole number reads as before.
TEST_F(OpeningSteelLists, AWholeNumberOptionThatIsNotWhollyOneFallsBackToItsDefaultWithAMessage) {
    const QString path = list("o.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString section = QStringLiteral("Optionen/Options");
    const struct {
        const char* key;
        const char* value;
        const char* fallback;  ///< empty when the value is used
        int KoltOptionBlock::*option;
        int read;
    } cases[] = {
        {"Ueberlaenge/OverLenght", "12.5", "0", &KoltOptionBlock::m_Ueberlaenge, 0},
        {"KopfZeile/HeadLine", "0x1", "0", &KoltOptionBlock::m_KopfZeile, 0},
        {"Inch", "1,0", "0", &KoltOptionBlock::m_Inch, 0},
        {"MattenBruttoGewicht/MeshGrossWeight", "1 2", "2", &KoltOptionBlock::m_MattenBruttoGewicht, 2},
        {"BiegeRollenDurchmesser/DiameterOfMandrel", "yes", "1", &KoltOptionBlock::m_BiegeRollenDurchmesser, 1},
        {"Ueberlaenge/OverLenght", " 14 ", "", &KoltOptionBlock::m_Ueberlaenge, 14},
        {"Ueberlaenge/OverLenght", "+12", "", &KoltOptionBlock::m_Ueberlaenge, 12},
        {"Ueberlaenge/OverLenght", "12.0", "", &KoltOptionBlock::m_Ueberlaenge, 12},
        {"KopfZeile/HeadLine", "", "", &KoltOptionBlock::m_KopfZeile, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        setLanguageFileKey(section, c.key, c.value);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_Options.*c.option, c.read);
        const QString file = document->m_strLanguageFile;
        ASSERT_TRUE(plugin->closeFile(path));
        expectNamedUnlessUsed(dialogs.messages, section, c.key, c.value, c.fallback, file);
        setLanguageFileKey(section, c.key, c.fallback);
    }
}

// A settings file that could not be replaced, on a full disk or at a size limit, was left as it was without a word:
// an overlength of "12.5" was named as "written in its place", though the file still held it, and so was named again
// at every opening. A language file made read-only was written over all the same. The file that was not written is
// named with the system's reason, and is kept as it was.
TEST_F(OpeningSteelLists, ASettingsFileThatCannotBeWrittenIsNamed) {
    const QString path = list("w.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    const QString languageFile = CKoltDoc::getDocument(path, false)->m_strLanguageFile;
    ASSERT_TRUE(plugin->closeFile(path));
    const QString options = QStringLiteral("Optionen/Options");
    const QString overlength = QStringLiteral("Ueberlaenge/OverLenght");
    const struct {
        const char* what;
        std::function<std::shared_ptr<void>()> hinder;  ///< keeps the file from being written while it lives
        const char* reason;
    } cases[] = {
        // Room for the report of the list, not for the language file.
        {"a full disk", [] { return std::make_shared<qvx::q::testkit::FileSizeLimit>(6000); }, "File too large"},
        {"read-only",
         [&] {
             QFile::setPermissions(languageFile, QFile::ReadOwner | QFile::ReadGroup);
             return std::shared_ptr<void>(nullptr, [&](void*) {
                 QFile::setPermissions(languageFile, QFile::ReadOwner | QFile::WriteOwner);
             });
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setLanguageFileKey(options, overlength, QStringLiteral("12.5"));
        const QByteArray before = fileBytes(languageFile);
        ASSERT_GT(before.size(), 6000) << "the language file is larger than the limit below";
        dialogs.messages.clear();
        {
            const std::shared_ptr<void> hindered = c.hinder();
            ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        }
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_EQ(fileBytes(languageFile), before);
        const QString problem = "Problems with the file: " + languageFile + ", Error: " + c.reason;
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Problems with the file")), QStringList{problem});
    }
}

// The whole numbers of the module INI and the language file's other sections were read as their first digits too:
// a font height of "12pt" as 12, a line width of "4,5" as 4, a DXF column count of "0x6" as none. They are named
// and their defaults used alike.
TEST_F(OpeningSteelLists, WholeNumberSettingsOfEveryFileThatAreNotWhollyOneFallBackWithAMessage) {
    const QString path = list("s.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const auto dxfCount = [] {
        for (const DxfParameter& parameter : koltModuleSettings().dxf)
            if (parameter.key == "AnzahlSpalten/NumbersOfColumns")
                return std::get<int>(parameter.value);
        return -1;
    };
    const struct {
        bool moduleIni;  ///< else the language file
        const char* section;
        const char* key;
        const char* value;
        const char* fallback;  ///< empty when the value is used
        std::function<int(const CKoltDoc&)> read;
        int expected;
    } cases[] = {
        {true, "SchriftartDokument/CharacterFontDocument", "lfHeight", "12pt", "10",
         [](const CKoltDoc&) { return koltModuleSettings().documentFont.height; }, 10},
        {true, "LinienStaerke/LineWidth", "linienStaerkeTabelle/LineWidthTab", "4,5", "1",
         [](const CKoltDoc&) { return koltModuleSettings().g_TableLineWidth; }, 1},
        {true, "Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "2.5", "1",
         [](const CKoltDoc&) { return koltModuleSettings().summaryPlanDisplay; }, 1},
        {true, "StahlListe/SteelList", "LaufvariablePos/RunningVariablePos", "3.7", "1",
         [](const CKoltDoc&) { return koltModuleSettings().positionMarks[0].running.position; }, 1},
        {true, "DXF_Parameter", "AnzahlSpalten/NumbersOfColumns", "0x6", "4",
         [&](const CKoltDoc&) { return dxfCount(); }, 4},
        {true, "DXF_Parameter", "AnzahlSpalten/NumbersOfColumns", " 6 ", "",
         [&](const CKoltDoc&) { return dxfCount(); }, 6},
        {false, "Optionen/Options", "NachkommaStelleGewicht/AfterDecimalPointWeight", "2.5", "3",
         [](const CKoltDoc& document) { return document.m_WeightDecimals; }, 3},
        {false, "SumDiameterList", "SumDiaAfterDecPoint", "1 2", "0",
         [](const CKoltDoc&) { return koltDiameterSummary().decimals; }, 0},
        {false, "SumDiameterList", "SumDiaAfterDecPoint", "+2", "",
         [](const CKoltDoc&) { return koltDiameterSummary().decimals; }, 2},
    };
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const auto set = [&](const char* value) {
            if (c.moduleIni)
                writeIniString(c.section, c.key, value, ini);
            else
                setLanguageFileKey(c.section, c.key, value);
        };
        set(c.value);
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(path));
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(c.read(*document), c.expected);
        const QString file = c.moduleIni ? ini : document->m_strLanguageFile;
        ASSERT_TRUE(plugin->closeFile(path));
        expectNamedUnlessUsed(dialogs.messages, c.section, c.key, c.value, c.fallback, file);
        set(*c.fallback ? c.fallback : c.value);
    }
}

// A refused setting is named in a message, which the user may leave open while another copy of the program sets the
// key right. The fallback written when the message was answered put the wrong value's replacement over that change.
TEST_F(OpeningSteelLists, AFallbackKeepsWhatAnotherCopySetWhileTheRefusalWasShown) {
    const QString path = list("f.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    const QString languageFile = CKoltDoc::getDocument(path, false)->m_strLanguageFile;
    ASSERT_TRUE(plugin->closeFile(path));
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    const struct {
        bool moduleIni;  ///< else the language file
        const char* section;
        const char* key;
        const char* refused;
        const char* otherCopys;
    } cases[] = {
        {true, "DXF_Parameter", "AnzahlSpalten/NumbersOfColumns", "0x6", "6"},
        {false, "Optionen/Options", "NachkommaStelleGewicht/AfterDecimalPointWeight", "2.5", "2"},
        {false, "Optionen/Options", "NachkommaStelle/AfterDecimalPoint", "-3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString file = c.moduleIni ? ini : languageFile;
        writeIniString(c.section, c.key, c.refused, file);
        dialogs.messages.clear();
        dialogs.onMessage = [&](const QString&) {
            qvx::q::ProfileStore otherCopy;
            otherCopy.profile(file.toStdString()).set_value(c.section, c.key, c.otherCopys);
            ASSERT_TRUE(otherCopy.write_back());
        };
        ASSERT_TRUE(plugin->openFile(path));
        dialogs.onMessage = nullptr;
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_FALSE(dialogs.messages.isEmpty()) << "the refused value was named";
        EXPECT_EQ(readIniValue(c.section, c.key, QString(), file), c.otherCopys);
    }
}

// A link beside the list under the name of its report, its list text or its BVBS file, leading to the list
// itself, had the list written over with no word.
TEST_F(OpeningSteelLists, NeverWritesAFileBesideTheListThroughALinkToTheListItself) {
    const QString text = goodList + "ECHO BVBS JA\nP 3 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n";
    for (const char* extension : {"lst", "abs", "rpq"}) {
        SCOPED_TRACE(extension);
        dialogs.messages.clear();
        const QString path = list(QString("linked_%1.klt").arg(extension), text);
        const QString beside = folder.filePath(QString("linked_%1.%2").arg(extension, extension));
        ASSERT_TRUE(QFile::link(path, beside));
        const QByteArray before = fileBytes(path);
        const bool opened = plugin->openFile(path);
        EXPECT_EQ(opened, QString(extension) != "rpq") << "a list whose report would be the list opens not";
        if (opened) {
            EXPECT_TRUE(plugin->closeFile(path));
        }
        EXPECT_TRUE(fileBytes(path) == before) << "the list is left as it was";
        EXPECT_EQ(dialogs.messages.filter(beside), QStringList("Problems with the file: " + beside +
                                                               ", Error: it is the steel list"));
    }
}

// A file beside the list under a link that leads to no file was made wherever the link pointed, as a project
// database too.
TEST_F(OpeningSteelLists, NeverMakesAFileWhereALinkBesideTheListLeadsToNothing) {
    const QString text = goodList + "ECHO BVBS JA\nP 3 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n";
    for (const char* extension : {"lst", "abs", "dxf", "rpq"}) {
        SCOPED_TRACE(extension);
        dialogs.messages.clear();
        const QString path = list(QString("dangling_%1.klt").arg(extension), text);
        const QString beside = folder.filePath(QString("dangling_%1.%2").arg(extension, extension));
        const QString target = folder.filePath(QString("gone_%1.mdb").arg(extension));
        ASSERT_TRUE(QFile::link(target, beside));
        const bool opened = plugin->openFile(path);
        EXPECT_EQ(opened, QString(extension) != "rpq") << "a list whose report cannot be written opens not";
        if (opened) {
            EXPECT_TRUE(plugin->closeFile(path));
        }
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is made where the link points";
        EXPECT_TRUE(QFileInfo(beside).isSymLink());
        EXPECT_EQ(dialogs.messages.filter(beside),
                  QStringList("Problems with the file: " + beside + ", Error: it is a link that leads to no file"));
    }
}

// A list named as one of the files its close writes beside it, one switched on ("lst", "dxf") or off ("tx0",
// "abs" without BVBS), or as a copy it deletes in the temporary folder, was deleted by the close.
TEST_F(OpeningSteelLists, KeepsAListNamedAsAFileItsCloseWritesOrDeletes) {
    for (const char* name : {"own.lst", "own.dxf", "own.tx0", "own.tx1", "own.abs", "temp/kolt.tx0", "temp/kolt.tx1"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        const QString path = list(name, goodList);
        const QByteArray before = fileBytes(path);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(plugin->closeFile(path));
        EXPECT_TRUE(fileBytes(path) == before) << "the list is left as it was";
        QFile::remove(path);
    }
}

// A named pipe under the name of a file that a close writes ("lst", "abs"), replaces ("dxf") or deletes as switched
// off ("tx0", and the copy in the temporary folder) was removed, after a message that it could not be replaced or
// without a word.
TEST_F(OpeningSteelLists, KeepsAPipeStandingUnderTheNameOfAFileBesideTheList) {
    const auto isPipe = [](const QString& path) {
        struct stat status {};
        return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    };
    const QString temporary = folder.filePath("temp/kolt.tx0");
    ASSERT_EQ(mkfifo(QFile::encodeName(temporary).constData(), 0600), 0);
    const QString text = goodList + "ECHO BVBS JA\nP 3 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n";
    for (const char* extension : {"lst", "abs", "dxf", "tx0"}) {
        SCOPED_TRACE(extension);
        dialogs.messages.clear();
        const QString path = list(QString("piped_%1.klt").arg(extension), text);
        const QString beside = folder.filePath(QString("piped_%1.%2").arg(extension, extension));
        ASSERT_EQ(mkfifo(QFile::encodeName(beside).constData(), 0600), 0);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(plugin->closeFile(path));
        EXPECT_TRUE(isPipe(beside));
        const bool written = QString(extension) != "tx0";
        EXPECT_EQ(dialogs.messages.filter(beside).size(), written ? 1 : 0) << dialogs.messages.join('|').toStdString();
    }
    EXPECT_TRUE(isPipe(temporary));
}

// The temporary folder is shared: another user may put a link or a file of theirs under the names of the list
// copies beforehand. A close wrote through their link over a file of this user's, or into their file, and one
// with the copies switched off deleted their entries. Their entries now stay as they are, and each copy goes to a
// new file beside its name, which the user is told.
TEST_F(OpeningSteelLists, LeavesAnotherUsersEntryUnderATemporaryCopysNameAndWritesBesideIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to make entries of another user";
    const passwd* other = ::getpwnam("u4001");
    const uid_t otherUser = other != nullptr ? other->pw_uid : 65534;
    const QDir temp(folder.filePath("temp"));
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
    const QString path = list("t.klt", goodList + "M M1 2 Q188A 2.30 6.00\n");
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString victim = write("mine.txt", "mine\n");
    const struct {
        const char* what;
        bool (*plant)(const QString& at, const QString& victim);
    } planted[] = {
        {"a link", [](const QString& at, const QString& to) { return QFile::link(to, at); }},
        {"a link to the list",
         [](const QString& at, const QString&) { return QFile::link(QFileInfo(at).dir().filePath("../t.klt"), at); }},
        {"a file",
         [](const QString& at, const QString&) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write("theirs\n") == 7;
         }},
    };
    for (const char* saved : {"1", "0"}) {
        setLanguageFileKey("Optionen/Options", "StahllisteSpeichern/SteelListSave", saved);
        setLanguageFileKey("Optionen/Options", "MattenlisteSpeichern/MeshListSave", saved);
        for (const auto& each : planted) {
            SCOPED_TRACE(std::string(each.what) + ", copies " + saved);
            const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
            for (const QString& name : temp.entryList(everything))
                ASSERT_TRUE(QFile::remove(temp.filePath(name)));
            const QByteArray list = fileBytes(path);
            for (const char* name : {"kolt.tx0", "kolt.tx1"}) {
                ASSERT_TRUE(each.plant(temp.filePath(name), victim));
                ASSERT_EQ(::lchown(QFile::encodeName(temp.filePath(name)).constData(), otherUser, otherUser), 0);
            }
            dialogs.messages.clear();
            ASSERT_TRUE(plugin->openFile(path));
            ASSERT_TRUE(plugin->closeFile(path));
            EXPECT_EQ(fileBytes(victim), "mine\n");
            EXPECT_EQ(fileBytes(path), list);
            for (const char* name : {"kolt.tx0", "kolt.tx1"}) {
                SCOPED_TRACE(name);
                const QString entry = temp.filePath(name);
                struct stat status {};
                ASSERT_EQ(::lstat(QFile::encodeName(entry).constData(), &status), 0) << "their entry is gone";
                EXPECT_EQ(status.st_uid, otherUser);
                if (!S_ISLNK(status.st_mode)) {
                    EXPECT_EQ(fileBytes(entry), "theirs\n");
                }
                const QString extension = QFileInfo(entry).suffix();
                const QStringList beside = temp.entryList({"kolt-??????." + extension}, QDir::Files);
                if (QString(saved) == "0") {
                    EXPECT_EQ(beside, QStringList());
                    continue;
                }
                ASSERT_EQ(beside.size(), 1) << temp.entryList(QDir::AllEntries).join(' ').toStdString();
                const QString written = temp.filePath(beside.front());
                EXPECT_TRUE(fileBytes(written).startsWith("\xEF\xBB\xBF")) << fileBytes(written).toStdString();
                EXPECT_EQ(QFileInfo(written).ownerId(), ::geteuid());
                EXPECT_EQ(dialogs.messages.filter(entry),
                          QStringList("Problems with the file: " + entry + ", Error: it is another user's; the list "
                                      "is written to " + written));
            }
        }
    }
}

TEST_F(OpeningSteelLists, ReloadsAReportFromItsSteelListUnderTheReportsName) {
    const QString path = list("r.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    const QString report = folder.filePath("r.rpq");
    QFile::remove(report);
    EXPECT_TRUE(plugin->reloadFile(report));
    EXPECT_TRUE(QFileInfo(report).isFile());
    EXPECT_NE(CKoltDoc::getDocument(report, false), nullptr);
    EXPECT_FALSE(plugin->reloadFile(folder.filePath("never.rpq")));
}

TEST_F(OpeningSteelLists, ReloadsAReportFromTheListItWasMadeFromWhateverItsFolderAndCase) {
    // The list the report was made from is reopened: a folder whose name holds ".rpq" keeps its name, and a list
    // named ".KLT" is found under its own name, not under the ".klt" that the report's name would give.
    const struct {
        const char* folder;
        const char* list;
        const char* report;
    } cases[] = {
        {"plans.rpq.d", "r.klt", "r.rpq"},
        {"x.rpq", "r.klt", "r.rpq"},
        {"upper", "Plan.KLT", "Plan.rpq"},
    };
    for (const auto& [sub, name, reportName] : cases) {
        SCOPED_TRACE(testing::Message() << sub << "/" << name);
        ASSERT_TRUE(QDir(folder.path()).mkpath(sub));
        const QString path = list(QString(sub) + "/" + name, goodList);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
        const QString report = folder.filePath(QString(sub) + "/" + reportName);
        ASSERT_TRUE(QFile::remove(report));
        EXPECT_TRUE(plugin->reloadFile(report)) << dialogs.messages.join("|").toStdString();
        EXPECT_TRUE(QFileInfo(report).isFile());
        EXPECT_NE(CKoltDoc::getDocument(report, false), nullptr);
        EXPECT_TRUE(plugin->closeFile(report));
    }
}

// A list renamed or removed while its report is open: the reload said "File not found" but had closed the list
// already, so that every later command of the report did nothing without a word, also once the list was back.
TEST_F(OpeningSteelLists, KeepsAListThatIsGoneWhenItsReportReloadsUntilItIsBack) {
    const QString path = list("gone.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    const QString report = folder.filePath("gone.rpq");
    const QByteArray before = fileBytes(report);
    const QString moved = folder.filePath("moved.klt");
    const struct {
        const char* way;
        std::function<bool()> take;
        std::function<bool()> bringBack;
    } ways[] = {
        {"renamed", [&] { return QFile::rename(path, moved); }, [&] { return QFile::rename(moved, path); }},
        {"removed", [&] { return QFile::remove(path); }, [&] { return !list("gone.klt", goodList).isEmpty(); }},
        {"a folder in its place",
         [&] { return QFile::remove(path) && QDir(folder.path()).mkdir("gone.klt"); },
         [&] { return QDir(folder.path()).rmdir("gone.klt") && !list("gone.klt", goodList).isEmpty(); }},
    };
    for (const auto& [way, take, bringBack] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(take());
        dialogs.messages.clear();
        EXPECT_FALSE(plugin->reloadFile(report));
        EXPECT_EQ(dialogs.messages.filter(path).size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(fileBytes(report), before) << "the report stays as it was";
        EXPECT_NE(CKoltDoc::getDocument(report, false), nullptr) << "the list stays open";
        ASSERT_TRUE(bringBack());
        dialogs.messages.clear();
        EXPECT_TRUE(plugin->reloadFile(report)) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
    EXPECT_TRUE(plugin->closeFile(report));
}

// Names that differ only in case share a document, but here they may be two lists in one folder: the second to be
// opened was answered with the first one's pages. A link to the list open, under such a name, is that list.
TEST_F(OpeningSteelLists, RefusesAnotherListWhoseNameDiffersOnlyInCaseButOpensALinkToTheSameList) {
    const QString open = list("Plan.klt", goodList);
    ASSERT_TRUE(plugin->openFile(open)) << dialogs.messages.join('|').toStdString();
    const QString report = folder.filePath("Plan.rpq");
    const QByteArray before = fileBytes(report);
    const QString other = list("plan.klt", goodList + "P 3 8 20 1.5\n");
    dialogs.messages.clear();
    EXPECT_FALSE(plugin->openFile(other));
    EXPECT_EQ(dialogs.messages.filter(open).size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(fileBytes(report), before) << "the report of the list open stays";
    ASSERT_TRUE(QFile::remove(other));
    ASSERT_TRUE(QFile::link(open, other));
    dialogs.messages.clear();
    EXPECT_TRUE(plugin->openFile(other)) << "a link to the list open is that list";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    CKoltDoc* document = CKoltDoc::getDocument(report, false);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->m_strListFile, open);
    EXPECT_TRUE(plugin->closeFile(open));
}

// The report of another list whose name differs only in case from the list open is not the open list's: a reload,
// a command or a close of it leaves the open list as it is, and says whose report the name would reach.
TEST_F(OpeningSteelLists, LeavesTheOpenListAloneForTheReportOfAListWhoseNameDiffersOnlyInCase) {
    const QString other = list("plan.klt", goodList + "P 3 8 20 1.5\n");
    ASSERT_TRUE(plugin->openFile(other));
    ASSERT_TRUE(plugin->closeFile(other));
    const QString otherReport = folder.filePath("plan.rpq");
    ASSERT_TRUE(QFileInfo::exists(otherReport));
    const QString open = list("Plan.klt", goodList);
    ASSERT_TRUE(plugin->openFile(open)) << dialogs.messages.join('|').toStdString();
    const CKoltDoc* document = CKoltDoc::getDocument(open, false);
    ASSERT_NE(document, nullptr);
    dialogs.messages.clear();
    EXPECT_FALSE(plugin->reloadFile(otherReport));
    EXPECT_EQ(dialogs.messages.filter(open).size(), 1) << dialogs.messages.join('|').toStdString();
    QString named = otherReport;
    EXPECT_FALSE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, named)) << "no document of that report";
    EXPECT_FALSE(plugin->closeFile(otherReport));
    EXPECT_EQ(CKoltDoc::getDocument(open, false), document) << "the list open stays open";

    // The open list's own report, and one that differs only in case from it without a list of its name, are its.
    EXPECT_TRUE(plugin->reloadFile(folder.filePath("Plan.rpq")));
    ASSERT_TRUE(QFile::remove(other));
    ASSERT_TRUE(plugin->reloadFile(otherReport)) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(plugin->closeFile(otherReport));
    EXPECT_EQ(CKoltDoc::getDocument(open, false), nullptr);
}

TEST_F(OpeningSteelLists, RefusesBadInputWithItsMessageAndLeavesTheFilesBesideIt) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"KOPF no program line\n", "no KOLT-file"},
        {"PROG OTHER\nKLT-FILE-FORMAT 33.1-1\n", "no KOLT-file|no KOLT-file"},
        {"PROG KOLT\nKLT-FILE-FORMAT 33.1-2\nP 1 4 12 6.25\n", "wrong version in input file: 33.1-2"},
        {"PROG KOLT\nP 1 4 12 6.25\n", "No version in the input file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.messages.clear();
        const QString path = list("bad.klt", QString::fromUtf8(c.text));
        writeFile(folder.filePath("bad.lst"), "kept");
        const QStringList before = files();
        EXPECT_FALSE(plugin->openFile(path));
        EXPECT_EQ(dialogs.messages.join("|").toStdString(), c.message);
        EXPECT_EQ(CKoltDoc::getDocument(path, false), nullptr) << "a failed open keeps no document";
        EXPECT_FALSE(plugin->closeFile(path));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(fileBytes(folder.filePath("bad.lst")), "kept");
        dialogs.messages.clear();
        EXPECT_FALSE(plugin->openFile(path)) << "a second open reads the list again";
        EXPECT_FALSE(dialogs.messages.isEmpty());
    }
}

// Lists from damaged files: counts and sizes that no bending shop makes, numbers that are none. Each is refused
// at its line, before the cutting sketch, the BVBS records or the report are made from it, and leaves the
// folder as it was; a second open reads it again.
TEST_F(OpeningSteelLists, RefusesADamagedListAtTheLineOfItsUnusableValue) {
    const struct {
        const char* lines;
        const char* line;
        const char* value;
    } cases[] = {
        {"ECHO MSK JA\nM M1 2147483647 Q188A 2.30 6.00\n", "4: M M1 2147483647", "count 2147483647"},
        {"ECHO MSK JA\nM M1 100000000 Q188A 2.30 6.00\n", "4: M M1 100000000", "count 100000000"},
        {"ECHO MSK JA\nM M1 99999999999999 Q188A 2.30 6.00\n", "4: M M1 ", "count 2147483647"},
        {"ECHO BVBS JA\nM M3 1 R188A 3.4e38 3.00\n", "4: M M3 1 R188A 3.4e38", "number 3.4e+38"},
        {"ECHO BVBS JA\nECHO BGFM JA\nP 1 2 12 1e30\nBGFM A3 - - 0.5 2.0 0.5\n", "5: P 1 2 12 1e30", "number 1e+30"},
        {"ECHO BVBS JA\nP 1 2 12 nan\nBGFM A3 - - 0.5 2.0 0.5\n", "4: P 1 2 12 nan", "number nan"},
        {"ECHO BVBS JA\nP 1 2 12 3.0\nBGFM A3 - - 3e38 2.0 0.5\n", "5: BGFM A3 - - 3e38", "number 3e+38"},
        {"P 1 2 12 3.0\nBGFM X1 - -\nBGKO 0 0 0\nBGKO inf 0 0\n", "6: BGKO inf", "number inf"},
        {"ECHO BVBS JA\nP 1 2 12 3.0\nBGFM X1 - -\nBGKO 0 0 1e-30\nBGKO 1 0 0\n", "7: BGKO 1 0 0", "radius 2.5e+29"},
        {"A S1 1000001 DS25 0.0125\n", "3: A S1", "count 1000001"},
        // A count that is another number than its first digits read as those digits: "nan" as none, "1e308" as one.
        {"P 1 2 12 3.0\nA S1 nan DS25 0.0125\n", "4: A S1 nan DS25 0.0125", "count nan"},
        {"M M1 1e308 Q188A 2.30 6.00\n", "3: M M1 1e308 Q188A", "count 1e308"},
        {"P 8 inf 12 2\n", "3: P 8 inf 12 2", "count inf"},
        {"ECHO BVBS JA\nP 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 0\nVAXL 2e3 1.0\n", "7: VAXL 2e3 1.0", "count 2e3"},
        // A count with a part of a piece, or below one piece, read as its first digits: "2.5" as two, "1e-3" as one.
        {"P 1 2.5 12 3.0\n", "3: P 1 2.5 12 3.0", "count 2.5"},
        {"M M1 1e-3 Q188A 2.30 6.00\n", "3: M M1 1e-3 Q188A", "count 1e-3"},
        // Digits that go on past their number, as a decimal comma or a thousands separator writes them, read as the
        // number before it: "1,000" as one, "2,5" as two.
        {"P 1 1,000 12 3.0\n", "3: P 1 1,000 12 3.0", "count 1,000"},
        {"A S1 2,5 DS25 0.0125\n", "3: A S1 2,5 DS25", "count 2,5"},
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2 2 25 25\nLIQU 2,00 6 7 1 1 60 60\n", "5: LIQU 2,00",
         "number 2,00"},
        {"MEMB 2/3 Wand\nP 1 2 12 3.0\n", "3: MEMB 2/3 Wand", "member multiplier 2/3"},
        // A decimal comma or a unit behind a length, width, diameter, weight, leg, coordinate or quantity: "6,25" m
        // was cut, drawn and sent to the machine as 6 m.
        {"P 1 2 12 6,25\n", "3: P 1 2 12 6,25", "number 6,25"},
        {"P 1 2 12 6.25m\n", "3: P 1 2 12 6.25m", "number 6.25m"},
        {"P 1 2 12,5 6.25\n", "3: P 1 2 12,5", "number 12,5"},
        {"M M1 2 Q188A 2,30 6.00\n", "3: M M1 2 Q188A 2,30", "number 2,30"},
        {"M M5 2 Q9X 1.20 2.40 '' 3,02\n", "3: M M5 2 Q9X 1.20 2.40 '' 3,02", "number 3,02"},
        {"A S1 2 DS25 0,0125\n", "3: A S1 2 DS25 0,0125", "number 0,0125"},
        {"EBT E1 2,5 Stk Anker Stahl\n", "3: EBT E1 2,5", "number 2,5"},
        {"P 8 2 12 2\nBGFM A3 - - 0.5 1,0 0.5\n", "4: BGFM A3 - - 0.5 1,0", "number 1,0"},
        {"P 8 2 12 2\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 1,5 0 0\n", "6: BGKO 1,5", "number 1,5"},
        {"ECHO BVBS JA\nP 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 2\nVAXL 2 1.0 1,2\n", "7: VAXL 2 1.0 1,2",
         "number 1,2"},
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8,5 8 2 2 25 25\n", "4: LILR 0 12 150 8,5", "number 8,5"},
        {"HANG 90deg\nP 5 2 12 2\n", "3: HANG 90deg", "number 90deg"},
        // Nor may a field go on past its number after a blank or tab ("'6 25'" was 6 m), nor be hexadecimal ("0x10"
        // was a 16 m bar); counts neither ("'2 5'" was two pieces).
        {"P 1 2 12 '6 25'\n", "3: P 1 2 12 '6 25'", "number 6 25"},
        // A message names a text with its tab as a blank, as the printed list shows it.
        {"P 1 2 12\t6.25\n", "3: P 1 2 12 6.25", "number 12 6.25"},
        {"M M5 2 Q9X 1.20 2.40 '' \"3.02 kg\"\n", "3: M M5 2 Q9X", "number 3.02 kg"},
        {"P 8 2 12 2\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 0x10 0 0\n", "6: BGKO 0x10", "number 0x10"},
        {"EBT E1 0X1p3 Stk Anker Stahl\n", "3: EBT E1 0X1p3", "number 0X1p3"},
        {"P 1 '2 5' 12 3.0\n", "3: P 1 '2 5' 12", "count 2 5"},
        // A mesh's edge kind "1.5" cut the mesh as kind 1; a varying value "1e1" varied the first value, not the tenth.
        {"M M1 2 Q188A 2.30 6.00 '' '' 1.5\n", "3: M M1 2 Q188A 2.30 6.00 '' '' 1.5", "number 1.5"},
        {"ECHO BVBS JA\nP 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 1e1\nVAXL 2 1.0\n", "6: VAX 1e1", "number 1e1"},
        {"PDAT proj 1,000\nP 1 2 12 3.0\n", "3: PDAT proj 1,000", "plan copies 1,000"},
        // A language slot "1.5" switched the output to the language of slot 1.
        {"SEIT SPRA 1.5\nP 1 2 12 3.0\n", "3: SEIT SPRA 1.5", "number 1.5"},
        // A list mesh's spacing, edge bars and overhangs written so were printed as their first digits.
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 1.5e2 8 8 2 2 25 25\n", "4: LILR 0 12 1.5e2", "number 1.5e2"},
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2.5 2 25 25\n", "4: LILR 0 12 150 8 8 2.5", "number 2.5"},
        // One in the transverse line is named at that line, not at the longitudinal one before it.
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2 2 25 25\nLIQU 200 6 7 1 1 nan 60\n",
         "5: LIQU 200 6 7 1 1 nan", "number nan"},
        {"M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2 2 25 25\nLIQU 200 6 7 1 1 60 2000000000\n", "5: LIQU",
         "number 2e+06"},
        {"PDAT proj -3\nP 1 2 12 3.0\n", "3: PDAT proj -3", "plan copies -3"},
        {"PDAT proj 2147483647\nP 1 2 12 3.0\n", "3: PDAT proj 2147483647", "plan copies 2147483647"},
        {"PDAT proj two\nP 1 2 12 3.0\n", "3: PDAT proj two", "plan copies two"},
        {"PDAT proj 1e3\nP 1 2 12 3.0\n", "3: PDAT proj 1e3", "plan copies 1e3"},
        // A hook angle of none would leave every hooked bar of the list without a shape.
        {"HANG 1e999\nP 5 2 12 2\nBGFM 11 ULUL - 0.5 1.0\n", "3: HANG 1e999", "number inf"},
        {"ECHO BVBS JA\nHANG -inf\n", "4: HANG -inf", "number -inf"},
        // A bar or mesh below zero in length or width would take its weight off the totals.
        {"P 9 1 12 -3\n", "3: P 9 1 12 -3", "length -3"},
        {"ECHO BVBS JA\nP 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 0\nVAXL 2 -1.0\nVAXL 3 2.0\n", "7: VAXL 2 -1.0",
         "length -1"},
        {"M M1 2 Q188A 2.30 -6.00\n", "3: M M1 2 Q188A 2.30 -6.00", "length -6"},
        {"M M1 2 Q188A -0.5 6.00\n", "3: M M1 2 Q188A -0.5", "length -0.5"},
        {"ECHO BVBS JA\nP 8 2 -12 2\nBGFM A3 - - 0.5 1.0 0.5\n", "4: P 8 2 -12 2", "number -12"},
        {"M M5 2 Q%1X 1.20 2.40 '' -3.0\n", "3: M M5 2 Q%1X 1.20 2.40 '' -3.0", "weight -3"},
        {"P 1 2 12 3.0\nA S1 2 DS25 -0.0125\nA S2 4 DS25 0.0125\n", "4: A S1 2 DS25 -0.0125", "weight -0.0125"},
        // A member more often than a position has pieces would leave each of its positions none per member.
        {"MEMB 2147483648 Wand\nP 1 2 12 3.0\n", "3: MEMB 2147483648 Wand", "member multiplier 2147483648"},
        {"MEMB 2.5 Wand\nP 1 2 12 3.0\n", "3: MEMB 2.5 Wand", "member multiplier 2.5"},
        {"MEMB 2 Wand\nSEG Wand 100001\nP 1 2 12 3.0\n", "4: SEG Wand 100001", "member multiplier 100001"},
        {"MEMB nan Wand\nP 1 2 12 3.0\n", "3: MEMB nan Wand", "member multiplier nan"},
        {"MEMB 2 Wand\nSEG Wand 1e308\nP 1 2 12 3.0\n", "4: SEG Wand 1e308", "member multiplier 1e308"},
        // A bar bent fewer than no times would be sent to the machine so; only a subtracted list gives such counts.
        {"ECHO BVBS JA\nP 8 -2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n", "4: P 8 -2 12 2", "count -2"},
        {"P 8 3 12 2\nP 8 -1 12 2\n", "4: P 8 -1 12 2", "count -1"},
        // A mesh too, which a list written for the bending machine left out of its lists without a word.
        {"ECHO BVBS JA\nM M1 -2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n", "4: M M1 -2 Q188A", "count -2"},
        {"ECHO BVBS JA\nP 8 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\nVAX 0\nVAXL -2 1.0\nVAXL 3 2.0\n", "7: VAXL -2 1.0",
         "count -2"},
        // A shape's leg below zero was drawn, printed and sent to the machine as long as its size, bent the other way.
        {"P 8 2 12 2\nBGFM A3 - - -0.5 1.0 0.5\n", "4: BGFM A3 - - -0.5 1.0 0.5", "length -0.5"},
        {"P 8 2 12 2\nBGFM A4 - - 0.4 0.6 -0.5 0.6 0.4\n", "4: BGFM A4", "length -0.5"},
        {"P 8 2 12 2\nBGFM D2 - - 0.5 -0.5 1.0\n", "4: BGFM D2", "length -0.5"},
        {"P 8 2 12 2\nBGFM 12 - - 1.0 0.8 -0.2\n", "4: BGFM 12", "length -0.2"},  // its radius
        // So was a leg of the bend on a radius between two legs; its angle may turn either way.
        {"P 8 2 12 2\nBGFM E2 - - 0.5 30 -0.5 0.8\n", "4: BGFM E2 - - 0.5 30 -0.5 0.8", "length -0.5"},
        {"P 8 2 12 2\nBGFM E2 - - 0.5 -30 0.7 -0.8\n", "4: BGFM E2", "length -0.8"},
        // And the round stirrup's: one of a diameter below zero went as a ring of its size, one that overlaps itself
        // by less than nothing as one that closes.
        {"P 8 2 12 2\nBGFM E3 - - -0.5 -2\n", "4: BGFM E3 - - -0.5 -2", "length -0.5"},
        {"P 8 2 12 2\nBGFM E3 - - 0.5 -0.2\n", "4: BGFM E3", "length -0.2"},
        // Spacers or mount parts of fewer than none would take their pieces and weight off the totals.
        {"P 1 2 12 3.0\nA S1 -8 DS25 0.0125\n", "4: A S1 -8 DS25 0.0125", "count -8"},
        {"A S1 5 DS25 0.0125\nA S1 -2 DS25 0.0125\n", "4: A S1 -2", "count -2"},
        {"P 1 2 12 3.0\nEBT E1 -8 Stk Anker Stahl\n", "4: EBT E1 -8 Stk", "quantity -8"},
        {"EBT E1 8 Stk Anker Stahl\nEBT E1 -0.5 Stk Anker Stahl\n", "4: EBT E1 -0.5", "quantity -0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        dialogs.messages.clear();
        const QString path = list("damaged.klt", QString("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") + c.lines);
        const QStringList before = files();
        for (int open = 1; open <= 2; ++open) {
            EXPECT_FALSE(plugin->openFile(path));
            EXPECT_EQ(CKoltDoc::getDocument(path, false), nullptr);
            EXPECT_EQ(files(), before);
        }
        ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join('|').toStdString();
        const QString& message = dialogs.messages.first();
        EXPECT_TRUE(message.contains(QString("Unusable value (%1) in line %2 of the steel list: ").arg(c.value).arg(QString(c.line).section(':', 0, 0))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString(c.line).section(": ", 1))) << message.toStdString();
    }
}

// A shape its values cannot bend is reported when the list opens; the drawing that closing it writes draws the
// bending list again but tells the user nothing new.
TEST_F(OpeningSteelLists, AShapeThatCannotBeBentIsReportedOnceFromOpenToClose) {
    const QString path = list("unbendable.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BGFM JA\n"
                              "P 3 4 12 3\nBGFM 15 - - 0.3 1.2 0.4\nP 4 4 12 3\nBGFM A3 - - 0.5 2 0.5\n");
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(plugin->closeFile(path));
    EXPECT_TRUE(files().contains(QStringLiteral("unbendable.dxf")));
    EXPECT_EQ(dialogs.messages, QStringList{"Position 3: the values of its shape 15 give no shape that can be bent; it "
                                            "is listed without its picture and BVBS record."});
}

// A count a list may hold but no cutting sketch can place in moments opens the list without its cutting. A type
// that a mesh line makes is named as the line gives it, a "%1" in it too.
TEST_F(OpeningSteelLists, OpensAListOfMoreMeshesThanCanBeCutAndSaysSo) {
    const QString path = list("many.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\nM M3 99999 Q257A 1.20 2.40\n"
                              "M M4 2 Q188A 2.30 6.00\nM M5 2500 Q%1X 1.20 2.40 '' 3.0\n");
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(dialogs.messages,
              QStringList({"Mesh type Q%1X has more than 2000 pieces and is left out of the cutting.",
                           "Mesh type Q257A has more than 2000 pieces and is left out of the cutting."}));
}

// Equal lines add their counts; a sum that no count can hold names the position instead of wrapping round.
TEST_F(OpeningSteelLists, RefusesEqualLinesWhoseCountsAddUpBeyondAnyList) {
    const QString path = list("merged.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 7 60000 12 6.25\n"
                              "P 8 2 12 6.25\nP 7 60000 12 6.25\n");
    EXPECT_FALSE(plugin->openFile(path));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("count 120000 of position 7, merged")) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains("in line 5 of the steel list: P 7 60000")) << dialogs.messages[0].toStdString();
    EXPECT_EQ(files(), QStringList{"merged.klt"});

    dialogs.messages.clear();
    const QString kept = list("kept.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 7 50000 12 6.25\nP 7 50000 12 6.25\n");
    ASSERT_TRUE(plugin->openFile(kept)) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(CKoltDoc::getDocument(kept, false)->m_BarPositions.at(0).count, 100000);
}

// A mount part's lines of other segments add up in a list of the whole drawing, where a sum past any list is refused
// at its line; a segment's list keeps them apart, wherever it names its segment.
TEST_F(OpeningSteelLists, RefusesMountPartLinesThatAddUpBeyondAnyListOnlyInAWholeDrawingsList) {
    const QString head = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 6.25\n");
    const QString lines = QStringLiteral("EBT E1 60000 Stk Anker Stahl s1\nEBT E1 60000 Stk Anker Stahl s2\n");
    EXPECT_FALSE(plugin->openFile(list("whole.klt", head + lines)));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("in line 5 of the steel list: EBT E1 60000")) << dialogs.messages[0].toStdString();
    for (const QString& segment : {QStringLiteral("SEG s1\n") + lines, lines + QStringLiteral("SEG s1\n")}) {
        dialogs.messages.clear();
        const QString path = list("segment.klt", head + segment);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        QStringList parts;
        for (const EINBAUTEIL& part : CKoltDoc::getDocument(path, false)->m_MountParts)
            parts << QStringLiteral("%1 %2 %3 %4").arg(part.position, part.appendix).arg(part.quantity).arg(part.selected);
        EXPECT_EQ(parts, QStringList({"E1 s1 60000 1", "E1 s2 60000 0"}));
        ASSERT_TRUE(plugin->closeFile(path));
    }
}

// A position mark holding "%1" is quoted as it stands, not filled in with the message's other parts.
TEST_F(OpeningSteelLists, AnUnusableValueMessageQuotesAPositionHoldingAPercentSignWhole) {
    const QString head = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n");
    EXPECT_FALSE(plugin->openFile(list("merged.klt", head + "P 7%1 60000 12 6.25\nP 7%1 60000 12 6.25\n")));
    EXPECT_EQ(dialogs.messages, QStringList{"Unusable value (count 120000 of position 7%1, merged) in line 4 of the "
                                            "steel list: P 7%1 60000 12 6.25"});
}

// Subtracting negative counts adds them: what is left of a position is bounded as a merged count is, and a
// difference list that passes the bound is refused at the line of its position, the open list kept whole.
TEST_F(OpeningSteelLists, RefusesADifferenceListWhoseSubtractedCountsAddUpBeyondAnyList) {
    const QString lineHead = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n");
    const struct {
        const char* kept;
        const char* subtracted;
        int times;
        const char* message;
    } cases[] = {
        // 1,000 lines of -100,000 bars printed 100,000,001 bars.
        {"P 1 1 12 5\n", "P 1 -100000 12 5\n", 1000,
         "(count 100001 of position 1, merged) in line 3 of the difference list: P 1 -100000 12 5"},
        {"P 1 99999 12 5\n", "P 1 1 12 5\nP 2 7 16 3\nP 1 -3 12 5\n", 1,
         "(count 100001 of position 1, merged) in line 5 of the difference list: P 1 -3 12 5"},
        // 21,475 mesh lines of -100,000 wrapped the count round, and the mesh left the list.
        {"M M1 10 Q188A 2.30 6.00\n", "M M1 -100000 Q188A 2.30 6.00\n", 21475,
         "(count 100010 of position M1, merged) in line 3 of the difference list: M M1 -100000"},
        {"A DS1 40 DS25 0.012\n", "A DS1 -99999 DS25 0.012\n", 2,
         "(count 100039 of position DS1, merged) in line 3 of the difference list: A DS1 -99999"},
        {"EBT E1 8 Stk Anker Stahl\n", "EBT E1 -99999 Stk Anker Stahl\n", 3,
         "(count 100007 of position E1, merged) in line 3 of the difference list: EBT E1 -99999"},
        {"P 1 5 12 5\nVERB A G Coupler C1\n", "P 1 -99999 12 5\nVERB A G Coupler C1\n", 1,
         "(count 100004 of position 1, merged) in line 3 of the difference list: P 1 -99999 12 5"},
        // Running metres: 1,000 such lines left 100,000,000,030 m of the bar.
        {"P 1 1 12 30.0 LFM\n", "P 1 -100000 12 1000 LFM\n", 1000,
         "(length 100000030.00 m of position 1, merged) in line 3 of the difference list: P 1 -100000 12 1000 LFM"},
        {"ECHO BGFM JA\nP 1 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8\n",
         "P 1 -99999 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL -99999 3.5 2.5\nVAXL 2 3.8 2.8\n", 1,
         "of position 1, merged) in line 3 of the difference list: P 1 -99999 12 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtracted);
        dialogs.messages.clear();
        list("Alt.klt", lineHead + QString(c.subtracted).repeated(c.times));
        const QString path = list("Neu.klt", lineHead + "DIFF Alt\n" + c.kept);
        EXPECT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(c.message)) << dialogs.messages[0].toStdString();
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_BarPositions.size() + document->m_MeshPositions.size() + document->m_Spacers.size() +
                      document->m_MountParts.size(),
                  1u)
            << "the open list is kept as it was";
        ASSERT_TRUE(plugin->closeFile(path));
    }
}

TEST_F(OpeningSteelLists, SaysOnceForAListThatThereIsNoTemporaryFolder) {
    const QByteArray kept[] = {qgetenv("TMPDIR"), qgetenv("XDG_RUNTIME_DIR"), qgetenv("HOME")};
    for (const char* variable : {"TEMP", "TMPDIR", "XDG_RUNTIME_DIR"})
        qunsetenv(variable);
    // No private folder can be made below a home that is a file's name.
    qputenv("HOME", "/dev/null/home");
    const QString path = list("t.klt", goodList);
    EXPECT_TRUE(plugin->openFile(path));
    EXPECT_TRUE(plugin->closeFile(path));
    qputenv("TMPDIR", kept[0]);
    qputenv("XDG_RUNTIME_DIR", kept[1]);
    qputenv("HOME", kept[2]);
    EXPECT_EQ(dialogs.messages, QStringList{"no temp-directory"});
}

// Without TEMP and TMPDIR the copies went to "quorvex" in whatever the runtime folder variable named: a relative
// one made it in the working folder, and one others may write let them put a link or a file under its names
// first. Only a runtime folder that is the user's own private one serves; otherwise the copies go to the user's
// private folder in the state folder.
TEST_F(OpeningSteelLists, TakesTheRuntimeFolderOnlyWhereItIsTheUsersPrivateOne) {
    const QByteArray kept[] = {qgetenv("TEMP"), qgetenv("TMPDIR"), qgetenv("XDG_RUNTIME_DIR")};
    const QString relative = QStringLiteral("kolt-relative-runtime");
    QDir().rmdir(relative + "/quorvex");
    QDir().rmdir(relative);
    const QString file = write("runtime-file", "no folder");
    const QString openToAll = folder.filePath("open-runtime");
    ASSERT_TRUE(QDir().mkdir(openToAll));
    ASSERT_EQ(::chmod(QFile::encodeName(openToAll).constData(), 01777), 0);
    const QString own = folder.filePath("own-runtime");
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    const QString path = list("t.klt", goodList);
    for (const QString& runtime : {relative, file, openToAll, own}) {
        SCOPED_TRACE(runtime.toStdString());
        qunsetenv("TEMP");
        qunsetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        dialogs.messages.clear();
        const bool opened = plugin->openFile(path);
        const bool closed = plugin->closeFile(path);
        const QString temporary = koltTempFolder();
        const QString privateFolder = QString::fromStdString(qvx::os::private_folder().string());
        qputenv("TEMP", kept[0]);
        qputenv("TMPDIR", kept[1]);
        qputenv("XDG_RUNTIME_DIR", kept[2]);
        EXPECT_TRUE(opened && closed);
        const bool serves = runtime == own;
        EXPECT_EQ(temporary, privateFolder);
        EXPECT_EQ(serves, temporary == own + "/quorvex");
        EXPECT_EQ(dialogs.messages, QStringList());
        EXPECT_EQ(QFileInfo(runtime + "/quorvex").isDir(), serves);
    }
}

// The message ended in "Error" without saying what failed.
TEST_F(OpeningSteelLists, NamesAReportThatCannotBeWrittenWithWhyAndKeepsNoDocument) {
    const QString report = folder.filePath("w.rpq");
    const struct {
        std::function<void()> standInTheWay;
        const char* reason;
    } cases[] = {
        {[&] { QDir(folder.path()).mkdir("w.rpq"); }, "Is a directory"},
        {[&] { mkfifo(QFile::encodeName(report).constData(), 0600); }, "no regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        dialogs.messages.clear();
        const QString path = list("w.klt", goodList);
        c.standInTheWay();
        EXPECT_FALSE(plugin->openFile(path));
        EXPECT_EQ(dialogs.messages, QStringList{"Problems with the file: " + report + ", Error: " + c.reason});
        EXPECT_EQ(CKoltDoc::getDocument(path, false), nullptr);
        EXPECT_EQ(files(), QStringList{"w.klt"});
        EXPECT_TRUE(QFileInfo::exists(report)) << "what stands under the name is kept";
        QDir(folder.path()).rmdir("w.rpq");
        QFile::remove(report);
    }
}

// A report that cannot be written whole, as on a full disk, fails the open, and the report of the open before
// stays as it was: the browser never shows a report cut off as though it were the list's. A short report, whose
// bytes all go out as it is closed, was said to fail by an "Input/output error".
TEST_F(OpeningSteelLists, AReportCutOffOnAFullDiskLeavesTheEarlierReportWhole) {
    const QString path = list("w.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(plugin->closeFile(path));
    const QString report = folder.filePath("w.rpq");
    const QByteArray earlier = fileBytes(report);
    ASSERT_FALSE(earlier.isEmpty());
    QString longer = goodList;
    for (int mark = 3; mark < 400; ++mark)
        longer += QString("P %1 4 12 6.25\n").arg(mark);
    const struct {
        QString list;
        qint64 room;
    } cases[] = {{longer, earlier.size() + 4096}, {goodList + "P 3 4 12 6.25\n", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        dialogs.messages.clear();
        list("w.klt", c.list);
        const QStringList before = files();
        {
            const qvx::q::testkit::FileSizeLimit full(c.room);
            EXPECT_FALSE(plugin->openFile(path));
        }
        // A file held to its size fails its writes as a full disk does, but in words of its own.
        EXPECT_EQ(dialogs.messages, QStringList{"Problems with the file: " + report + ", Error: File too large"});
        EXPECT_EQ(CKoltDoc::getDocument(path, false), nullptr);
        EXPECT_EQ(fileBytes(report), earlier);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(OpeningSteelLists, RefusesAListWithoutCatalogueAndAMissingFile) {
    const QString path = list("c.klt", goodList);
    QVX_KoltGlobals::instance()->supportFolders.clear();
    QVX_KoltGlobals::instance()->normIniName = QStringLiteral("NOWHERE.INI");
    EXPECT_FALSE(plugin->openFile(path));
    EXPECT_EQ(dialogs.messages, QStringList{"keine Norm-ini gefunden"});
    EXPECT_EQ(files(), QStringList{"c.klt"});
    EXPECT_FALSE(plugin->openFile(folder.filePath("missing.klt")));
    EXPECT_EQ(files(), QStringList{"c.klt"});
}

// Such an open failed without a word, so a one-file run of the command line did nothing at all.
TEST_F(OpeningSteelLists, AFileThatIsNoneToReadIsNamedInAMessage) {
    QDir(folder.path()).mkdir("folder.klt");
    // A named pipe would hold the open until some other program wrote into it.
    for (const char* pipe : {"pipe.klt", "pipe.sum"})
        ASSERT_EQ(mkfifo(folder.filePath(pipe).toLocal8Bit().constData(), 0600), 0);
    const char* notFound = "File not found: ";
    const char* isFolder = "\nThe name is a folder, not a file to be read.";
    const char* isPipe = "\nThe name is no regular file (a pipe or a device): it is not read.";
    const struct {
        const char* name;
        const char* lead;  ///< the message's words before the path
        const char* tail;  ///< and after it
    } cases[] = {{"missing.klt", notFound, ""},
                 {"folder.klt", "", isFolder},
                 {"gone.sum", notFound, ""},
                 {"pipe.klt", "", isPipe},
                 {"pipe.sum", "", isPipe}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        EXPECT_FALSE(plugin->openFile(folder.filePath(c.name)));
        EXPECT_EQ(dialogs.messages, QStringList{c.lead + folder.filePath(c.name) + c.tail});
    }
    dialogs.messages.clear();
    EXPECT_FALSE(processCommandLine(folder.filePath("+missing.klt"), "+missing.klt"));
    EXPECT_EQ(dialogs.messages, QStringList{"File not found: " + folder.filePath("missing.klt")});
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(OpeningSteelLists, ReadsAnUnknownNormWithThePreviousOne) {
    const QString path = list("n.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S XYZ\nP 1 4 12 6.25\n");
    EXPECT_TRUE(plugin->openFile(path));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.value(0).startsWith("Unknown norm"));
}

TEST_F(OpeningSteelLists, TheDifferenceCommandSubtractsAListAndRebuildsTheReport) {
    const QString path = list("new.klt", goodList);
    ASSERT_TRUE(plugin->openFile(path));
    QFile::remove(folder.filePath("new.rpq"));
    dialogs.chosenFiles = QStringList{list("old.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n")};
    QString current = path;
    EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::differenceFileCommand, current));
    const CKoltDoc* document = CKoltDoc::getDocument(path, false);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_BarPositions.size(), 1u);
    EXPECT_EQ(document->m_BarPositions[0].mark, "2");
    EXPECT_TRUE(document->m_HeadLines.last().endsWith(":/old.klt"));
    EXPECT_TRUE(QFileInfo(folder.filePath("new.rpq")).isFile()) << "the report is written again";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

}  // namespace

// A list opened from a folder reached through a link had its close write the list text and the DXF drawing into the
// folder the link was put to since, over another list's files, and left its own folder without them.
TEST_F(OpeningSteelLists, ClosesWithTheListFilesInTheFolderItWasOpenedFromOnceItsLinkLeadsElsewhere) {
    const std::filesystem::path root = folder.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(root));
    list("first/c.klt", goodList);
    list("second/c.klt", goodList);
    for (const char* other : {"second/c.lst", "second/c.dxf"})
        writeFile(folder.filePath(other), "another list's");
    ASSERT_TRUE(qvx::testing::point_link(root, "linked", "first"));
    const QString path = folder.filePath("linked/c.klt");
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
    ASSERT_TRUE(qvx::testing::point_link(root, "linked", "second"));
    EXPECT_TRUE(plugin->closeFile(path));
    EXPECT_TRUE(fileBytes(folder.filePath("first/c.lst")).contains("Project")) << "the list text beside the list read";
    EXPECT_TRUE(fileBytes(folder.filePath("first/c.dxf")).endsWith("0\nEOF\n"));
    for (const char* other : {"second/c.lst", "second/c.dxf"})
        EXPECT_EQ(fileBytes(folder.filePath(other)), "another list's") << other;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

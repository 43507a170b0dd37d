#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <test_files.h>
#include <unistd.h>

#include "document/kolt_doc.h"
#include "plugin/kolt_module_plugin.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin/call_bracket.h"
#include "qvx/q/profile.h"
#include "plugin_fixture.h"
#include "qvx/q/run_data.h"
#include "recording_dialogs.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"
#include "file_bytes.h"
#include <pipe_swap.h>
#include <test_child.h>

namespace {

std::vector<std::string> keysOf(const QString& path, const char* section) {
    const QByteArray bytes = fileBytes(path);
    return qvx::q::Profile::parse(std::string_view(bytes.constData(), std::size_t(bytes.size()))).keys(section);
}

/// Sets the modification time of a file; false when it cannot be set.
bool setFileTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

/// A user's data folder without any settings, as the module finds it at its first start.
class FreshProfile : public ::testing::Test {
  protected:
    void SetUp() override {
        // A copy of the string tables, whose times the tests may change.
        const QString data = folder.filePath(QStringLiteral("installed"));
        QDir().mkpath(data + "/core/catalogue");
        for (int slot : {0, 1})
            QFile::copy(koltLibraryPath(slot), data + "/core/catalogue/" + QFileInfo(koltLibraryPath(slot)).fileName());
        installed = qvx::q::run_data_folder();
        qvx::q::set_run_data_folder(data.toStdString());
        setCurrentStringTable(nullptr);
        QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
        globals->localDataFolder = folder.path() + QLatin1Char('/');
        globals->programFolder = folder.path() + QStringLiteral("/program/");
        globals->language = QStringLiteral("deutsch");
        globals->projectFolders.clear();
        globals->supportFolders.clear();
    }

    void TearDown() override {
        qvx::q::set_run_data_folder(installed);
        setCurrentStringTable(nullptr);
    }

    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    /// Starts the module, which a settings file it reads stops, and expects the one message that says why: "The steel
    /// list cannot be processed" and the text `reason` makes of a string table, in the language of the session or of
    /// the module while no language was read yet.
    void expectStartStoppedWith(const std::function<QString(const KoltStringTable&)>& reason) {
        dialogs.messages.clear();
        EXPECT_FALSE(inKoltBracket([] {
            CKoltDoc document;
            document.ReadModuleSettings();
            return true;
        }));
        QStringList expected;
        for (const int slot : {0, 1}) {
            const auto table = KoltStringTable::load(koltLibraryPath(slot));
            expected << table->string(259) + ": " + reason(*table);
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(expected.contains(dialogs.messages[0])) << dialogs.messages[0].toStdString();
    }

    /// The module's settings as a start with `language` current reads them, its messages alone in `dialogs`.
    std::unique_ptr<CKoltDoc> start(const QString& language) {
        dialogs.messages.clear();
        setCurrentStringTable(nullptr);
        QVX_KoltGlobals::instance()->language = language;
        auto document = std::make_unique<CKoltDoc>();
        document->ReadModuleSettings();
        return document;
    }

    /// Removes every language file that a start made.
    void removeLanguageFiles() const {
        for (const QString& made : QDir(folder.path()).entryList({"kolt.*"}, QDir::Files))
            QFile::remove(folder.filePath(made));
    }

    /// Opens with the German library gone and checks that its file is made from the module's own.
    void expectTheModulesOwnInPlaceOfTheLibrary();

    std::filesystem::path installed;

    QTemporaryDir folder;
    RecordingDialogs dialogs;
};

TEST_F(FreshProfile, IsWrittenWholeOnceAndLeftAloneTheSecondTime) {
    CKoltDoc first;
    first.ReadModuleSettings();
    EXPECT_EQ(first.m_strLanguage, "deutsch");
    EXPECT_EQ(first.m_strLanguageFile, file("Kolt.000"));
    EXPECT_EQ(first.m_aSteelListTexts[0], "S T A H L L I S T E");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    for (const char* name : {"KOLT.INI", "Kolt.000", "Kolt.001"})
        EXPECT_TRUE(QFileInfo::exists(file(name))) << name;
    EXPECT_EQ(keysOf(file("KOLT.INI"), "Language"),
              (std::vector<std::string>{"aktuelleSprache/currentLanguage", "aktuelleSprachDatei/currentLanguageFile",
                                        "Language0", "Language1", "Language2", "Language3", "Language4", "Language5",
                                        "Language6", "Language7", "Language8", "Language9"}));
    EXPECT_TRUE(fileBytes(file("KOLT.INI")).contains("Language1=001,english"));
    EXPECT_TRUE(fileBytes(file("Kolt.001"))
                    .contains("[StahlListe/SteelList]\r\n000=>B A R   S C H E D U L E<\r\n001=>Pos.  |<\r\n"));

    const QByteArray english = fileBytes(file("Kolt.001"));
    EXPECT_TRUE(english.contains("SumDiaPlanLength=450\r\nSumDiaDiamLength=175\r\nSumDiaAfterDecPoint=1\r\n"));
    EXPECT_TRUE(english.contains("Dim_a=1  100    A\r\n"));
    EXPECT_TRUE(english.contains("Dim_h=6  100    H\r\n"));
    EXPECT_TRUE(english.contains("Position=1   90    Pos.|\r\n"));
    EXPECT_TRUE(english.contains("Faktor=0.3\r\nPosFakt=1.0\r\n"));

    QMap<QString, QByteArray> before;
    QMap<QString, QDateTime> times;
    for (const char* name : {"KOLT.INI", "Kolt.000", "Kolt.001"}) {
        before[name] = fileBytes(file(name));
        times[name] = QFileInfo(file(name)).lastModified();
    }
    CKoltDoc second;
    second.ReadModuleSettings();
    for (const char* name : {"KOLT.INI", "Kolt.000", "Kolt.001"}) {
        EXPECT_EQ(fileBytes(file(name)), before[name]) << name;
        EXPECT_EQ(QFileInfo(file(name)).lastModified(), times[name]) << name;
    }
}

TEST_F(FreshProfile, LanguageFilesGoBesideAModuleIniFoundElsewhere) {
    QDir().mkpath(file("program"));
    writeFile(file("program/kolt.ini"), "");
    CKoltDoc document;
    document.ReadModuleSettings();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(QVX_KoltGlobals::instance()->moduleIni, file("program/kolt.ini"));
    EXPECT_EQ(document.m_strLanguageFile, file("program/Kolt.000"));
    EXPECT_TRUE(fileBytes(file("program/Kolt.000")).contains("[StahlListe/SteelList]"));
    EXPECT_FALSE(QFileInfo::exists(file("Kolt.000")));
}

TEST_F(FreshProfile, KeepsHandEditsAndRewritesTheMissingMark) {
    CKoltDoc first;
    first.ReadModuleSettings();
    QByteArray edited = fileBytes(file("Kolt.000"));
    edited.replace("DruckformStab/PrintShapeBar=2", "DruckformStab/PrintShapeBar=3");
    edited.replace("Ueberlaenge/OverLenght=0", "Ueberlaenge/OverLenght=@");
    edited.replace("TextBearbeiteteEisen/TextBentBars=", "TextBearbeiteteEisen/TextBentBars=" + QByteArray(300, 'x'));
    writeFile(file("Kolt.000"), edited);

    CKoltDoc second;
    second.ReadModuleSettings();
    EXPECT_EQ(second.m_Options.m_DruckformStab, 3);
    EXPECT_EQ(second.m_Options.m_TextBearbeiteteEisen, QString(254, 'x'));
    const QByteArray after = fileBytes(file("Kolt.000"));
    EXPECT_TRUE(after.contains("DruckformStab/PrintShapeBar=3"));
    EXPECT_TRUE(after.contains("Ueberlaenge/OverLenght=0\r\n"));
    EXPECT_TRUE(after.contains(QByteArray(300, 'x'))) << "a long value stays whole in the file";
}

// An emptied or cut language file gave a message box for each missing text, 194 of them, at every open, and
// a list printed without its captions.
TEST_F(FreshProfile, ALanguageFileThatLostItsTextsIsCompletedAgainAndKeepsWhatItHolds) {
    CKoltDoc first;
    first.ReadModuleSettings();
    const QByteArray whole = fileBytes(file("Kolt.000"));
    const std::vector<QString> captions = first.m_aLanguageTexts;
    ASSERT_FALSE(captions.empty());
    ASSERT_TRUE(whole.contains("[Language]"));
    QByteArray half = whole.left(whole.size() / 2);
    half.replace("[Language]", "[Language]\r\n001=>Eigener Text<");
    for (const QByteArray& damaged : {QByteArray(), half, QByteArray(3000, '\x01')}) {
        SCOPED_TRACE(damaged.size());
        writeFile(file("Kolt.000"), damaged);
        dialogs.messages.clear();
        CKoltDoc document;
        document.ReadModuleSettings();
        EXPECT_EQ(dialogs.messages, QStringList{});
        ASSERT_EQ(document.m_aLanguageTexts.size(), captions.size());
        EXPECT_EQ(document.m_aLanguageTexts[0], captions[0]);
        if (damaged == half) {
            EXPECT_EQ(document.m_aLanguageTexts[1], "Eigener Text") << "a text the file holds stays";
        }
        CKoltDoc again;
        again.ReadModuleSettings();
        EXPECT_EQ(dialogs.messages, QStringList{});
    }
}

TEST_F(FreshProfile, AnEmptyLanguageFileGetsTheOptionsInTheirOrder) {
    CKoltDoc document;
    document.m_strLanguageFile = file("Kolt.005");
    {
        const KoltIniSession session;
        document.ReadOptions();
    }
    const std::vector<std::string> perList = {"Millimeter=0", "Bendingshape_mm=-1", "BLZusatz/BLAdition=0",
                                              "FormX1dxdy=0", "FormX1Angle=0",      "Bendingshape=0"};
    const std::map<std::string, std::vector<std::string>> expected = {
        {"BiegeListeStabDIN/BendingListBarDIN", perList},
        {"BiegeListeMattDIN/BendingListMeshDIN", perList},
        {"Optionen/Options",
         {"neueSeiteML/NewPageML=1",
          "neueSeiteGrafik/NewPageGraphic=1",
          "BewehrungsdatenBVBS/ReinforcementBVBS=0",
          "XEisenLaengeWinkel/XBarsLengthAngle=1",
          "NachkommaStelle/AfterDecimalPoint=2",
          "Mattenmasze_in_m/MeshMeasure_m=0",
          "Mattenmasstab/MeshScale=100",
          "DruckformStab/PrintShapeBar=2",
          "DruckformMatte/PrintShapeMesh=2",
          "StahllisteSpeichern/SteelListSave=0",
          "MattenlisteSpeichern/MeshListSave=0",
          "SpaltenGrenzeBild/ColumnBorderPicture=1",
          "KopfZeile/HeadLine=0",
          "StabnummerAlsDurchmesser/BarNumberASDiameter=0",
          "Ueberlaenge/OverLenght=0",
          "TextBearbeiteteEisen/TextBentBars=",
          "TextNichtBearbeiteteEisen/TextNonBentBars=",
          "SchneideskitzeBearbeiteteMatten/MeshCutListBentMeshes=",
          "TextBearbeiteteMatten/TextBentMeshes=",
          "BiegeRollenDurchmesserSymbol/DiameterOfMandrelSymbol=0",
          "BiegeRollenDurchmesser/DiameterOfMandrel=1",
          "BemerkungInStahlliste/CommentInSteelList=1",
          "MattenBruttoGewicht/MeshGrossWeight=2",
          "TabBearbeiteteEisen/TabBentBars=",
          "Inch=0",
          "SchriftFaktor_1=1.0",
          "SchriftFaktor_2=0.7"}},
        {"VariabelTabelle/VariableTable", {"VariableAnzahlSpalten/VaribleNumberColumn=1"}},
        {"Language", {"PosPlanText=PROJ,BAUT,BAUH,PLNR,DAT,SEG"}},
        {"SummeBiegeListe/SummaryBendingList",
         {"SummeBiegeListe/SummaryBendingList=0", "Space_Anzahl/Space_Number=150", "Space_Laenge/Space_Length=250",
          "Space_Gewicht/Space_Weight=250", "Space_MeterGewicht/Space_MetreWeight=150",
          "Space_Durchmesser/Space_Diameter=100", "alleDurchmesser/AllDiameter=0",
          "Space_ABStueckzahl/Space_ABNumberOfPieces=150", "Space_AbTyp=200", "Space_AbLaenge/Space_AbLength=250",
          "Space_AbHoehe/Space_AbHeigth=250", "Space_AbBemerkung/Space_AbComment=300"}},
        {"SummeBiegeListe2/SummaryBendingList2",
         {"SummeBiegeListe2/SummaryBendingList2=0", "alleDurchmesser2/AllDiameter2=0",
          "000=Zusammenfassung Betonstahlliste", "001=Gesamtl\u00e4nge", "002=Gesamtgewicht"}},
        {"Listenmatte/ListMeshes",
         {"Space_Bezeichnung/Space_Description=350", "Space_Mattenanzahl/Space_MeshNumbers=115",
          "Space_Stababstand/Space_BarDistance=95", "Space_StabdurchmesserInnen/Space_BarDiameterInside=130",
          "Space_StabdurchmesserRand/Space_BarDiameterEdge=130", "Space_StabanzahlLinks/Space_BarNumberLeft=120",
          "Space_StabanzahlRechts/Space_BarNumberRigth=120", "Space_LaengeBreite/Space_LengthWidth=140",
          "Space_UeberstaendeLinks/Space_OutStandLeft=110", "Space_UeberstaendeRechts/Space_OutStandRigth=100",
          "Space_Gewicht/Space_Weight=160", "Space_Gesamtgewicht/Space_TotalWeight=180"}},
    };
    const QByteArray bytes = fileBytes(file("Kolt.005"));
    const auto profile = qvx::q::Profile::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::map<std::string, std::vector<std::string>> written;
    for (const auto& section : profile.sections())
        for (const auto& key : profile.keys(section))
            written[section].push_back(key + "=" + std::string(profile.value(section, key).value_or("?")));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(document.m_ListenmatteSpalten,
              (std::array<int, 14>{0, 0, 350, 465, 560, 690, 820, 940, 1060, 1200, 1310, 1410, 1570, 1750}));
    EXPECT_EQ(document.m_PosPlanText, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(document.m_Options.m_UeberlaengeText, " >0m");
}

TEST_F(FreshProfile, OptionsAreCorrectedAsTheyAreRead) {
    const struct {
        const char* line;
        int border;
        float meshFactor;
        int decimals;
        double unit;
    } cases[] = {
        {"SpaltenGrenzeBild/ColumnBorderPicture=7", 3, 1.0f, 2, 1.0},
        {"SpaltenGrenzeBild/ColumnBorderPicture=-2", 0, 1.0f, 2, 1.0},
        {"Mattenmasstab/MeshScale=50", 1, 2.0f, 2, 1.0},
        {"Mattenmasstab/MeshScale=0", 1, 1.0f, 2, 1.0},
        {"Mattenmasstab/MeshScale=abc", 1, 1.0f, 2, 1.0},
        {"Inch=1\r\nNachkommaStelle/AfterDecimalPoint=3", 1, 1.0f, 1, inchesPerMetre},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        const QString path = file("Kolt.006");
        writeFile(path, QByteArray("[Optionen/Options]\r\n") + test.line + "\r\n");
        CKoltDoc document;
        document.m_strLanguageFile = path;
        document.ReadOptions();
        EXPECT_EQ(document.m_SpaltenGrenzeBild, test.border);
        EXPECT_FLOAT_EQ(document.m_Options.m_Mattenmasstab, test.meshFactor);
        EXPECT_EQ(document.m_Options.m_NachkommaStelle, test.decimals);
        EXPECT_DOUBLE_EQ(document.m_Options.m_Einheitenfaktor, test.unit);
        if (test.border != 1) {
            EXPECT_TRUE(
                fileBytes(path).contains("SpaltenGrenzeBild/ColumnBorderPicture=" + QByteArray::number(test.border)));
        }
    }
}

TEST_F(FreshProfile, RegenerationAddsOnlyWhatIsMissing) {
    CKoltDoc first;
    first.ReadModuleSettings();
    QString edited = QString::fromUtf8(fileBytes(file("Kolt.000")));
    const auto replaceLine = [&](const char* key, const QString& line) {
        edited.replace(QRegularExpression(QStringLiteral("(?<=\\[StahlListe/SteelList\\]\r\n)((?:.*\r\n)*?)") + key +
                                          QStringLiteral("=[^\r]*\r\n")),
                       QStringLiteral("\\1") + line);
    };
    replaceLine("005", QString());
    replaceLine("004", QStringLiteral("004=>Laenge|<\r\n"));
    replaceLine("001", QStringLiteral("001=Pos\r\n"));
    writeFile(file("Kolt.000"), edited.toUtf8());
    const QString library = koltLibraryPath(0);
    ASSERT_TRUE(setFileTime(library, QDateTime::currentDateTime().addSecs(120)));

    CKoltDoc second;
    second.ReadModuleSettings();
    const QByteArray after = fileBytes(file("Kolt.000"));
    EXPECT_TRUE(after.contains("004=>Laenge|<\r\n")) << "an edited text stays";
    EXPECT_TRUE(after.contains("005=>" + first.m_aSteelListTexts[5].toUtf8() + "<\r\n")) << "a missing text comes back";
    EXPECT_EQ(second.m_aSteelListTexts[1], "o") << "first and last character go, framed or not";
    EXPECT_TRUE(
        fileBytes(file("KOLT.INI")).contains("Language0=" + library.toUtf8() + "," + fileStamp(library).toUtf8()));
}

// A text whose first or last character lies beyond the basic plane lost half of it, and the list printed "?os?" for
// a caption written as "\U0001D40Fos\U0001D40F" in a language file of UTF-8; one written as several, as a flag is,
// left the rest of it in the text.
TEST_F(FreshProfile, ATextLosesItsFirstAndLastCharacterWholeWhereTheyLieBeyondTheBasicPlane) {
    CKoltDoc first;
    first.ReadModuleSettings();
    const struct {
        const char* key;
        QString value;
        QString read;
    } cases[] = {
        {"001", QString::fromUtf8("\U0001D40Fos\U0001D40F"), QStringLiteral("os")},
        {"002", QString::fromUtf8(">Anz\U0001F600"), QStringLiteral("Anz")},
        {"003", QString::fromUtf8("\U0001F600d<"), QStringLiteral("d")},
        {"004", QString::fromUtf8("\U0001F600"), QString()},
        // A character the user sees as one, written as several: a flag, a family joined by joiners, an accent.
        {"006", QString::fromUtf8("\U0001F1E9\U0001F1EAGes.\U0001F1E9\U0001F1EA"), QStringLiteral("Ges.")},
        {"007", QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467d\U0001F468\u200D\U0001F469"),
         QStringLiteral("d")},
        {"008", QString::fromUtf8("e\u0301kg>\u0301"), QStringLiteral("kg")},
    };
    QString edited = QString::fromLatin1(fileBytes(file("Kolt.000")));
    for (const auto& each : cases)
        edited.replace(QRegularExpression(QStringLiteral("(?<=\\[StahlListe/SteelList\\]\r\n)((?:.*\r\n)*?)") +
                                          each.key + QStringLiteral("=[^\r]*\r\n")),
                       QStringLiteral("\\1") + each.key + QLatin1Char('=') + each.value + QStringLiteral("\r\n"));
    writeFile(file("Kolt.000"), "\xEF\xBB\xBF" + edited.toUtf8());

    CKoltDoc second;
    second.ReadModuleSettings();
    for (const auto& each : cases)
        EXPECT_EQ(second.m_aSteelListTexts[QString::fromLatin1(each.key).toInt()], each.read) << each.key;
}

TEST_F(FreshProfile, RegenerationCompletesTheLanguageFileAsItIsSpelt) {
    CKoltDoc first;
    first.ReadModuleSettings();
    // The German file as another system names it, with a text edited and an option lost.
    QByteArray german = fileBytes(file("Kolt.000"));
    german.replace("000=>S T A H L L I S T E<", "000=>S T A H L<");
    german.replace("SchriftFaktor_2=0.8\r\n", "");
    ASSERT_TRUE(QFile::remove(file("Kolt.000")));
    writeFile(file("KOLT.000"), german);
    ASSERT_TRUE(setFileTime(koltLibraryPath(0), QDateTime::currentDateTime().addSecs(120)));

    CKoltDoc second;
    second.ReadModuleSettings();
    EXPECT_FALSE(QFileInfo::exists(file("Kolt.000"))) << "no second file beside it";
    EXPECT_EQ(second.m_strLanguageFile, file("KOLT.000"));
    EXPECT_EQ(second.m_aSteelListTexts[0], "S T A H L");
    EXPECT_TRUE(fileBytes(file("KOLT.000")).contains("SchriftFaktor_2=0.8\r\n"));
}

TEST_F(FreshProfile, AMissingLibraryIsReplacedByTheModulesOwn) {
    ASSERT_TRUE(QFile::remove(koltLibraryPath(0)));
    expectTheModulesOwnInPlaceOfTheLibrary();
}

// A library that was a folder ended the call with the words of the C++ library, and a named pipe held it.
TEST_F(FreshProfile, ALibraryThatIsNoFileIsReplacedByTheModulesOwn) {
    ASSERT_TRUE(QFile::remove(koltLibraryPath(0)));
    ASSERT_TRUE(QDir().mkpath(koltLibraryPath(0)));
    expectTheModulesOwnInPlaceOfTheLibrary();
    ASSERT_TRUE(QDir().rmdir(koltLibraryPath(0)));
    QFile::remove(file("Kolt.000"));
    QFile::remove(file("KOLT.INI"));
    dialogs.messages.clear();
    ASSERT_EQ(mkfifo(koltLibraryPath(0).toLocal8Bit().constData(), 0600), 0);
    expectTheModulesOwnInPlaceOfTheLibrary();
}

// A library that is empty or of other bytes names no language; it was registered under the name of no language and
// its blank texts were written as the language file.
TEST_F(FreshProfile, ALibraryThatNamesNoLanguageIsReplacedByTheModulesOwn) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x89\x01 not a string table\n\xff\xfe", 24),
                                    QByteArray("[7]\n300 = B A R\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(koltLibraryPath(0), bytes);
        QFile::remove(file("Kolt.000"));
        QFile::remove(file("KOLT.INI"));
        dialogs.messages.clear();
        setCurrentStringTable(nullptr);
        expectTheModulesOwnInPlaceOfTheLibrary();
        EXPECT_FALSE(fileBytes(file("Kolt.000")).contains("=><")) << "a text written blank";
    }
}

// A library that names its language but lacks texts, partly translated or cut short, keeps the language and its
// texts; each text it lacks comes from the module's own, never blank into the language file for good, and a text it
// holds empty stays empty. Such a library was once written with blank texts, then replaced whole by the module's
// own as if it were missing.
TEST_F(FreshProfile, ALibraryLackingTextsTakesThemFromTheModulesOwn) {
    const QByteArray whole = fileBytes(koltLibraryPath(0));
    const int name = whole.indexOf("\n132 = deutsch\n");
    ASSERT_GT(name, 0);
    QByteArray withoutTitle = whole;
    withoutTitle.replace("\n114 = KOLT Stahlliste\n", "\n");
    QByteArray withMore = withoutTitle + "\n999 = Mehr als das Modul kennt\n";
    QByteArray withoutTheLast = whole.left(whole.lastIndexOf("\n508 = "));
    QByteArray emptyOnPurpose = whole;
    emptyOnPurpose.replace("\n115 = Seite:\n", "\n115 = \"\"\n");
    const struct {
        QByteArray bytes;
        const char* title;
    } libraries[] = {
        {withoutTitle, "KOLT Reinforcement schedule"},  {withMore, "KOLT Reinforcement schedule"},
        {withoutTheLast, "KOLT Stahlliste"},            {whole.left(whole.size() / 2), "KOLT Stahlliste"},
        {whole.left(name + 15), "KOLT Stahlliste"},     {whole.left(whole.size() - 4), "KOLT Stahlliste"},
        {emptyOnPurpose, "KOLT Stahlliste"},
    };
    for (const auto& [bytes, title] : libraries) {
        SCOPED_TRACE(bytes.right(40).toStdString());
        writeFile(koltLibraryPath(0), bytes);
        QFile::remove(file("Kolt.000"));
        QFile::remove(file("KOLT.INI"));
        dialogs.messages.clear();
        setCurrentStringTable(nullptr);
        CKoltDoc document;
        document.ReadModuleSettings();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
        EXPECT_EQ(document.m_strLanguage, "deutsch");
        EXPECT_EQ(document.m_aLanguageName[0], "deutsch");
        const QByteArray language = fileBytes(file("Kolt.000"));
        EXPECT_TRUE(language.contains(QByteArray("[Language]\r\n000=>deutsch<\r\n001=>") + title + "<\r\n"));
        const bool pageEmpty = bytes == emptyOnPurpose;
        EXPECT_EQ(language.count("=><"), pageEmpty ? 1 : 0) << "a text written blank";
        EXPECT_TRUE(language.contains(pageEmpty ? "\r\n002=><\r\n" : "\r\n002=>Seite:<\r\n"))
            << "the library's own texts kept";
    }
}

// A named pipe that another program puts under a string table's name while it is loaded is not waited on, and
// what is loaded is the table's.
TEST(StringTables, AreNotWaitedOnWhenAPipeTakesTheirName) {
    QTemporaryDir folder;
    const QByteArray bytes = fileBytes(koltLibraryPath(koltOwnSlot));
    const QString expected = KoltStringTable::load(koltLibraryPath(koltOwnSlot))->string(259);
    ASSERT_FALSE(expected.isEmpty());
    const QString table = folder.filePath("kolt.txt");
    const auto met =
        qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(table).toStdString(), bytes.toStdString(), [&] {
            const auto loaded = KoltStringTable::load(table);
            return !loaded || loaded->string(259) == expected;
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a table that is not the file's was loaded";
}

// A language library of gigabytes (a wrong file chosen, a damaged one) was read whole, ending the program as memory
// ran out. It is no table, as a file that cannot be read; the test program started anew loads it with a gigabyte
// of memory.
TEST(StringTables, AFileTooLargeToBeALibraryIsNone) {
    if (const auto child = qvx::testing::child_arguments()) {
        const rlimit memory{std::uint64_t(1) << 30, std::uint64_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
        ::_exit(KoltStringTable::load(QString::fromStdString(child->at(0))) == nullptr ? 0 : 1);
    }
    QTemporaryDir folder;
    const QString table = folder.filePath("kolt.txt");
    writeFile(table, fileBytes(koltLibraryPath(koltOwnSlot)));
    ASSERT_TRUE(QFile(table).resize(qint64(8) << 30));
    const pid_t child = qvx::testing::start_child({table.toStdString()});
    ASSERT_GT(child, 0);
    EXPECT_EQ(qvx::testing::exit_code_of(child, "the program loading a library of 8 GiB"), 0);
}

void FreshProfile::expectTheModulesOwnInPlaceOfTheLibrary() {
    writeFile(file("KOLT.INI"), "[Language]\r\nLanguage0=000,deutsch\r\n");
    CKoltDoc document;
    document.ReadModuleSettings();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.front(), koltLibraryPath(0) + " nicht gefunden, Sprachdatei wird ersatzweise aus " +
                                            koltLibraryPath(1) + " erzeugt");
    EXPECT_TRUE(
        fileBytes(file("Kolt.000")).contains("[Language]\r\n000=>deutsch<\r\n001=>KOLT Reinforcement schedule<"));
    EXPECT_EQ(document.m_strLanguage, "deutsch");
    EXPECT_EQ(document.m_aLanguageTexts[0], "deutsch");
    const QByteArray ini = fileBytes(file("KOLT.INI"));
    EXPECT_TRUE(ini.contains("[KoltDll]\r\nLanguage1=" + koltLibraryPath(1).toUtf8() + "," +
                             fileStamp(koltLibraryPath(1)).toUtf8() + "\r\n"))
        << "the fallback's own language keeps its library and time";
    EXPECT_FALSE(ini.contains("Language0=" + koltLibraryPath(0).toUtf8()));

    CKoltDoc again;
    again.ReadModuleSettings();
    EXPECT_EQ(dialogs.messages.size(), 1) << "the file made from the fallback is kept";
    EXPECT_EQ(fileBytes(file("KOLT.INI")), ini);
}

TEST_F(FreshProfile, ModuleIniGetsItsKeysWithTheirDefaults) {
    QVX_KoltGlobals::instance()->language.clear();
    QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
    writeFile(file("KOLT.INI"),
              "[StahlListe/SteelList]\r\nLaufvariableTyp/RunningVariableType=XYZ\r\n"
              "[DXF_Parameter]\r\nSchriftHoehe1/FontHeight1=abc\r\n");
    CKoltDoc document;
    {
        const KoltIniSession session;
        document.KoltIniLesen();
    }
    EXPECT_EQ(document.m_strLanguageFile, folder.path() + "/") << "no language yet: the folder alone";
    const QByteArray ini = fileBytes(file("KOLT.INI"));
    EXPECT_FALSE(ini.contains("aktuelleSprachDatei"));
    EXPECT_TRUE(ini.contains("[Language]\r\naktuelleSprache/currentLanguage=\r\n"));
    EXPECT_EQ(keysOf(file("KOLT.INI"), "DXF_Parameter").size(), 32u);
    EXPECT_EQ(keysOf(file("KOLT.INI"), "EinbauteilListe/MountPartsList").size(), 9u);
    const KoltModuleSettings& settings = koltModuleSettings();
    EXPECT_EQ(settings.positionMarks[0].running.type, "X");
    EXPECT_EQ(settings.positionMarks[1].running.type, "1");
    EXPECT_EQ(settings.positionMarks[3].running.type, "");
    EXPECT_EQ(settings.positionMarks[3].running.length, 8);
    EXPECT_EQ(settings.g_PictureLineWidth, 3);
    EXPECT_EQ(settings.documentFont.faceName, "Courier New");
    EXPECT_TRUE(settings.documentFont.fixedPitch);
    EXPECT_EQ(document.m_Options.m_DxfErzeugen, 1);
    ASSERT_EQ(settings.dxf.size(), 32u);
    EXPECT_EQ(settings.dxf[1].value, DxfValue(QStringLiteral("T__KOLT_Legende")));
    EXPECT_EQ(settings.dxf[22].value, DxfValue(35.0)) << "a height that is no number takes its default";
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("SchriftHoehe1/FontHeight1"))) << dialogs.messages[0].toStdString();
    EXPECT_EQ(settings.dxf[24].value, DxfValue(0.7));
    EXPECT_EQ(settings.dxf[26].value, DxfValue(2100));
    EXPECT_EQ(settings.dxf[30].value, DxfValue(QStringLiteral("0"))) << "the insert layer is a name";
}

TEST_F(FreshProfile, TheStoredLanguageFileIsFoundWithoutRegardToCase) {
    QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
    writeFile(file("Kolt.000"), "");
    CKoltDoc document;
    {
        const KoltIniSession session;
        document.KoltIniLesen();
    }
    EXPECT_TRUE(fileBytes(file("KOLT.INI")).contains("aktuelleSprachDatei/currentLanguageFile=kolt.000"));
    EXPECT_EQ(document.m_strLanguageFile, file("Kolt.000"));
}

TEST_F(FreshProfile, ALanguageWithoutFileTakesThePathInTheDataFolder) {
    CKoltDoc document;
    QString path;
    EXPECT_FALSE(document.CheckLanguageFile(QStringLiteral("Kolt.009"), path));
    EXPECT_EQ(path, file("Kolt.009"));
    writeFile(folder.filePath(QStringLiteral("KOLT.009")), "");
    EXPECT_TRUE(document.CheckLanguageFile(QStringLiteral("Kolt.009"), path)) << "found without regard to case";
    EXPECT_EQ(path, file("KOLT.009"));
    document.m_aLanguageSuffix[9] = QStringLiteral("009");
    document.m_aLanguageName[9] = QStringLiteral("polski");
    QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
    {
        const KoltIniSession session;
        document.SwitchLanguage(9);
    }
    EXPECT_EQ(document.m_strLanguage, "polski");
    EXPECT_EQ(document.m_strLanguageFile, file("KOLT.009"));
    EXPECT_TRUE(fileBytes(file("KOLT.INI"))
                    .contains("aktuelleSprache/currentLanguage=polski\r\n"
                              "aktuelleSprachDatei/currentLanguageFile=KOLT.009"));
}

TEST_F(FreshProfile, ColumnsWidenToTheReadListAndKeepTheirFormats) {
    CKoltDoc document;
    document.ReadModuleSettings();
    document.m_strLanguageFile = file("Kolt.001");
    document.m_Minimums.barMark = 9;
    koltDiameterSummary().decimals = 0;
    const struct {
        int connectionText;
        int textWidth;
        int longest;
        int captionWidth;
        const char* summaryFormat;
    } cases[] = {{20, 22, 20, 22, "%13.0f"}, {2, 6, 6, 4, "%13.1f"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.connectionText);
        document.m_Minimums.connectionText = test.connectionText;
        {
            const KoltIniSession session;
            document.ReadLanguageIni();
        }
        const ColumnRecord& mark = document.m_Columns[int(ColumnTable::steelList)].records[0];
        EXPECT_EQ(mark.width, 9);
        EXPECT_EQ(mark.format, "%-9s");
        EXPECT_EQ(document.m_Columns[int(ColumnTable::steelList)].records[1].width, 6);
        EXPECT_EQ(document.m_aSteelListTexts[14], "    rm") << "the running metre stands under the count";
        const ColumnRecord& text = document.m_Columns[int(ColumnTable::connectingElements)].records[5];
        EXPECT_EQ(text.width, test.textWidth);
        EXPECT_EQ(text.firstLine, QString("Text").leftJustified(test.captionWidth));
        EXPECT_EQ(text.format, QStringLiteral("%-%1s").arg(test.textWidth));
        EXPECT_EQ(document.m_Minimums.connectionText, test.longest);
        // The project summary takes the decimals that the reading before it left.
        EXPECT_EQ(document.m_SumProjColumns[0].numberFormat, test.summaryFormat);
        EXPECT_EQ(document.m_SumProjColumns[0].textFormat, "% -6s");
    }
}

using LanguageOfAList = PluginTest;

// A current language that no slot holds read the language file the module INI names, which is gone: the list was
// printed without its texts after "File not found", and that file was made of options alone, so that each later
// open asked about every text. The list is printed in the module's own language, and the user is told once.
TEST_F(LanguageOfAList, WhoseFileIsMissingIsPrintedInTheModulesOwnLanguage) {
    const QString path = list("plan.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    const QString ini = folder.filePath("profile/KOLT.INI");
    QByteArray settings = fileBytes(ini);
    settings.replace("currentLanguage=english", "currentLanguage=francais");
    settings.replace("currentLanguageFile=kolt.001", "currentLanguageFile=Kolt.005");
    writeFile(ini, settings);

    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        dialogs.messages.clear();
        EXPECT_TRUE(plugin->openFile(path));
        EXPECT_EQ(dialogs.messages, open == 0 ? QStringList{libraryMissingNotice(koltLibraryPath(5), koltLibraryPath(1))}
                                              : QStringList());
        EXPECT_TRUE(QFileInfo(folder.filePath("plan.rpq")).isFile());
        EXPECT_TRUE(plugin->closeFile(path));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("profile/Kolt.005")));
    }
    EXPECT_TRUE(fileBytes(ini).contains("currentLanguage=francais\r\n"));
}

TEST(PosPlanText, NamesTheHeadItemsInTheirOrder) {
    EXPECT_EQ(posPlanItems(QStringLiteral("dat,proj")), (std::vector<int>{4, 0}));
    EXPECT_EQ(posPlanItems(QStringLiteral("PROJ,,SEG")), (std::vector<int>{0, 7, 5}));
    EXPECT_EQ(posPlanItems(QStringLiteral("PROJ,")), (std::vector<int>{0, 7}));
}

TEST_F(FreshProfile, LanguageTableMarksEmptySlotsOnce) {
    QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
    writeFile(file("KOLT.INI"), "[Language]\r\nLanguage3=-\r\nLanguage4=english\r\n");
    CKoltDoc document;
    {
        const KoltIniSession session;
        document.ReadLanguageTable();
    }
    EXPECT_EQ(document.m_aLanguageSuffix[4], "");
    EXPECT_EQ(document.m_aLanguageName[4], "english");
    EXPECT_EQ(document.m_aLanguageName[3], "");
    const QByteArray bytes = fileBytes(file("KOLT.INI"));
    EXPECT_TRUE(bytes.startsWith("[Language]\r\nLanguage3=-\r\nLanguage4=english\r\nLanguage0=-\r\n"));
    EXPECT_EQ(bytes.count("=-"), 9);
}

// A project folder's module INI may be another user's: a slot whose suffix holds a folder part would put its language
// file, which the module writes, outside the folder ("Kolt." and "./../../victim.txt" through a folder "Kolt.."
// made beside it). Such a slot is no language's: the file it names stays as it was, and the language is registered
// anew.
TEST_F(FreshProfile, ASlotNamingAFileInAnotherFolderTakesNoLanguage) {
    QDir().mkpath(file("project/Kolt.."));
    QVX_KoltGlobals::instance()->projectFolders = QStringList{file("project")};
    writeFile(file("victim.txt"), "precious\n");
    for (const char* suffix : {"./../../victim.txt", ".\\..\\..\\victim.txt"}) {
        SCOPED_TRACE(suffix);
        writeFile(file("project/KOLT.INI"), QByteArray("[Language]\r\naktuelleSprache/currentLanguage=english\r\n"
                                                       "Language0=000,deutsch\r\nLanguage1=") +
                                                suffix + ",english\r\n");
        const auto document = start(QStringLiteral("english"));
        EXPECT_EQ(QVX_KoltGlobals::instance()->moduleIni, file("project/KOLT.INI"));
        EXPECT_EQ(fileBytes(file("victim.txt")), "precious\n");
        EXPECT_EQ(document->m_aLanguageSuffix[1], "001");
        EXPECT_EQ(document->m_strLanguageFile, file("project/Kolt.001"));
    }
}

/// The English string table naming another language.
QByteArray libraryNaming(const char* language) {
    QByteArray library = fileBytes(koltLibraryPath(koltOwnSlot));
    library.replace("\n132 = english\n", QByteArray("\n132 = ") + language + "\n");
    return library;
}

// Two copies of the program registering a new language each at once both took the first empty slot: the later
// one's entry replaced the earlier's, and both languages' texts went to one language file.
TEST_F(FreshProfile, ANewLanguageTakesASlotThatNoOtherCopyTookMeanwhile) {
    const struct {
        const char* what;
        const char* takenMeanwhile;
        int expectedSlot;
    } cases[] = {
        {"one slot taken", "Language2=002,polski\r\n", 3},
        {"two slots taken", "Language2=002,polski\r\nLanguage3=003,magyar\r\n", 4},
        {"none taken", "", 2},
        {"taken for this language", "Language2=002,cesky\r\n", 2},
    };
    const QString library = file("kolt.cs.txt");
    writeFile(library, libraryNaming("cesky"));
    for (const auto& [what, takenMeanwhile, expectedSlot] : cases) {
        SCOPED_TRACE(what);
        QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
        const QByteArray before = "[Language]\r\nLanguage0=000,deutsch\r\nLanguage1=001,english\r\n";
        writeFile(file("KOLT.INI"), before);
        CKoltDoc document;
        {
            const KoltIniSession session;
            document.ReadLanguageTable();
            writeFile(file("KOLT.INI"), before + takenMeanwhile);
            document.SprachTexteLesen(2, library, koltLibraryPath(koltOwnSlot));
        }
        EXPECT_TRUE(document.m_strLanguageFile.endsWith(QStringLiteral("/Kolt.00%1").arg(expectedSlot)))
            << document.m_strLanguageFile.toStdString();
        EXPECT_EQ(document.m_aLanguageName[2], expectedSlot == 2 ? "cesky" : "polski");
        const QByteArray written = fileBytes(file("KOLT.INI"));
        EXPECT_TRUE(written.contains(takenMeanwhile)) << written.constData();
        EXPECT_TRUE(written.contains(QStringLiteral("Language%1=%2,cesky\r\n")
                                         .arg(expectedSlot)
                                         .arg(expectedSlot, 3, 10, QLatin1Char('0'))
                                         .toLatin1()))
            << written.constData();
    }
}

// The last free slot taken by another copy meanwhile leaves no slot for the new language: it takes none, and the other
// copy's language keeps the slot.
TEST_F(FreshProfile, ANewLanguageTakesNoSlotWhereAnotherCopyTookTheLastOne) {
    QByteArray before = "[Language]\r\n";
    for (int slot = 0; slot < 9; ++slot)
        before += QStringLiteral("Language%1=00%1,language%1\r\n").arg(slot).toLatin1();
    QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
    writeFile(file("KOLT.INI"), before + "Language9=-\r\n");
    const QString library = file("kolt.cs.txt");
    writeFile(library, libraryNaming("cesky"));
    CKoltDoc document;
    {
        const KoltIniSession session;
        document.ReadLanguageTable();
        writeFile(file("KOLT.INI"), before + "Language9=009,magyar\r\n");
        document.SprachTexteLesen(2, library, koltLibraryPath(koltOwnSlot));
    }
    EXPECT_EQ(document.m_aLanguageName[9], "magyar");
    EXPECT_FALSE(document.m_strLanguageFile.endsWith(QStringLiteral("/Kolt.009")));
    const QByteArray written = fileBytes(file("KOLT.INI"));
    EXPECT_TRUE(written.contains("Language9=009,magyar\r\n")) << written.constData();
    EXPECT_FALSE(written.contains("cesky")) << written.constData();
}

// A slot whose claim cannot be written in turn with the other copies is not taken. Where another copy held the file's
// turn past the longest wait (stopped in it, or on a machine too busy to go on), this one wrote its claim beside it
// and was told it had the slot; the other then put back its copy with its own language in that slot, so that both
// copies used one language file. A file that may not be written took the claim into the session alone, to the same
// end for two copies.
TEST_F(FreshProfile, ANewLanguageTakesNoSlotItCannotMakeSureOf) {
    QByteArray before = "[Language]\r\nLanguage0=000,deutsch\r\nLanguage1=001,english\r\n";
    for (int slot = 2; slot < 10; ++slot)
        before += QStringLiteral("Language%1=-\r\n").arg(slot).toLatin1();
    QByteArray otherCopys = before;
    otherCopys.replace("Language2=-", "Language2=002,polski");
    const QString ini = file("KOLT.INI");
    const QString library = file("kolt.cs.txt");
    writeFile(library, libraryNaming("cesky"));
    for (const bool heldByAnother : {true, false}) {
        SCOPED_TRACE(heldByAnother ? "another copy holds the turn" : "a read-only KOLT.INI");
        QVX_KoltGlobals::instance()->moduleIni = ini;
        QFile::remove(ini);
        writeFile(ini, before);
        const int turn = ::open(ini.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(turn, 0);
        if (heldByAnother)
            ASSERT_EQ(::flock(turn, LOCK_EX), 0);
        else
            ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), 0444), 0);
        CKoltDoc document;
        {
            const KoltIniSession session;
            document.ReadLanguageTable();
            document.SprachTexteLesen(2, library, koltLibraryPath(koltOwnSlot));
        }
        if (heldByAnother) {
            // The other copy ends its turn by replacing the file it read with its own claim.
            const QString replacement = file("KOLT.INI.other");
            writeFile(replacement, otherCopys);
            ASSERT_EQ(::rename(replacement.toLocal8Bit().constData(), ini.toLocal8Bit().constData()), 0);
        }
        ::close(turn);
        EXPECT_NE(document.m_aLanguageName[2], "cesky");
        EXPECT_FALSE(document.m_strLanguageFile.endsWith(QStringLiteral("/Kolt.002")))
            << document.m_strLanguageFile.toStdString();
        EXPECT_EQ(fileBytes(ini), heldByAnother ? otherCopys : before);
        ::chmod(ini.toLocal8Bit().constData(), 0644);
    }
}

// A free slot stays free for a new language where another copy writes it as free in another form meanwhile: a copy
// ending its start fills a missing or empty slot with "-". The copy claiming it took that for a claim of another
// language and, in the last slot, was left without any while the slot stayed free.
TEST_F(FreshProfile, ASlotAnotherCopyMarksFreeMeanwhileIsStillTaken) {
    QByteArray taken = "[Language]\r\nLanguage0=000,deutsch\r\nLanguage1=001,english\r\n";
    for (int slot = 2; slot < 9; ++slot)
        taken += QStringLiteral("Language%1=%2,other%1\r\n").arg(slot).arg(slot, 3, 10, QLatin1Char('0')).toLatin1();
    const QString ini = file("KOLT.INI");
    const QString library = file("kolt.cs.txt");
    writeFile(library, libraryNaming("cesky"));
    for (const char* lastSlot : {"", "Language9=\r\n"}) {
        SCOPED_TRACE(*lastSlot ? "slot 9 empty" : "slot 9 missing");
        QVX_KoltGlobals::instance()->moduleIni = ini;
        QFile::remove(ini);
        writeFile(ini, taken + lastSlot);
        const int turn = ::open(ini.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(turn, 0);
        ASSERT_EQ(::flock(turn, LOCK_EX), 0);
        // The other copy ends its start in its turn, which this copy's claim waits for, writing slot 9 as free.
        std::thread otherCopy([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const QString replacement = file("KOLT.INI.other");
            QByteArray marked = taken + "Language9=-\r\n";
            writeFile(replacement, marked);
            ::rename(replacement.toLocal8Bit().constData(), ini.toLocal8Bit().constData());
            ::close(turn);
        });
        CKoltDoc document;
        {
            const KoltIniSession session;
            document.ReadLanguageTable();
            document.SprachTexteLesen(2, library, koltLibraryPath(koltOwnSlot));
        }
        otherCopy.join();
        EXPECT_EQ(document.m_aLanguageName[9], "cesky");
        EXPECT_TRUE(document.m_strLanguageFile.endsWith(QStringLiteral("/Kolt.009")))
            << document.m_strLanguageFile.toStdString();
        const QByteArray written = fileBytes(ini);
        EXPECT_TRUE(written.contains("Language9=009,cesky\r\n")) << written.constData();
        EXPECT_TRUE(written.contains("Language8=008,other8\r\n")) << written.constData();
    }
}

/// One copy of the program registering the language of `library` in the module INI of `folder`: it reads the
/// language table, tells so on `ready` with its number `copy`, waits until `go` closes and registers; gives the slot
/// whose language file it took, or 100 where it could not wait its turn.
int registerAsACopy(const QString& folder, const QString& library, unsigned char copy, int ready, int go) {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->localDataFolder = folder + QLatin1Char('/');
    globals->programFolder = folder + QStringLiteral("/program/");
    globals->moduleIni = folder + QStringLiteral("/KOLT.INI");
    CKoltDoc document;
    {
        const KoltIniSession session;
        document.ReadLanguageTable();
        char byte = 0;
        if (::write(ready, &copy, 1) != 1 || ::read(go, &byte, 1) != 0)
            return 100;
        document.SprachTexteLesen(2, library, koltLibraryPath(koltOwnSlot));
    }
    return document.m_strLanguageFile.right(3).toInt();
}

/// A pipe whose ends a started copy does not inherit, but for `inherited`, 0 or 1.
std::array<int, 2> pipeWithInheritedEnd(int inherited) {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) == 0)
        ::fcntl(ends[std::size_t(inherited)], F_SETFD, 0);
    return ends;
}

/// How long all copies of a round may take to read the table and to register: far more than a loaded machine
/// running the sanitizers needs, and within the test runner's time-out.
constexpr std::chrono::milliseconds copiesBound = std::chrono::seconds(120);

/// Whether `process`, a child, has ended; it is left to be waited for.
bool hasEnded(pid_t process) {
    siginfo_t ended{};
    return process <= 0 ||
           (::waitid(P_PID, id_t(process), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == process);
}

/// The numbers of the `copies` that have not told on `ready` that they read the table, where one ended first or
/// `deadline` passed; none once all have told.
std::set<std::size_t> copiesNotReady(int ready, const std::vector<pid_t>& copies,
                                     std::chrono::steady_clock::time_point deadline) {
    constexpr int pollSlice = 100;  // ms between looks at copies that may have ended
    std::set<std::size_t> waiting;
    for (std::size_t copy = 0; copy < copies.size(); ++copy)
        waiting.insert(copy);
    while (!waiting.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd told{ready, POLLIN, 0};
        unsigned char copy = 0;
        if (::poll(&told, 1, pollSlice) > 0 && ::read(ready, &copy, 1) == 1) {
            waiting.erase(copy);
            continue;
        }
        if (std::ranges::any_of(waiting, [&](std::size_t each) { return hasEnded(copies[each]); }))
            break;
    }
    return waiting;
}

// The same with copies in processes of their own, each of which has read the language table before any registers its
// language: on a profile whose KOLT.INI was there, on its very first start, and where KOLT.INI was removed after the
// copies read it. On a first start every copy took slot 2. Eight copies on a disk slowed by other work queued longer
// than a writer waited for its turn, and the last took no slot. Each copy is the test program started anew, never a
// fork of this one, whose other threads may hold a lock the fork would keep held for good; a copy that does not end
// in time ends the run with its name.
TEST_F(FreshProfile, CopiesRegisteringNewLanguagesAtOnceTakeASlotEach) {
    if (const auto copy = qvx::testing::child_arguments()) {
        ::_exit(registerAsACopy(QString::fromStdString(copy->at(0)), QString::fromStdString(copy->at(1)),
                                static_cast<unsigned char>(std::stoi(copy->at(2))), std::stoi(copy->at(3)),
                                std::stoi(copy->at(4))));
    }
    const QByteArray table = "[Language]\r\nLanguage0=000,deutsch\r\nLanguage1=001,english\r\n";
    const struct {
        const char* what;
        bool there;
        bool removedBetween;
        std::vector<const char*> languages;
    } cases[] = {
        {"two copies", true, false, {"polski", "cesky"}},
        {"three copies", true, false, {"polski", "cesky", "magyar"}},
        {"two copies on a first start", false, false, {"polski", "cesky"}},
        {"three copies on a first start", false, false, {"polski", "cesky", "magyar"}},
        {"three copies, KOLT.INI removed between", true, true, {"polski", "cesky", "magyar"}},
        {"eight copies, one for each slot left",
         true,
         false,
         {"polski", "cesky", "magyar", "slovensky", "romana", "hrvatski", "slovenski", "srpski"}},
    };
    for (const auto& [what, there, removedBetween, languages] : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << what << ", round " << round);
            QVX_KoltGlobals::instance()->moduleIni = file("KOLT.INI");
            QFile::remove(file("KOLT.INI"));
            if (there)
                writeFile(file("KOLT.INI"), table);
            const auto ready = pipeWithInheritedEnd(1);
            const auto go = pipeWithInheritedEnd(0);
            ASSERT_GE(ready[0], 0);
            ASSERT_GE(go[0], 0);
            std::vector<pid_t> copies;
            for (const char* language : languages) {
                const QString library = file(language) + ".txt";
                writeFile(library, libraryNaming(language));
                copies.push_back(qvx::testing::start_child({folder.path().toStdString(), library.toStdString(),
                                                            std::to_string(copies.size()), std::to_string(ready[1]),
                                                            std::to_string(go[0])}));
            }
            ::close(ready[1]);
            ::close(go[0]);
            const auto deadline = std::chrono::steady_clock::now() + copiesBound;
            const std::set<std::size_t> notReady = copiesNotReady(ready[0], copies, deadline);
            for (const std::size_t copy : notReady) {
                ADD_FAILURE() << "the copy registering " << languages[copy]
                              << (hasEnded(copies[copy]) ? " ended before it read the language table"
                                                         : " did not read the language table in time");
            }
            if (!notReady.empty()) {
                for (const pid_t copy : copies)
                    if (copy > 0) ::kill(copy, SIGKILL);
            }
            if (removedBetween)
                QFile::remove(file("KOLT.INI"));
            ::close(go[1]);
            ::close(ready[0]);
            std::vector<int> taken;
            for (std::size_t copy = 0; copy < copies.size(); ++copy) {
                // Killed copies end at once; the others have what is left of the round's time.
                const auto left = notReady.empty() ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         deadline - std::chrono::steady_clock::now())
                                                   : qvx::testing::patience;
                const std::string name = std::string("the copy registering ") + languages[copy] + " in the " + what;
                taken.push_back(copies[copy] > 0 ? qvx::testing::exit_code_of(
                                                       copies[copy], name, std::max(left, std::chrono::milliseconds(1)))
                                                 : -1);
            }
            ASSERT_TRUE(notReady.empty());
            EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), copies.size());
            const QByteArray written = fileBytes(file("KOLT.INI"));
            for (std::size_t copy = 0; copy < copies.size(); ++copy)
                EXPECT_TRUE(written.contains(QStringLiteral("Language%1=%2,%3\r\n")
                                                 .arg(taken[copy])
                                                 .arg(taken[copy], 3, 10, QLatin1Char('0'))
                                                 .arg(languages[copy])
                                                 .toLatin1()))
                    << languages[copy] << ", which ended with " << taken[copy] << ", in " << written.constData();
        }
    }
}

TEST_F(FreshProfile, ALibraryChangesWithItsMinuteOnly) {
    const QString library = file("kolt.en.txt");
    writeFile(library, "[7]\n132 = english\n");
    ASSERT_TRUE(setFileTime(library, QDateTime(QDate(2026, 3, 4), QTime(10, 20, 5))));
    CKoltDoc document;
    document.m_aLanguageDll[1] = library;
    document.m_aLanguageDllStamp[1] = QStringLiteral("2026 03 04 10 20");
    EXPECT_EQ(fileStamp(library), "2026 03 04 10 20");
    EXPECT_EQ(document.IsLanguageDllChanged(1, library), 0);
    document.m_aLanguageDllStamp[1] = QStringLiteral("2026 03 04 10 19");
    EXPECT_EQ(document.IsLanguageDllChanged(1, library), 1);
    EXPECT_EQ(document.IsLanguageDllChanged(1, file("other.txt")), -1);
    document.m_aLanguageDll[1].clear();
    document.m_aLanguageDll[7] = library;
    EXPECT_EQ(document.IsLanguageDllChanged(1, library), -1) << "slot 1 is looked for in slot 1 alone";
    EXPECT_EQ(document.IsLanguageDllChanged(0, library), 1);
}

/// Installs the string tables in `data`, then starts twice with the German library of another time each: each
/// start records the library in the module INI `ini` under its whole path with the time it has.
void expectLibraryRecordedWholeAndItsUpdateSeen(const QString& data, const QString& ini) {
    QDir().mkpath(data + "/core/catalogue");
    for (int slot : {0, 1})
        ASSERT_TRUE(QFile::copy(koltLibraryPath(slot),
                                data + "/core/catalogue/" + QFileInfo(koltLibraryPath(slot)).fileName()));
    qvx::q::set_run_data_folder(data.toStdString());
    const QDateTime first = QDateTime::currentDateTime().addDays(-3);
    for (int update = 0; update < 2; ++update) {
        SCOPED_TRACE(update);
        ASSERT_TRUE(setFileTime(koltLibraryPath(0), first.addSecs(3600 * update)));
        CKoltDoc document;
        document.ReadModuleSettings();
        EXPECT_EQ(document.m_aLanguageDll[0], koltLibraryPath(0));
        EXPECT_TRUE(fileBytes(ini).contains("\r\nLanguage0=" + koltLibraryPath(0).toUtf8() + "," +
                                            fileStamp(koltLibraryPath(0)).toUtf8() + "\r\n"))
            << fileBytes(ini).constData();
    }
}

// A program installed in a folder whose name holds a comma recorded its libraries as the part of their path before
// it: a library's update went unseen, and the next language file made wrote that part and the new time as the
// library.
TEST_F(FreshProfile, ALibraryInAFolderNamedWithACommaIsRecordedWholeAndItsUpdateSeen) {
    expectLibraryRecordedWholeAndItsUpdateSeen(folder.filePath(QStringLiteral("Programme, neu")), file("KOLT.INI"));
}

// A library's record longer than the 254 characters of other settings was read cut: where the cut took its comma,
// the library's path was lost with its time and its update went unseen.
TEST_F(FreshProfile, ALibraryInADeepFolderIsRecordedWholeAndItsUpdateSeen) {
    expectLibraryRecordedWholeAndItsUpdateSeen(folder.filePath(QString(240, QLatin1Char('P'))), file("KOLT.INI"));
}

TEST(LanguageTexts, AreBuiltFromTheStringTable) {
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));
    const struct {
        int number;
        int width;
        const char* text;
    } cases[] = {{-426, -8, "    Pcs.|"}, {-486, 0, "Bar-|mark"},           {-324, 0, "Comment:|"},
                 {-301, 6, "Pos.  |"},    {397, 19, "kg / Meshtype      "}, {-457, -7, "    dbr|     ds"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.number);
        EXPECT_EQ(builtText({test.number, test.width}), test.text);
    }
}

struct ExpectedText {
    int number;
    int width;
    const char* english;
};

struct ExpectedGroup {
    const char* name;
    std::vector<ExpectedText> texts;
};

/// The captions of the ISO and the BS bending lists, which are the same.
const std::vector<ExpectedText> isoAndBsCaptions = {
    {-485, 0, "Member"},
    {-486, 0, "Bar-|mark"},
    {-487, 0, "Steel-|grade|"},
    {-488, 0, "Bar-|diameter| |"},
    {-489, 0, "Length of |each bar"},
    {-490, 0, "Number|of|members"},
    {-491, 0, "Number|of bars|per member"},
    {-492, 0, "Total|number"},
    {-493, 0, "Total|length|"},
    {-457, 0, "dbr|ds"},
    {-494, 0, "Shape|code"},
    {-495, 0, "End-|hook"},
    {-496, 0, "Bending dimensions"},
    {-461, 0, "Weight|kg"},
    {-497, 0, "edited"},
    {-498, 0, "a"},
    {-499, 0, "b"},
    {-500, 0, "c"},
    {-501, 0, "d"},
    {-502, 0, "e"},
    {-503, 0, "R"},
    {-504, 0, "h"},
    {-505, 0, "Steel|grade|and|size"},
    {-506, 0, "E/R"},
    {-465, 0, "Number|of meshes|per member"},
    {-462, 0, "Pos."},
    {-464, 0, "Mesh"},
    {-215, 0, "Length "},
    {-216, 0, "Width"},
    {-394, 0, "Total area"},
};

/// Every group with its string numbers, widths and the English string of each number, as the language file
/// and the bending-list captions take them.
const std::vector<ExpectedGroup> expectedGroups = {
    {"Language",
     {{132, 0, "english"},
      {114, 0, "KOLT Reinforcement schedule"},
      {115, 0, "Page:"},
      {116, 0, "Title"},
      {117, 0, "Content"},
      {118, 0, "Client"},
      {119, 0, "Plan No."},
      {120, 0, "Date"},
      {121, 0, "Component"},
      {122, 0, "Steelgrade:"},
      {123, 0, "Create difference schedule in comparison to "},
      {124, 0, "rm"},
      {125, 0, " = in average"},
      {126, 0, "* = not summarized amount in construction stages"},
      {127, 0, "existing KOLT.INI with corresponding language files will be deleted and created new."},
      {215, 0, "Length "},
      {216, 0, "Width"},
      {217, 0, "Project data"},
      {218, 0, "Project"},
      {319, 0, "Number"},
      {319, 0, "Number"}}},
    {"StahlListe/SteelList",
     {{300, 0, "B A R   S C H E D U L E"},
      {-301, 6, "Pos."},
      {-302, -6, "No."},
      {-303, -4, "d"},
      {-215, -9, "Length "},
      {-305, -5, "Verb"},
      {-306, -10, "Tot.L"},
      {-307, 0, "Diameter"},
      {-308, -12, "Weight(kg)"},
      {309, 0, "Total steelqu."},
      {-310, 0, "d(mm)"},
      {-311, -9, "kg/m"},
      {-312, -9, "g/inch"},
      {-313, -13, "Weight(kg)"},
      {314, 0, "rm"},
      {125, 0, " = in average"},
      {320, 0, "with additions"},
      {317, 0, "Sum"},
      {318, 0, "Total weight (kg)"},
      {319, 0, "Number"},
      {322, 0, "Total lengths"},
      {321, 0, "kg / m"},
      {377, 0, "g/inch"},
      {323, 0, "kg / d"},
      {-324, 0, "Comment:"},
      {325, 0, "-"},
      {326, 0, "-"},
      {327, 0, "-"}}},
    {"VerbindungsmittelListe/ConnectingElementsList",
     {{316, 0, "P A R T S L I S T Connecting elements"},
      {-400, 0, "Pos."},
      {-407, -9, "No."},
      {-408, 0, "Type"},
      {409, 0, "Text"},
      {-410, 0, "Material"},
      {411, 0, "G = Thread"},
      {412, 0, "M = Collar"},
      {413, 0, "A = Anchor"},
      {144, 0, "Ordernumber"}}},
    {"MattenListe/MeshList",
     {{378, 0, "M E S H  S C H E D U L E"},
      {-379, 8, "Pos."},
      {-380, -6, "No."},
      {-381, 5, "Type"},
      {-215, -7, "Length "},
      {-216, -8, "Width"},
      {-384, -11, "Area"},
      {-385, -12, "Weight(kg)"},
      {-386, -10, "Area(m2)"},
      {-387, -8, "kg/m2"},
      {-388, -14, "Weight(kg)"},
      {389, 0, "Total steelqu."},
      {-390, 0, "g/inch2"},
      {391, 0, "Mesh:"},
      {392, 0, "Sum"},
      {393, 0, "Total weight net (kg)"},
      {394, 0, "Total area"},
      {395, 0, "kg / m2"},
      {396, 0, "g/inch2"},
      {397, 19, "kg / Meshtype"},
      {398, 0, "Mesh is bending about traverse axis"},
      {399, 0, "Mesh is bending about longitudinal axis"},
      {-414, 0, "Comment"}}},
    {"AbstandshalterListe/SpacerList",
     {{401, 0, "S P A C E R"},
      {-402, 7, "Pos."},
      {-403, -8, "No."},
      {-404, 0, "Type"},
      {-405, -10, "kg/Pcs."},
      {-406, -12, "Weight(kg)"},
      {415, 0, "Sum"},
      {-422, 11, "bar mark:"},
      {-423, 0, "Comment"}}},
    {"EinbauteilListe/MountPartsList",
     {{416, 0, "M O U N T  P A R T S"},
      {-417, 11, "bar mark:"},
      {-418, -8, "Amount"},
      {-419, 9, "Unit"},
      {-420, 0, "Term                                               "},
      {-421, 0, "Materail"},
      {-144, 0, "Ordernumber"}}},
    {"Mattenschneideskizze/MeshCutList",
     {{424, 0, "M E S H  C U T S C H E D U L E"},
      {425, 0, "Total steel amount gross"},
      {-426, -8, "Pcs.|"},
      {-427, 0, "Type"},
      {-428, -11, "Length|m"},
      {-429, -11, "Width|m"},
      {-430, -13, "Weight|kg"},
      {431, 0, "Total weight gross (kg)"}}},
    {"SummeBiegeListe/SummaryBendingList",
     {{133, 0, "Summary of the schedule"},
      {330, 0, "Total amount"},
      {331, 0, "Fixed and standard lengths"},
      {332, 0, "machined"},
      {215, 0, "Length "},
      {334, 0, "Weight"},
      {335, 0, "Meter-"},
      {336, 0, "Dia-"},
      {337, 0, "meter"},
      {338, 0, "kg"},
      {339, 0, "m"},
      {340, 0, "mm"},
      {341, 0, "Total"},
      {342, 0, "Number"},
      {343, 0, "Pos."},
      {359, 0, "Spacer"},
      {360, 0, "Type"},
      {371, 0, "Number"},
      {372, 0, "Length total m"},
      {373, 0, "Height cm"},
      {374, 0, "Supporting stirrup"},
      {375, 0, "Comment"}}},
    {"SummeBiegeListe2/SummaryBendingList2",
     {{466, 0, "Reinforcement Summary"}, {479, 0, "Total Length (m)"}, {480, 0, "Total Weight (kg)"}}},
    {"Listenmatte/ListMeshes",
     {{134, 0, "L I S T M E S H E S - Description"},
      {344, 0, "kg"},
      {345, 0, "Reinforcing steel:"},
      {346, 0, "Title"},
      {347, 0, "Comments"},
      {348, 0, "Mesh-"},
      {349, 0, "quant."},
      {350, 0, "Meshconstruction:"},
      {351, 0, "Longitudinal"},
      {352, 0, "transverse direction"},
      {353, 0, "Bar-"},
      {354, 0, "distance"},
      {355, 0, "Diameter"},
      {356, 0, "inside"},
      {357, 0, "Border"},
      {358, 0, "Bar count"},
      {215, 0, "Length "},
      {216, 0, "Width"},
      {361, 0, "Outstand"},
      {362, 0, "Begin"},
      {363, 0, "End"},
      {364, 0, "left"},
      {365, 0, "right"},
      {366, 0, "Weight"},
      {367, 0, "kg/Mesh"},
      {368, 0, "Total-"},
      {369, 0, "weight"},
      {370, 0, "mm"}}},
    {"SumProjListe",
     {{290, 0, "Summary of bar and mesh reinforcement (kg)"},
      {-291, 13, "Plan number"},
      {-292, 32, "Component"},
      {293, 0, "Rebar"},
      {294, 0, "Meshes"},
      {295, 7, "Dist."},
      {296, 0, "kg"},
      {297, 0, "Total"}}},
    {"BiegeListeTxtDIN/BendingListTxtDIN",
     {{432, 0, "Total weight"},
      {433, 0, "B E N D I N G  S C H E D U L E"},
      {443, 0, "M E S H B E N D I N G S C H E D U L E"},
      {471, 0, "Hooklength="},
      {472, 0, "Radius"},
      {434, 0, "Turns"},
      {435, 0, "Pitch"},
      {436, 0, "Partlengths"},
      {437, 0, "Begin"},
      {438, 0, "Middle"},
      {439, 0, "End"},
      {440, 0, "Round stirrup"},
      {441, 0, "Diameter"},
      {442, 0, "Cover"},
      {444, 0, "Angle"},
      {445, 0, "Degree"},
      {446, 0, "stirrup closed"},
      {478, 0, "Comment:"},
      {376, 0, "Partlengths incl. Connecting elements"},
      {382, 0, "Begin"},
      {383, 0, "End"},
      {484, 0, "Type list"},
      {507, 0, "This list adhers"},
      {508, 0, "DIN 1356"},
      {509, 0, "ISO 3766"},
      {510, 0, "BS 8666"},
      {-496, 0, "Bending dimensions"}}},
    {"DIN captions", {{-453, 0, "Pos."},       {-454, 0, "No."},
                      {-455, 0, "d"},          {-215, 0, "Length "},
                      {-457, 0, "dbr|ds"},     {-458, 0, "Type"},
                      {-459, 0, "shape code"}, {-460, 0, "Tot.L"},
                      {-461, 0, "Weight|kg"},  {-462, 0, "Pos."},
                      {-463, 0, "No."},        {-464, 0, "Mesh"},
                      {-215, 0, "Length "},    {-216, 0, "Width"},
                      {-457, 0, "dbr|ds"},     {-467, 0, "Type"},
                      {-468, 0, "shape code"}, {-469, 0, "Tot.Area"},
                      {-470, 0, "Weight|kg"},  {-465, 0, "Number|of meshes|per member"}}},
    {"ISO captions", isoAndBsCaptions},
    {"BS captions", isoAndBsCaptions},
    {"section captions",
     {{-447, 0, "Nr."},
      {-448, -6, "dx"},
      {-449, -7, "dy"},
      {-456, -7, "dz"},
      {-450, -7, "l"},
      {-451, -5, ">°"},
      {-452, -7, "r"},
      {-473, -7, "chord"},
      {-474, -7, "from"},
      {-481, -7, "Angle"}}},
    {"variable captions", {{-475, 0, "Pos."}, {-476, -5, "No."}, {-215, -6, "Length "}, {-477, -6, "-X-"}}},
    {"summary captions",
     {{-135, 0, "Bar|diameter"}, {-136, 0, "Weight|(kg/m)"}, {-137, 0, "Length|(m)"}, {-138, 0, "Weight|(kg)"}}},
};

TEST(LanguageTexts, GroupsHoldTheirStringsInOrder) {
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));
    std::vector<TextGroup> groups(textGroups().begin(), textGroups().end());
    groups.insert(groups.end(), captionGroups().begin(), captionGroups().end());
    ASSERT_EQ(groups.size(), expectedGroups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const ExpectedGroup& expected = expectedGroups[g];
        SCOPED_TRACE(expected.name);
        if (std::string_view(groups[g].section) != "-") {
            EXPECT_EQ(groups[g].section, std::string_view(expected.name));
        }
        ASSERT_EQ(groups[g].entries.size(), expected.texts.size());
        for (std::size_t at = 0; at < expected.texts.size(); ++at) {
            SCOPED_TRACE(at);
            const TextEntry& entry = groups[g].entries[at];
            EXPECT_EQ(entry.number, expected.texts[at].number);
            EXPECT_EQ(entry.width, expected.texts[at].width);
            EXPECT_EQ(koltString(std::abs(entry.number)), QString::fromUtf8(expected.texts[at].english));
        }
    }
}

TEST(ColumnCaptions, SplitAtBarsUntilAnEmptyPiece) {
    const struct {
        const char* caption;
        int lines;
        int longest;
        const char* first;
    } cases[] = {{"Steel|grade|and|size", 4, 5, "Steel"},
                 {"a||b", 1, 1, "a"},
                 {"|x", 0, 0, ""},
                 {" Bar | diameter ", 2, 8, "Bar"},
                 {"", 0, 0, ""}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.caption);
        SPALTE record;
        CKoltDoc::SplitColumnCaptions(record, QString::fromLatin1(test.caption));
        EXPECT_EQ(record.m_Zeilen, test.lines);
        EXPECT_EQ(record.m_MaxLaenge, test.longest);
        if (test.lines > 0) {
            EXPECT_EQ(record.m_Titel[0], test.first);
        }
    }
}

}  // namespace

// A language file or module INI that was a folder showed only the library's "basic_filebuf::underflow error
// reading the file: Is a directory", and a named pipe held the open for ever; a socket is refused as well. One too
// large to be read (a hole a crash left) was read as empty, its defaults used without a word.
TEST_F(FreshProfile, ASettingsFileThatCannotBeReadIsNamedInTheMessageAndLeftAsItIs) {
    const auto folder = [](const QString& path) { return QDir().mkpath(path); };
    const auto pipe = [](const QString& path) { return mkfifo(path.toLocal8Bit().constData(), 0600) == 0; };
    // Its name stays once the socket is closed.
    const auto socket = [](const QString& path) {
        const int bound = qvx::testing::bound_socket(QFile::encodeName(path).toStdString());
        return bound >= 0 && ::close(bound) == 0;
    };
    constexpr qint64 tooLarge = qint64(qvx::q::largest_profile_bytes) + 1;
    const auto large = [](const QString& path) {
        writeFile(path, "[Language]\r\nLanguage0=000,deutsch\r\n");
        return QFile(path).resize(tooLarge);
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        qint64 fileSize;  ///< of the file left there; -1 where none is
    } cases[] = {{"Kolt.000", folder, -1},      {"Kolt.000", pipe, -1},       {"Kolt.000", socket, -1},
                 {"Kolt.000", large, tooLarge}, {"KOLT.INI", folder, -1},     {"KOLT.INI", pipe, -1},
                 {"KOLT.INI", socket, -1},      {"KOLT.INI", large, tooLarge}};
    // A file too large is told as such, not as one of the things it is not.
    const auto said = [](const KoltStringTable& table, const QString& path, qint64 fileSize) {
        return fileSize < 0 ? table.string(272).arg(path) : table.string(513).arg(path, "64");
    };
    for (const auto& [name, make, fileSize] : cases) {
        const QString path = file(name);
        SCOPED_TRACE(path.toStdString());
        QFile::remove(path);
        ASSERT_TRUE(make(path));
        expectStartStoppedWith([&](const KoltStringTable& table) { return said(table, path, fileSize); });
        EXPECT_EQ(QFileInfo(path).isFile() ? QFileInfo(path).size() : -1, fileSize)
            << "nothing is put in its place, a file too large kept as it is";
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path)) << "and left empty";
    }
}

// A settings file whose byte-order mark names an encoding that some of its bytes are not in was read with U+FFFD in
// their place and no message. It is named with its line, as a file that cannot be read is, and left as it is.
TEST_F(FreshProfile, ASettingsFileHoldingBytesNotInTheEncodingOfItsMarkIsNamedWithItsLineAndLeftAsItIs) {
    const struct {
        const char* codec;
        QByteArray mark, broken;
    } forms[] = {
        {"UTF-8", "\xEF\xBB\xBF", "ST\xC3\x28HL"},
        {"UTF-8", "\xEF\xBB\xBF", "\xFF"},
        {"UTF-8", "\xEF\xBB\xBF", "\xED\xA0\x80STAHL"},
        {"UTF-8", "\xEF\xBB\xBF", "Stahl \xE2\x82"},
        {"UTF-16LE", "\xFF\xFE", QByteArray("\x00\xD8S\0", 4)},
        {"UTF-16BE", "\xFE\xFF", QByteArray("\xDC\x00\0S", 4)},
        {"UTF-16BE", "\xFE\xFF", QByteArray("\xD8\x3D\xD8\x3D\xDE\x00", 6)},
        {"UTF-32LE", QByteArray("\xFF\xFE\0\0", 4), QByteArray("\0\0\x11\0", 4)},
        {"UTF-32BE", QByteArray("\0\0\xFE\xFF", 4), QByteArray("\0\0\xD8\0", 4)},
    };
    for (const char* name : {"Kolt.000", "KOLT.INI"}) {
        for (const auto& [codec, mark, broken] : forms) {
            const QString path = file(name);
            SCOPED_TRACE(path.toStdString() + " " + codec + " " + broken.toHex().toStdString());
            QTextCodec* form = QTextCodec::codecForName(codec);
            const QByteArray bytes =
                mark + form->fromUnicode("[Optionen/Options]\r\nTest=0\r\n[Stahlliste/Steellist]\r\n000=>") + broken +
                form->fromUnicode(u"<\r\n001=>\u00e4\U0001F600<\r\n");
            writeFile(path, bytes);
            expectStartStoppedWith([&](const KoltStringTable& table) { return table.string(197).arg(path, "4"); });
            EXPECT_EQ(fileBytes(path), bytes) << "nothing is written over it";
            QFile::remove(path);
        }
    }
}

// A width of 2147483647 overflowed the column edges of the project total by diameter; a negative one drew its
// columns back over the plan names.
TEST_F(FreshProfile, ADiameterSummaryWidthNoPageHoldsFallsBackToItsDefaultWithAMessage) {
    CKoltDoc first;
    first.ReadModuleSettings();
    const QByteArray whole = fileBytes(file("Kolt.000"));
    ASSERT_TRUE(whole.contains("SumDiaPlanLength=450\r\nSumDiaDiamLength=175\r\n"));
    const struct {
        const char* key;
        const char* value;
        int plan;
        int diameter;
    } cases[] = {{"SumDiaPlanLength", "2147483647", 500, 175},
                 {"SumDiaPlanLength", "99999999999", 500, 175},
                 {"SumDiaDiamLength", "-175", 450, 200},
                 {"SumDiaDiamLength", "10001", 450, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QByteArray edited = whole;
        const QByteArray key = QByteArray(c.key) + "=";
        edited.replace(key + (c.plan == 500 ? "450" : "175"), key + c.value);
        ASSERT_NE(edited, whole);
        writeFile(file("Kolt.000"), edited);
        dialogs.messages.clear();
        CKoltDoc document;
        document.ReadModuleSettings();
        EXPECT_EQ(dialogs.messages,
                  QStringList{QString("The option %1 in %2 is \"%3\", which is outside 0 to 10000; %4 is used and "
                                      "written in its place.")
                                  .arg(c.key, file("Kolt.000"), c.value, c.plan == 500 ? "500" : "200")});
        EXPECT_EQ(koltDiameterSummary().planWidth, c.plan);
        EXPECT_EQ(koltDiameterSummary().diameterWidth, c.diameter);
        dialogs.messages.clear();
        CKoltDoc again;
        again.ReadModuleSettings();
        EXPECT_EQ(dialogs.messages, QStringList{}) << "the default stands in the file";
    }
}

// A face name is cut at 31 characters: one beyond the basic plane across the cut kept its first half.
TEST_F(FreshProfile, AFontFaceNameCutAtItsLimitKeepsNoHalfCharacter) {
    const QByteArray wide = QString::fromUtf8("\xF0\x9D\x94\x89").toUtf8();
    writeFile(file("KOLT.INI"), "\xEF\xBB\xBF[SchriftartDokument/CharacterFontDocument]\r\nlfFaceName=" +
                                    QByteArray(30, 'F') + wide + "\r\n[SchriftartUebersicht/CharacterFontSummary]\r\n"
                                    "lfFaceName=" + QByteArray(29, 'S') + wide + "x\r\n");
    CKoltDoc document;
    document.ReadModuleSettings();
    EXPECT_EQ(koltModuleSettings().documentFont.faceName, QString(30, 'F'));
    EXPECT_EQ(koltModuleSettings().summaryFont.faceName, QString(29, 'S') + QString::fromUtf8(wide))
        << "a character that fits stays whole";
}


// The module INI gives back the first 250 characters of a language's name: a library naming its language at greater
// length was taken for a new language at each update, in a slot and a language file of its own, until no slot was
// left.
TEST_F(FreshProfile, ALanguageNamedAtLengthKeepsItsSlotAcrossUpdatesOfItsLibrary) {
    QByteArray library = fileBytes(koltLibraryPath(0));
    const QString name = QStringLiteral("deutsch ") + QString(600, u'\u00e4');
    library.replace("\n132 = deutsch\n", "\n132 = " + name.toUtf8() + "\n");
    writeFile(koltLibraryPath(0), library);
    const QDateTime first = QDateTime::currentDateTime().addDays(-3);
    for (int update = 0; update < 3; ++update) {
        SCOPED_TRACE(update);
        ASSERT_TRUE(setFileTime(koltLibraryPath(0), first.addSecs(3600 * update)));
        CKoltDoc document;
        document.ReadModuleSettings();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
        EXPECT_EQ(document.m_aLanguageSuffix[0], "000");
        EXPECT_TRUE(document.m_aLanguageName[0].startsWith(name.left(250))) << document.m_aLanguageName[0].size();
        for (int slot = 2; slot < 10; ++slot)
            EXPECT_TRUE(document.m_aLanguageName[slot].isEmpty()) << slot;
        EXPECT_TRUE(fileBytes(file("KOLT.INI"))
                        .contains("\r\nLanguage0=" + koltLibraryPath(0).toUtf8() + "," + fileStamp(koltLibraryPath(0)).toUtf8()))
            << "the slot's library takes the new time";
    }
    EXPECT_FALSE(QFileInfo::exists(file("Kolt.002")));
}
// A registered language whose library came to name another registered one (that language's table put in its place)
// never had its file made again: after "File not found" once, every later start asked about each of its 191 texts.
TEST_F(FreshProfile, ALanguageWhoseLibraryNamesAnotherIsMadeFromTheModulesOwnOnce) {
    CKoltDoc first;
    first.ReadModuleSettings();
    ASSERT_TRUE(dialogs.messages.isEmpty());
    writeFile(koltLibraryPath(0), fileBytes(koltLibraryPath(1)));
    ASSERT_TRUE(setFileTime(koltLibraryPath(0), QDateTime::currentDateTime().addDays(-1)));
    // Its file lost, or cut short.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        const QByteArray language = fileBytes(file("Kolt.000"));
        QFile::remove(file("Kolt.000"));
        if (cut)
            writeFile(file("Kolt.000"), language.left(200));
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(start);
            dialogs.messages.clear();
            setCurrentStringTable(nullptr);
            CKoltDoc document;
            document.ReadModuleSettings();
            EXPECT_EQ(document.m_strLanguage, "deutsch");
            const QStringList once = {koltLibraryPath(0) + " gehört nicht zu deutsch, Sprachdatei wird ersatzweise aus " +
                                      koltLibraryPath(1) + " erzeugt"};
            EXPECT_EQ(dialogs.messages, start == 0 ? once : QStringList()) << dialogs.messages.size();
            const QByteArray made = fileBytes(file("Kolt.000"));
            EXPECT_TRUE(made.contains("[Language]\r\n000=>deutsch<\r\n001=>KOLT Reinforcement")) << made.left(300).toStdString();
            EXPECT_FALSE(made.contains("=@"));
        }
    }
}

/// The files of `folder` whose names read "kolt.000", in any case.
QStringList filesNamedKolt000(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("kolt.000")}, QDir::Files | QDir::System);
}

// On a fresh profile whose general language's library is gone or names no language, no slot holds the current
// language: the first start was silent, the second said "File not found", and the option reads made that file of
// options alone, so that every start after asked about each of its 191 texts. The module's own language is read in
// its place, the user is told once, and no file is made for the language without a slot.
TEST_F(FreshProfile, ACurrentLanguageWithoutSlotReadsTheModulesOwnAndSaysSoOnce) {
    const QByteArray german = fileBytes(koltLibraryPath(0));
    QByteArray badName = german;
    badName.replace("\n132 = deutsch\n", "\n132 = deut\\xsch\n");
    const std::optional<QByteArray> libraries[] = {std::nullopt, QByteArray(), QByteArray("[7]\n300 = B A R\n"),
                                                   badName};
    const QString told = koltLibraryPath(0) + " nicht gefunden, Sprachdatei wird ersatzweise aus " + koltLibraryPath(1) +
                         " erzeugt";
    for (const auto& library : libraries) {
        SCOPED_TRACE(library ? library->left(40).toStdString() : "gone");
        removeLanguageFiles();
        QFile::remove(koltLibraryPath(0));
        if (library)
            writeFile(koltLibraryPath(0), *library);
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            const std::unique_ptr<CKoltDoc> document = start(QStringLiteral("deutsch"));
            ASSERT_EQ(dialogs.messages.size(), run == 0 ? 1 : 0);
            if (run == 0) {
                EXPECT_EQ(dialogs.messages.front(), told);
            }
            EXPECT_EQ(document->m_strLanguageFile, file("Kolt.001"));
            EXPECT_EQ(document->m_strLanguage, "english");
            EXPECT_EQ(document->m_aSteelListTexts[0], "B A R   S C H E D U L E");
            EXPECT_EQ(filesNamedKolt000(folder.path()), QStringList());
        }
        EXPECT_TRUE(fileBytes(file("KOLT.INI")).contains("aktuelleSprache/currentLanguage=deutsch\r\n"))
            << "the language chosen stays, for its library to serve once it is back";
    }
    // Once it is back, the language is the current one again.
    writeFile(koltLibraryPath(0), german);
    const std::unique_ptr<CKoltDoc> back = start(QStringLiteral("deutsch"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(back->m_strLanguage, "deutsch");
    EXPECT_EQ(back->m_aSteelListTexts[0], "S T A H L L I S T E");
}

// A settings folder that the user cannot write (made read-only, or another user's) told the user that the
// module's own library was not found, though it was there, and the list printed without texts. The folder is
// named, and the texts of the libraries serve the list all the same. The start runs as another user, whom the
// folder's mode holds, as it does not hold root; a profile written before the folder became read-only is read. A
// folder that is not there and cannot be made, below a read-only one, is as good as one that cannot be written: the
// start-up has said so, and the texts serve the list.
TEST_F(FreshProfile, ASettingsFolderThatCannotBeWrittenIsNamedAndTheListKeepsItsTexts) {
    const passwd* user = ::getpwnam("u4001");
    if (const auto child = qvx::testing::child_arguments()) {
        if (user == nullptr || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)
            ::_exit(2);
        qvx::q::set_run_data_folder(child->at(1));
        QVX_KoltGlobals::instance()->localDataFolder = QString::fromStdString(child->at(0)) + QLatin1Char('/');
        const std::unique_ptr<CKoltDoc> document = start(QString::fromStdString(child->at(2)));
        QFile result(QString::fromStdString(child->at(3)));
        if (!result.open(QIODevice::WriteOnly))
            ::_exit(3);
        result.write((dialogs.messages.join('|') + '\n' + document->m_aSteelListTexts[0] + '\n').toUtf8());
        result.close();
        ::_exit(0);
    }
    if (::geteuid() != 0 || user == nullptr)
        GTEST_SKIP() << "needs root, who may run as another user";
    // Below the shared temporary folder, which the other user may reach, unlike the test's own.
    QTemporaryDir shared(QStringLiteral("/tmp/qvx-kolt-profile-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString profile = shared.filePath("profile");
    const QString installed = shared.filePath("installed");
    ASSERT_TRUE(QDir().mkpath(installed + "/core/catalogue"));
    const auto library = [&installed](int slot) {
        return installed + "/core/catalogue/" + QFileInfo(koltLibraryPath(slot)).fileName();
    };
    for (int slot : {0, 1})
        ASSERT_TRUE(QFile::copy(koltLibraryPath(slot), library(slot)));
    qvx::q::set_run_data_folder(installed.toStdString());
    const struct {
        const char* what;
        const char* language;
        bool written;  ///< a start wrote the profile before the folder became read-only
        const char* text;
        bool made = true;  ///< the profile folder is there; else it is to be made in the read-only one
    } cases[] = {
        {"a new profile", "english", false, "B A R   S C H E D U L E"},
        {"a new profile", "deutsch", false, "S T A H L L I S T E"},
        {"a profile written before", "deutsch", true, "S T A H L L I S T E"},
        {"a profile folder that cannot be made", "english", false, "B A R   S C H E D U L E", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.language);
        QDir(profile).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(profile));
        const QString settings = c.made ? profile : profile + "/Quorvex/2026";
        if (c.written) {
            QVX_KoltGlobals::instance()->localDataFolder = profile + QLatin1Char('/');
            start(QString::fromLatin1(c.language));
            ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        }
        const QStringList before = QDir(profile).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(::chown(QFile::encodeName(profile).constData(), user->pw_uid, user->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(profile).constData(), 0555), 0);
        const QString result = shared.filePath("result");
        QFile::remove(result);
        const pid_t child = qvx::testing::start_child(
            {settings.toStdString(), installed.toStdString(), c.language, result.toStdString()});
        ASSERT_GT(child, 0);
        ASSERT_EQ(qvx::testing::exit_code_of(child, "a start as another user"), 0);
        const QStringList said = QString::fromUtf8(fileBytes(result)).split('\n');
        ASSERT_EQ(said.size(), 3) << fileBytes(result).toStdString();
        // A first start reads every library, the module's own last, whose texts its messages then have.
        const QString told = QString("The settings folder %1 cannot be written: the list is printed with the texts "
                                     "of its language, and the settings of this start are not kept.")
                                 .arg(profile);
        EXPECT_EQ(said[0], c.written || !c.made ? QString() : told);
        EXPECT_EQ(said[1], c.text);
        EXPECT_EQ(QDir(profile).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
        ::chmod(QFile::encodeName(profile).constData(), 0755);
    }
}

// A settings folder on a full disk told the user that the module's own library was not found, though it was there,
// and the list printed without texts. The settings file is named with the system's reason, and the texts serve the
// list all the same.
TEST_F(FreshProfile, ASettingsFolderOnAFullDiskIsNamedAndTheListKeepsItsTexts) {
    const QString full = file("full");
    ASSERT_TRUE(QDir().mkpath(full));
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs to mount a small file system";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } const unmount{QFile::encodeName(full)};
    {
        QFile filling(full + "/filling");
        ASSERT_TRUE(filling.open(QIODevice::WriteOnly));
        while (filling.write(QByteArray(4096, 'x')) > 0 && filling.flush()) {
        }
    }
    QVX_KoltGlobals::instance()->localDataFolder = full + QLatin1Char('/');
    const struct {
        const char* language;
        const char* text;
    } cases[] = {{"english", "B A R   S C H E D U L E"}, {"deutsch", "S T A H L L I S T E"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::unique_ptr<CKoltDoc> document = start(QString::fromLatin1(c.language));
        EXPECT_EQ(document->m_aSteelListTexts[0], c.text);
        EXPECT_TRUE(dialogs.messages.filter("nicht gefunden").isEmpty()) << dialogs.messages.join('|').toStdString();
        const QString told = "Problems with the file: " + full + "/KOLT.INI, Error: No space left on device";
        EXPECT_EQ(dialogs.messages.filter(told).size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList("filling"));
    }
}

// Where no slot holds the current language and the module's own library is gone or empty too, no table gives any
// text: the first start said ": kolt.000" (the message's own text was gone with the table), made that file of options
// alone, and every later start asked about each of its 191 texts; a language of no slot and no file read the profile's
// folder as its language file and the start failed. Each start now says plainly that the list prints without texts,
// once, and makes no language file.
TEST_F(FreshProfile, WithNoTableAtAllEachStartSaysSoOnceAndMakesNoLanguageFile) {
    const struct {
        const char* language;
        std::optional<QByteArray> english;
    } cases[] = {{"deutsch", std::nullopt},
                 {"deutsch", QByteArray()},
                 {"deutsch", QByteArray("\x01\xff garbage [[[ ===\n")},
                 {"francais", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << ", English "
                                        << (c.english ? c.english->left(8).toStdString() : "gone"));
        removeLanguageFiles();
        for (int slot : {0, 1})
            QFile::remove(koltLibraryPath(slot));
        if (c.english)
            writeFile(koltLibraryPath(1), *c.english);
        const QString told = koltLibraryPath(1) + QString(" nicht gefunden, die Liste wird ohne Texte gedruckt");
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            std::unique_ptr<CKoltDoc> document;
            ASSERT_NO_THROW(document = start(QString::fromLatin1(c.language)));
            EXPECT_EQ(dialogs.messages, QStringList{told});
            EXPECT_EQ(document->m_aSteelListTexts[0], QString());
            EXPECT_EQ(QDir(folder.path()).entryList({"kolt.0*"}, QDir::Files), QStringList());
        }
    }
}

// A language that no slot holds, where the module's own library is gone, read the profile's folder as its language file
// and the start failed. The language a slot holds gives the texts, and the user is told once.
TEST_F(FreshProfile, WithoutTheModulesOwnTableALanguageOfNoSlotReadsOneThatASlotHolds) {
    QFile::remove(koltLibraryPath(1));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        std::unique_ptr<CKoltDoc> document;
        ASSERT_NO_THROW(document = start(QStringLiteral("francais")));
        EXPECT_EQ(dialogs.messages, run == 0 ? QStringList{"francais steht nicht in der Sprachtabelle, Texte werden "
                                                           "aus " +
                                                           file("Kolt.000") + " gelesen"}
                                             : QStringList());
        EXPECT_EQ(document->m_aSteelListTexts[0], "S T A H L L I S T E");
        EXPECT_EQ(QDir(folder.path()).entryList({"kolt.0*"}, QDir::Files), QStringList{"Kolt.000"});
    }
}

// A language that no slot holds, on a fresh profile whose module INI names no language file yet, was told as
// "File not found" with the profile's folder as the file. It is told as a language the table does not hold.
TEST_F(FreshProfile, ALanguageThatNoSlotHoldsIsNamedInItsNotice) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::unique_ptr<CKoltDoc> document = start(QStringLiteral("francais"));
        EXPECT_EQ(dialogs.messages, run == 0 ? QStringList{"francais steht nicht in der Sprachtabelle, Texte werden "
                                                           "aus " +
                                                           file("Kolt.001") + " gelesen"}
                                             : QStringList());
        EXPECT_EQ(document->m_aSteelListTexts[0], "B A R   S C H E D U L E");
    }
}

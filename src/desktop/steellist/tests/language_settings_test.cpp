#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "document/kolt_doc.h"
#include "plugin/kolt_module_plugin.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/q/profile.h"
#include "plugin_fixture.h"
#include "qvx/q/run_data.h"
#include "recording_dialogs.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"
#include "test_files.h"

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

    /// The settings part of opening a steel list, as one plug-in entry does it.
    void open(CKoltDoc& document) {
        const KoltIniSession session;
        document.FindModuleIni();
        document.KoltIniLesen();
        document.ReadLanguageTable();
        document.InitLanguage();
        document.ReadOptions();
    }

    void TearDown() override {
        qvx::q::set_run_data_folder(installed);
        setCurrentStringTable(nullptr);
    }

    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    std::filesystem::path installed;

    QTemporaryDir folder;
    RecordingDialogs dialogs;
};

TEST_F(FreshProfile, IsWrittenWholeOnceAndLeftAloneTheSecondTime) {
    CKoltDoc first;
    open(first);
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
    open(second);
    for (const char* name : {"KOLT.INI", "Kolt.000", "Kolt.001"}) {
        EXPECT_EQ(fileBytes(file(name)), before[name]) << name;
        EXPECT_EQ(QFileInfo(file(name)).lastModified(), times[name]) << name;
    }
}

TEST_F(FreshProfile, LanguageFilesGoBesideAModuleIniFoundElsewhere) {
    QDir().mkpath(file("program"));
    writeFile(file("program/kolt.ini"), "");
    CKoltDoc document;
    open(document);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(QVX_KoltGlobals::instance()->moduleIni, file("program/kolt.ini"));
    EXPECT_EQ(document.m_strLanguageFile, file("program/Kolt.000"));
    EXPECT_TRUE(fileBytes(file("program/Kolt.000")).contains("[StahlListe/SteelList]"));
    EXPECT_FALSE(QFileInfo::exists(file("Kolt.000")));
}

TEST_F(FreshProfile, KeepsHandEditsAndRewritesTheMissingMark) {
    CKoltDoc first;
    open(first);
    QByteArray edited = fileBytes(file("Kolt.000"));
    edited.replace("DruckformStab/PrintShapeBar=2", "DruckformStab/PrintShapeBar=3");
    edited.replace("Ueberlaenge/OverLenght=0", "Ueberlaenge/OverLenght=@");
    edited.replace("TextBearbeiteteEisen/TextBentBars=", "TextBearbeiteteEisen/TextBentBars=" + QByteArray(300, 'x'));
    writeFile(file("Kolt.000"), edited);

    CKoltDoc second;
    open(second);
    EXPECT_EQ(second.m_Options.m_DruckformStab, 3);
    EXPECT_EQ(second.m_Options.m_TextBearbeiteteEisen, QString(254, 'x'));
    const QByteArray after = fileBytes(file("Kolt.000"));
    EXPECT_TRUE(after.contains("DruckformStab/PrintShapeBar=3"));
    EXPECT_TRUE(after.contains("Ueberlaenge/OverLenght=0\r\n"));
    EXPECT_TRUE(after.contains(QByteArray(300, 'x'))) << "a long value stays whole in the file";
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
    open(first);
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
    open(second);
    const QByteArray after = fileBytes(file("Kolt.000"));
    EXPECT_TRUE(after.contains("004=>Laenge|<\r\n")) << "an edited text stays";
    EXPECT_TRUE(after.contains("005=>" + first.m_aSteelListTexts[5].toUtf8() + "<\r\n")) << "a missing text comes back";
    EXPECT_EQ(second.m_aSteelListTexts[1], "o") << "first and last character go, framed or not";
    EXPECT_TRUE(
        fileBytes(file("KOLT.INI")).contains("Language0=" + library.toUtf8() + "," + fileStamp(library).toUtf8()));
}

TEST_F(FreshProfile, RegenerationCompletesTheLanguageFileAsItIsSpelt) {
    CKoltDoc first;
    open(first);
    // The German file as another system names it, with a text edited and an option lost.
    QByteArray german = fileBytes(file("Kolt.000"));
    german.replace("000=>S T A H L L I S T E<", "000=>S T A H L<");
    german.replace("SchriftFaktor_2=0.8\r\n", "");
    ASSERT_TRUE(QFile::remove(file("Kolt.000")));
    writeFile(file("KOLT.000"), german);
    ASSERT_TRUE(setFileTime(koltLibraryPath(0), QDateTime::currentDateTime().addSecs(120)));

    CKoltDoc second;
    open(second);
    EXPECT_FALSE(QFileInfo::exists(file("Kolt.000"))) << "no second file beside it";
    EXPECT_EQ(second.m_strLanguageFile, file("KOLT.000"));
    EXPECT_EQ(second.m_aSteelListTexts[0], "S T A H L");
    EXPECT_TRUE(fileBytes(file("KOLT.000")).contains("SchriftFaktor_2=0.8\r\n"));
}

TEST_F(FreshProfile, AMissingLibraryIsReplacedByTheModulesOwn) {
    ASSERT_TRUE(QFile::remove(koltLibraryPath(0)));
    writeFile(file("KOLT.INI"), "[Language]\r\nLanguage0=000,deutsch\r\n");
    CKoltDoc document;
    open(document);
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
    open(again);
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
    EXPECT_EQ(settings.dxf[22].value, DxfValue(0.0)) << "a height that is no number";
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
    open(document);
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

TEST_F(LanguageOfAList, WhoseFileIsMissingIsPrintedWithoutItsTexts) {
    const QString path = list("plan.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    // A current language that no slot holds keeps the language file the module INI names, which is gone.
    const QString ini = folder.filePath("profile/KOLT.INI");
    QByteArray settings = fileBytes(ini);
    settings.replace("currentLanguage=english", "currentLanguage=francais");
    settings.replace("currentLanguageFile=kolt.001", "currentLanguageFile=Kolt.005");
    writeFile(ini, settings);

    EXPECT_TRUE(plugin->openFile(path));
    EXPECT_EQ(dialogs.messages, QStringList{"File not found: " + folder.filePath("profile/Kolt.005")});
    EXPECT_TRUE(QFileInfo(folder.filePath("plan.rpq")).isFile());
    EXPECT_TRUE(plugin->closeFile(path));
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

TEST(LanguageTexts, GroupsHaveTheirSizes) {
    std::vector<std::size_t> sizes;
    for (const TextGroup& group : textGroups())
        sizes.push_back(group.entries.size());
    for (const TextGroup& group : captionGroups())
        sizes.push_back(group.entries.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{21, 28, 10, 23, 9, 7, 8, 22, 3, 28, 8, 27, 20, 30, 30, 10, 4, 4}));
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

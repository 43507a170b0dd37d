// The mesh cutting sketch as the module draws it into the DXF drawing beside a list it closes, read back by a
// CAD reader: the layers its texts stand on, and the options of the language file that shape it.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "document/kolt_doc.h"
#include "file_bytes.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin_fixture.h"

namespace {

const QString meshList = QStringLiteral(
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\nM M1 6 Q188A 2.30 3.00\nM M2 2 Q257A 2.15 4.50\n");

const QString options = QStringLiteral("Optionen/Options");

/// What the CAD reader finds in the drawing at `path`; it fails the test when the reader refuses the file.
QJsonObject readBack(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QVX_TEST_SOURCE_DIR "/dxf_summary.py"), path});
    EXPECT_TRUE(qvx::testing::finishes(reader, "python reading the DXF file", std::chrono::seconds(60)));
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

/// The texts of the drawing's blocks that stand on `layer`.
QStringList textsOn(const QJsonObject& drawing, const QString& layer) {
    QStringList texts;
    for (const QJsonValue text : drawing["text_layers"].toArray())
        if (text.toArray()[1].toString() == layer)
            texts << text.toArray()[0].toString();
    return texts;
}

/// The least and most x of the texts of `block`, from the "text_x" of a drawing read back.
std::pair<double, double> extentOf(const QJsonObject& textX, const QString& block) {
    const QJsonArray extent = textX[block].toArray();
    return {extent[0].toDouble(), extent[1].toDouble()};
}

class SketchDrawing : public PluginTest {
  protected:
    /// Opens and closes the mesh list once, so that the module writes its language files.
    void SetUp() override {
        PluginTest::SetUp();
        drawListOf(QStringLiteral("first.klt"));
        dialogs.messages.clear();
    }

    /// Opens and closes the mesh list as `name`; what the CAD reader finds in the drawing beside it.
    QJsonObject drawListOf(const QString& name, const QString& content = meshList) {
        const QString path = list(name, content);
        EXPECT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        if (document) {
            options_ = {document->m_Options.m_NachkommaStelle, document->m_Options.m_Mattenmasstab,
                        document->m_SchriftFaktor1, document->m_SchriftFaktor2};
            languageFile_ = document->m_strLanguageFile;
        }
        EXPECT_TRUE(plugin->closeFile(path));
        return readBack(folder.filePath(QFileInfo(name).completeBaseName() + ".dxf"));
    }

    struct Options {
        int decimals = 0;
        float meshFactor = 0;
        float fontFactor1 = 0;
        float fontFactor2 = 0;
    } options_;
    /// The language file the list last opened took its options from.
    QString languageFile_;
};

// The gross steel table beside the sketch drew its texts on the mesh outline's layer, so that freezing the
// outlines hid them.
TEST_F(SketchDrawing, TheGrossSteelTableWritesItsTextsOnTheTextLayerAndItsLinesOnTheTableLayer) {
    const QJsonObject drawing = drawListOf(QStringLiteral("meshes.klt"));
    EXPECT_EQ(drawing["audit_errors"].toInt(), 0);
    const QStringList texts = textsOn(drawing, QStringLiteral("T__KOLT_Text"));
    for (const char* text : {"Total steel amount gross", "Total weight gross (kg)", "Q188A", "Q257A"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(" | ").toStdString();
    EXPECT_EQ(textsOn(drawing, QStringLiteral("T__KOLT_Mattenumriss")), QStringList())
        << "the outline layer holds the outlines alone";
    const QJsonObject lines = drawing["line_layers"].toObject();
    EXPECT_GT(lines["T__KOLT_Tabelle"].toInt(), 10) << "the table's frame";
    EXPECT_GT(lines["T__KOLT_Mattenumriss"].toInt(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// The table layer holds the frames alone, so that hiding it hides no text: the weight table drew its title on
// it.
TEST_F(SketchDrawing, NoTextOfAListsPicturesStandsOnTheTableLayer) {
    for (const char* summary : {"SummeBiegeListe/SummaryBendingList", "SummeBiegeListe2/SummaryBendingList2"})
        setLanguageFileKey(QString::fromUtf8(summary), QString::fromUtf8(summary), QStringLiteral("1"));
    const QString path = list(QStringLiteral("all.klt"),
                              meshList + "ECHO BGFM JA\nM L1 2 LM1 2.00 5.00 'BST 500 MB' 4.5\n"
                                         "LILR 0 10 150 8 10D 2 2 25 25\nLIQU 250 6 6 0 0 25 25\n"
                                         "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\nA S1 4 DS25 0.0125\n");
    ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(plugin->closeFile(path));
    const QJsonObject drawing = readBack(folder.filePath(QStringLiteral("all.dxf")));
    EXPECT_EQ(drawing["audit_errors"].toInt(), 0);
    EXPECT_GT(drawing["blocks"].toObject().size(), 6) << "the sketch, the list meshes, the bending list and summaries";
    EXPECT_EQ(textsOn(drawing, QStringLiteral("T__KOLT_Tabelle")), QStringList());
    EXPECT_TRUE(textsOn(drawing, QStringLiteral("T__KOLT_Text"))
                    .contains(QStringLiteral("Reinforcement Summary BST 500 SA")));
    EXPECT_GT(drawing["line_layers"].toObject()["T__KOLT_Tabelle"].toInt(), 40);
}

// Decimals of the mesh dimensions in metres: a negative number printed the format text ("%1.-3f") as every
// dimension. A value the module cannot use, or a text that is no number, falls back to its default with a message,
// and the default is written in its place; every usable one prints as it says.
TEST_F(SketchDrawing, MeshDimensionsInMetresPrintUsableDecimalsAndFallBackFromOthersWithAMessage) {
    setLanguageFileKey(options, QStringLiteral("Mattenmasze_in_m/MeshMeasure_m"), QStringLiteral("1"));
    const struct {
        const char* decimals;
        const char* width;  ///< how mesh M1's width of 2.30 m prints
        const char* why;    ///< why it is refused; null when it is used
    } cases[] = {
        {"-3", "2.30", "which is outside 0 to 6"},
        {"7", "2.30", "which is outside 0 to 6"},
        {"abc", "2.30", "which is not a number the option can hold"},
        {"2,5", "2.30", "which is not a number the option can hold"},
        {"0", "2", nullptr},
        {"1", "2.3", nullptr},
        {"4", "2.3000", nullptr},
        {"6", "2.300000", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        dialogs.messages.clear();
        setLanguageFileKey(options, QStringLiteral("NachkommaStelle/AfterDecimalPoint"), QString::fromUtf8(c.decimals));
        const QStringList texts = textsOn(drawListOf(QStringLiteral("decimals.klt")), QStringLiteral("T__KOLT_Masse"));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.width))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.filter(QStringLiteral("%")).isEmpty()) << texts.join(" | ").toStdString();
        if (c.why) {
            ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
            EXPECT_EQ(dialogs.messages[0],
                      QStringLiteral("The option NachkommaStelle/AfterDecimalPoint in %1 is \"%2\", "
                                     "%3; 2 is used and written in its place.")
                          .arg(languageFile_, QString::fromUtf8(c.decimals), QString::fromUtf8(c.why)));
            EXPECT_EQ(readIniString(options, QStringLiteral("NachkommaStelle/AfterDecimalPoint"), QString(),
                                    languageFile_),
                      QStringLiteral("2"));
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
            EXPECT_EQ(options_.decimals, QString::fromUtf8(c.decimals).toInt());
        }
    }
}

// The other options read as numbers that a list divides by or sizes its texts with: the mesh scale fell back
// to 1:100 silently, and a text size factor of 0 or "nan" went on unchecked.
TEST_F(SketchDrawing, AMeshScaleOrTextSizeTheModuleCannotUseFallsBackToItsDefaultWithAMessage) {
    const struct {
        const char* key;
        const char* value;
        const char* fallback;
        const char* range;  ///< empty when the value is used
        float Options::*option;
        float expected;
        bool number = true;  ///< false for a text that is no number
    } cases[] = {
        {"Mattenmasstab/MeshScale", "0", "100", "1 to 1000000", &Options::meshFactor, 1.0f},
        {"Mattenmasstab/MeshScale", "-50", "100", "1 to 1000000", &Options::meshFactor, 1.0f},
        {"Mattenmasstab/MeshScale", "50", "100", "", &Options::meshFactor, 2.0f},
        {"SchriftFaktor_1", "0", "1.0", "0.1 to 10", &Options::fontFactor1, 1.0f},
        {"SchriftFaktor_1", "nan", "1.0", "0.1 to 10", &Options::fontFactor1, 1.0f},
        {"SchriftFaktor_2", "-0.7", "0.7", "0.1 to 10", &Options::fontFactor2, 0.7f},
        {"SchriftFaktor_2", "11", "0.7", "0.1 to 10", &Options::fontFactor2, 0.7f},
        {"SchriftFaktor_2", "0.5", "0.7", "", &Options::fontFactor2, 0.5f},
        {"Mattenmasstab/MeshScale", "0%1", "100", "1 to 1000000", &Options::meshFactor, 1.0f, false},
        {"SchriftFaktor_1", "20%2 %4", "1.0", "0.1 to 10", &Options::fontFactor1, 1.0f, false},
        {"SchriftFaktor_2", "0,5", "0.7", "0.1 to 10", &Options::fontFactor2, 0.7f, false},
    };
    const Options shipped = options_;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        dialogs.messages.clear();
        const QString key = QString::fromUtf8(c.key);
        const QString before = readIniString(options, key, QString(), languageFile_);
        setLanguageFileKey(options, key, QString::fromUtf8(c.value));
        drawListOf(QStringLiteral("options.klt"));
        Options expected = shipped;
        expected.*c.option = c.expected;
        EXPECT_EQ(options_.meshFactor, expected.meshFactor);
        EXPECT_EQ(options_.fontFactor1, expected.fontFactor1);
        EXPECT_EQ(options_.fontFactor2, expected.fontFactor2);
        if (*c.range) {
            const QString why = c.number ? QStringLiteral("which is outside ") + QString::fromUtf8(c.range)
                                         : QStringLiteral("which is not a number the option can hold");
            EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("The option %1 in %2 is \"%3\", %4; %5 is used and "
                                                                   "written in its place.")
                                                        .arg(key, languageFile_, QString::fromUtf8(c.value), why,
                                                             QString::fromUtf8(c.fallback))});
            EXPECT_EQ(readIniString(options, key, QString(), languageFile_), QString::fromUtf8(c.fallback));
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        }
        setLanguageFileKey(options, key, before);
    }
}

// The column widths of the list-mesh table and of the summaries were read unchecked: a width of 2147483647
// wrapped the borders summed from it round, so that the table's texts stood ten kilometres left of the sheet,
// and one of none or less (a blank reads as 0) laid its texts over those beside it.
TEST_F(SketchDrawing, ATableColumnWidthTheModuleCannotUseFallsBackToItsDefaultWithAMessage) {
    const QString summary = QStringLiteral("SummeBiegeListe/SummaryBendingList");
    setLanguageFileKey(summary, summary, QStringLiteral("1"));
    const QString tables = meshList + "M L1 2 LM1 2.00 5.00 'BST 500 MB' 4.5\nLILR 0 10 150 8 10D 2 2 25 25\n"
                                      "LIQU 250 6 6 0 0 25 25\nP 1 4 12 3.00\nP 2 10 16 2.35\n";
    const QStringList blocks{"LISTENMATTE1", "SUMMEBIEGELISTE1"};
    const QJsonObject shipped = drawListOf(QStringLiteral("widths.klt"), tables)["text_x"].toObject();
    for (const QString& block : blocks) ASSERT_TRUE(shipped.contains(block)) << block.toStdString();
    const RefusedSetting cases[] = {
        {"Listenmatte/ListMeshes", "Space_Gewicht/Space_Weight", "2147483647", "160"},
        {"Listenmatte/ListMeshes", "Space_Bezeichnung/Space_Description", "-350", "350"},
        {"SummeBiegeListe/SummaryBendingList", "Space_Laenge/Space_Length", "99999999999", "250"},
        {"SummeBiegeListe/SummaryBendingList", "Space_Anzahl/Space_Number", "-1", "150"},
        {"SummeBiegeListe/SummaryBendingList", "Space_AbBemerkung/Space_AbComment", "10001", "300"},
        {"Listenmatte/ListMeshes", "Space_Stababstand/Space_BarDistance", "", "95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        dialogs.messages.clear();
        const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
        setLanguageFileKey(section, key, QString::fromUtf8(c.value));
        const QJsonObject drawn = drawListOf(QStringLiteral("widths.klt"), tables)["text_x"].toObject();
        for (const QString& block : blocks)
            EXPECT_EQ(extentOf(drawn, block), extentOf(shipped, block))
                << block.toStdString() << " is drawn with the default widths";
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("The option %1 in %2 is \"%3\", which is outside 1 to "
                                                               "10000; %4 is used and written in its place.")
                                                    .arg(key, languageFile_, QString::fromUtf8(c.value),
                                                         QString::fromUtf8(c.fallback))});
        EXPECT_EQ(readIniString(section, key, QString(), languageFile_), QString::fromUtf8(c.fallback));
    }
    dialogs.messages.clear();
    setLanguageFileKey(QStringLiteral("Listenmatte/ListMeshes"), QStringLiteral("Space_Gewicht/Space_Weight"),
                       QStringLiteral("10000"));
    const QJsonObject wide = drawListOf(QStringLiteral("widths.klt"), tables)["text_x"].toObject();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_GT(extentOf(wide, "LISTENMATTE1").second, extentOf(shipped, "LISTENMATTE1").second)
        << "a usable width is used";
}

// The text heights and width factor of the module's DXF settings were taken as they stood: "nan" wrote texts
// of no height a CAD program reads, and 0 or -35 texts that no one sees; one that goes on past its number was read
// as its first digits without a word: a width factor of "1,5" drew every text at 1, a height of "35mm" or "3 5" at
// 3.5 or 0.3 mm, "0x20" at 3.2 mm. The distances between the drawing's cells were taken as any whole number: at 0 the
// second picture lay over the first, a negative one laid the columns out leftwards, and 1500000000 ran the third
// column's offset past what an int holds. They fall back to their defaults; every way a number is written reads as
// before.
TEST_F(SketchDrawing, ADxfSettingTheModuleCannotUseFallsBackToItsDefaultWithAMessage) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    const QString dxf = QStringLiteral("DXF_Parameter");
    const QJsonObject shipped = drawListOf(QStringLiteral("heights.klt"));
    ASSERT_FALSE(shipped["text_heights"].toArray().isEmpty());
    ASSERT_GE(shipped["inserts"].toArray().size(), 2);
    const QString distances = QStringLiteral("which is outside 1 to 100000");
    const QString noNumber = QStringLiteral("which is not a number the option can hold");
    const QString margins = QStringLiteral("which is outside -100000 to 100000");
    const struct {
        const char* key;
        const char* value;
        const char* fallback;
        QString why;
    } cases[] = {
        {"SchriftHoehe1/FontHeight1", "nan", "35", "which is outside 1 to 10000"},
        {"SchriftHoehe1/FontHeight1", "-35", "35", "which is outside 1 to 10000"},
        {"SchriftHoehe2/FontHeight2", "0", "25", "which is outside 1 to 10000"},
        {"SchriftBreitenfaktor/FontWidth", "inf", "0.7", "which is outside 0.1 to 10"},
        {"SchriftBreitenfaktor/FontWidth", "1,5", "0.7", noNumber},
        {"SchriftHoehe1/FontHeight1", "35mm", "35", noNumber},
        {"SchriftHoehe2/FontHeight2", "3 5", "25", noNumber},
        {"SchriftHoehe1/FontHeight1", "0x20", "35", noNumber},
        {"SchriftHoehe2/FontHeight2", "abc", "25", noNumber},
        {"SchriftHoehe2/FontHeight2", "-25%1", "25", noNumber},
        {"Abstand_X/Distance_X", "0", "2100", distances},
        {"Abstand_X/Distance_X", "-2100", "2100", distances},
        {"Abstand_X/Distance_X", "1500000000", "2100", distances},
        {"Abstand_Y/Distance_Y", "0", "2970", distances},
        {"Abstand_Y/Distance_Y", "-2970", "2970", distances},
        {"RandOben/TopMargin", "2147483647", "50", margins},
        {"RandUnten/BottomMargin", "-2147483648", "50", margins},
        {"RandUnten/BottomMargin", "100001", "50", margins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        dialogs.messages.clear();
        const QString key = QString::fromUtf8(c.key);
        writeIniString(dxf, key, QString::fromUtf8(c.value), ini);
        const QJsonObject drawn = drawListOf(QStringLiteral("heights.klt"));
        EXPECT_EQ(drawn["text_heights"], shipped["text_heights"]);
        EXPECT_EQ(drawn["style_widths"], shipped["style_widths"]);
        EXPECT_EQ(drawn["layers"], shipped["layers"]);
        EXPECT_EQ(drawn["inserts"], shipped["inserts"]);
        ASSERT_FALSE(dialogs.messages.isEmpty());
        EXPECT_EQ(dialogs.messages[0],
                  QStringLiteral("The option %1 in %2 is \"%3\", %4; %5 is used and written in its place.")
                      .arg(key, ini, QString::fromUtf8(c.value), c.why, QString::fromUtf8(c.fallback)));
        EXPECT_EQ(readIniString(dxf, key, QString(), ini), QString::fromUtf8(c.fallback));
    }
    for (const char* height : {"3.5e1", "+35", "35.0", "350e-1"}) {
        SCOPED_TRACE(height);
        dialogs.messages.clear();
        writeIniString(dxf, QStringLiteral("SchriftHoehe1/FontHeight1"), QString::fromUtf8(height), ini);
        EXPECT_EQ(drawListOf(QStringLiteral("heights.klt"))["text_heights"], shipped["text_heights"]);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
    writeIniString(dxf, QStringLiteral("Abstand_X/Distance_X"), QStringLiteral("3000"), ini);
    const QJsonArray wide = drawListOf(QStringLiteral("heights.klt"))["inserts"].toArray();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_DOUBLE_EQ(wide[1].toArray()[1].toDouble(), 3000 * 0.005) << "a usable distance is used";
}

// The drawing draws the cutting sketch and the summary tables after the bending lists, which leave the millimetre
// switch of the list they drew: the sketch printed the meshes in millimetres after a bar bending list in
// millimetres (2885 for a mesh side of 2.885 m, which the printed sketch gives as 289 cm), and the summaries the
// bar sums in millimetres after a mesh bending list in millimetres (7050 for the 7.05 m the bar schedule prints).
// Each takes its own list's switch, as the printed report does.
TEST_F(SketchDrawing, TheSketchAndTheSummariesOfTheDrawingPrintInTheirOwnListsUnit) {
    const QString summary = QStringLiteral("SummeBiegeListe/SummaryBendingList");
    const QString weights = QStringLiteral("SummeBiegeListe2/SummaryBendingList2");
    setLanguageFileKey(summary, summary, QStringLiteral("1"));
    setLanguageFileKey(weights, weights, QStringLiteral("1"));
    const QString bars = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
    const QString meshes = QStringLiteral("BiegeListeMattDIN/BendingListMeshDIN");
    const QString head = QStringLiteral(
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BGFM JA\nECHO MSK JA\nP 1 3 10 2.345\n"
        "P 2 2 16 4.0105\nBGFM A3 - - 0.2525 3.5055 0.2525\n"
        "M M1 2 Q257A 2.2995 5.5015\n");
    const struct {
        const QString& millimetres;  ///< the list whose bending list draws last, in millimetres
        QString meshes;
        QStringList shown, notShown;
    } cases[] = {
        {bars,
         "M M2 3 Q188A 1.515 2.885\n",
         {"151.5", "288.5", "230", "550.2", "7035", "8022"},
         {"1515", "2885", "2300"}},
        {meshes,
         "BGFM A3 - - 0.5 1.2995 0.5\nM M2 3 Q188A 1.515 2.885\n",
         {"1515", "2885", "7.05", "15.07"},
         {"7050", "8020", "15070"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millimetres.toStdString());
        setLanguageFileKey(c.millimetres, QStringLiteral("Millimeter"), QStringLiteral("1"));
        QStringList texts;
        for (const QJsonValue text : drawListOf(QStringLiteral("units.klt"), head + c.meshes)["texts"].toArray())
            texts << text.toString().trimmed();
        for (const QString& shown : c.shown)
            EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
        for (const QString& wrong : c.notShown)
            EXPECT_FALSE(texts.contains(wrong)) << wrong.toStdString();
        setLanguageFileKey(c.millimetres, QStringLiteral("Millimeter"), QStringLiteral("0"));
    }
}

}  // namespace

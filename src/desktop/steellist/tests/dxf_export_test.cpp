/*
 * Checks the DXF drawing at two levels: the lines a DxfContext builds and the file a CAD reader
 * makes sense of. A context gets its parameters and header first, then one block for each picture:
 * DxfBeginBlock opens it, writeText and writeLine fill it, and DxfEndBlockAndInsert closes and
 * places it, as does beginning the next one. The direct tests read the lines as pairs of code and
 * value, or write a file and hand it to dxf_summary.py. The fixture's tests run a whole document,
 * in most cases from reading and printing a list to ExportDxf.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "dxf_reading.h"
#include "export/dxf_context.h"
#include "plugin/ini_access.h"
#include "print/page_geometry.h"
#include "print_fixture.h"
#include "settings/module_settings.h"

namespace {

// DXF is a run of line pairs, a numeric group code and its value, so tests ask for a code and not
// for a line number.
std::vector<DxfGroup> groupsOf(const DxfContext& dxf) {
    return dxfGroups(dxf.fileLines());
}

/// A context with the default parameters and its header written.
DxfContext startedDrawing() {
    DxfContext dxf;
    dxf.g_DxfMode = 1;
    dxf.DxfWriteHeader();
    return dxf;
}

/// What the CAD reader finds in the drawing at `path`; it fails the test when the reader refuses the file.
QJsonObject readBack(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KOLT_TEST_SOURCE_DIR "/dxf_summary.py"), path});
    EXPECT_TRUE(qvx::testing::finishes(reader, "python reading the DXF file", std::chrono::seconds(60)));
    // Output that is no JSON becomes an empty object without an error, and a missing key then
    // reads as 0 or as an empty array. A count of 0 alone therefore does not show that the file
    // was read.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

/// Writes the drawing of `dxf` to `path`; false when the file cannot be written.
bool writeDrawing(const DxfContext& dxf, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The context keeps its lines without line ends, so each gets one here.
    for (const QByteArray& line : dxf.fileLines())
        file.write(line + '\n');
    // Writing is buffered, and a failure may show only when the buffer goes to the disk, so the
    // result of the flush is what is returned.
    return file.flush();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which fails the comparison with any expected
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DxfDrawing, ListsTenLayersWithTheirPensBehindACountOfFive) {
    const std::vector<DxfGroup> groups = groupsOf(startedDrawing());
    QStringList names;
    QList<int> pens;
    for (const DxfEntity& layer : entitiesOf(groups, "LAYER")) {
        names << layer.value(2);
        pens << layer.value(62).toInt();
        // Group 6 is the line type and group 70 the flags, where 0 means neither frozen nor
        // locked. Group 62, read above, is the colour number that serves as the pen.
        EXPECT_EQ(layer.values({6, 70}), (QStringList{"Continuous", "0"}));
    }
    EXPECT_EQ(names, (QStringList{"T__KOLT_Legende", "T__KOLT_Biegeform", "T__KOLT_Hilfslinie", "T__KOLT_Masse",
                                  "T__KOLT_Text", "T__KOLT_Tabelle", "T__KOLT_Mattenumriss", "T__KOLT_Mattenschnitt",
                                  "T__KOLT_Mattenposition", "T__KOLT_MattenPosRahmen"}));
    EXPECT_EQ(pens, (QList<int>{7, 2, 1, 1, 2, 3, 2, 1, 3, 1}));
    // In a table's head the name, group 2, is followed directly by the count, group 70, so the
    // group after the one found here is the count.
    const auto table = std::find_if(groups.begin(), groups.end(),
                                    [](const DxfGroup& group) { return group.code == 2 && group.value == "LAYER"; });
    ASSERT_NE(table, groups.end());
    EXPECT_EQ(table[1].code, 70);
    EXPECT_EQ(table[1].value, "5");
    const DxfEntity style = entityAt(groups, "STYLE");
    // Group 2 is the style's name, 41 its width factor, 42 the last height used and 3 the font
    // file.
    EXPECT_EQ(style.values({2, 41, 42, 3}), (QStringList{"MONOTXT8", "0.700000", "0.087500", "monotxtd.shx"}));
    EXPECT_EQ(groups.back().value, "EOF");
}

TEST(DxfDrawing, TakesItsLayersPensAndGridFromTheModuleIni) {
    DxfContext dxf;
    // A key gives the German and the English name of one entry, parted by a slash.
    dxf.parameters = DxfParameters::fromSettings({{"Layer_Text/Layer_Text", QString("Texte")},
                                                  {"Stiftnummer_Text/PenNumber_Text", 5},
                                                  {"Abstand_X/Distance_X", 1000},
                                                  {"SchriftHoehe1/FontHeight1", 40.0}});
    // Pens are stored by layer number less 16, so the array starts at 0. DxfKeyword's list has a
    // layer name at 16 as well.
    EXPECT_EQ(dxf.parameters.pens[DxfLayer::text - 16], 5);
    EXPECT_EQ(dxf.parameters.distanceX, 1000);
    EXPECT_DOUBLE_EQ(dxf.parameters.textHeight1, 40);
    // The settings above do not give this distance, so the default remains: 2970 tenths of a
    // millimetre, the height of an A4 page.
    EXPECT_EQ(dxf.parameters.distanceY, 2970);
    const struct {
        int index;
        const char* entry;
    } keywords[] = {{0, "SECTION"}, {15, "Continuous"}, {16, "T__KOLT_Biegeform"}, {18, "Texte"},
                    {25, "T__KOLT_Hilfslinie"}, {26, "MATTENSKIZZE"}, {30, "GESAMTSTAHLLISTE"}, {31, ""}};
    // The INI's layer name shows up among the fixed words of the file, at 18. Index 31 holds no
    // word and gives an empty text.
    for (const auto& k : keywords) EXPECT_EQ(dxf.DxfKeyword(k.index), k.entry) << k.index;
}

TEST(DxfDrawing, LayerNamesOfTheIniThatNoDrawingHoldsAreMadeUsableAndASharedLayerIsListedOnce) {
    DxfContext dxf;
    // An empty or blank name falls back to the default, while a character that no name may hold
    // becomes "_". "Bewehrung" and "BEWEHRUNG" differ in case only and so count as one layer, with
    // two pens asked for it.
    dxf.parameters = DxfParameters::fromSettings({{"Layer_Text/Layer_Text", QString("")},
                                                  {"Layer_Legende/Layer_Legend", QString("   ")},
                                                  {"Layer_Masse/Layer_Measure", QString("Achse 1/2")},
                                                  {"Layer_Hilfslinie/Layer_Helpline",
                                                   QString::fromUtf8("Hilfe \xF0\x9D\x94\x85")},
                                                  {"Layer_Biegeform/Layer_BendingForm", QString("Biege\rform")},
                                                  {"Layer_Tabelle/Layer_Tabs", QString("Bewehrung")},
                                                  {"Stiftnummer_Tabelle/PenNumber_Tabs", 4},
                                                  {"Layer_Mattenumriss/Layer_MeshContours", QString("BEWEHRUNG")},
                                                  {"Stiftnummer_Mattenumriss/PenNumber_MeshContours", 6},
                                                  {"EinfügeLayer/InsertLayer", QString("")}});
    dxf.g_DxfMode = 1;
    dxf.DxfWriteHeader();
    PageGeometry page;
    dxf.g_DxfBlockKind = DxfBlockKind::bendingList;
    dxf.DxfBeginBlock(0, QString(), page);
    // Each text is drawn on another layer, so the reader can tell which name an entity carries and
    // not only which names the table lists.
    for (const int layer : {DxfLayer::text, DxfLayer::legend, DxfLayer::measure, DxfLayer::table}) {
        dxf.g_DxfLayer = layer;
        dxf.writeText(QString::number(layer));
    }
    dxf.g_DxfLayer = DxfLayer::bendingForm;
    // A DXF value ends with its line, so a line break inside a text would be taken for the next
    // group code. Both kinds of break come back as spaces.
    dxf.writeText(QStringLiteral("Zeile 1\rZeile 2\nZeile 3"));
    dxf.DxfEndBlockAndInsert();

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layers.dxf"));
    ASSERT_TRUE(writeDrawing(dxf, path));
    const QJsonObject summary = readBack(path);
    EXPECT_EQ(summary["audit_errors"].toInt(), 0);
    QStringList textLayers;
    // The second element of each pair is the layer.
    for (const QJsonValue text : summary["text_layers"].toArray())
        textLayers << text.toArray()[1].toString();
    // The names come in the order the texts were written, and they match those in the table: an
    // entity must name its layer exactly as the table spells it.
    EXPECT_EQ(textLayers, (QStringList{"T__KOLT_Text", "T__KOLT_Legende", "Achse 1_2", "Bewehrung", "Biege_form"}));
    EXPECT_EQ(summary["texts"].toArray().last().toString(), "Zeile 1 Zeile 2 Zeile 3");
    // Of the two pens asked for the shared layer, 4 and 6, the one of the layer listed first
    // stays.
    EXPECT_EQ(summary["layers"].toObject()["Bewehrung"].toInt(), 4);
    EXPECT_EQ(summary["inserts"].toArray().size(), 1);
    // An empty insert layer gives "0", the layer that a DXF drawing has by definition.
    EXPECT_EQ(entityAt(groupsOf(dxf), "INSERT").value(8), "0");

    QStringList listed;
    for (const DxfEntity& layer : entitiesOf(groupsOf(dxf), "LAYER")) listed << layer.value(2);
    // Nine names remain of ten, because the mesh contours share the table's layer. The character
    // made of two UTF-16 halves gives a single "_".
    EXPECT_EQ(listed, (QStringList{"T__KOLT_Legende", "Biege_form", "Hilfe _", "Achse 1_2",
                                   "T__KOLT_Text", "Bewehrung", "T__KOLT_Mattenschnitt", "T__KOLT_Mattenposition",
                                   "T__KOLT_MattenPosRahmen"}));
}

// The text style is a name of the drawing's tables like a layer, and every TEXT names it: one that no drawing
// holds makes CAD programs refuse the file, so it is made usable the way the layer names are.
TEST(DxfDrawing, TheTextStyleOfTheIniIsMadeUsableForTheTableAndEveryText) {
    // Blank names fall back to the default style. Angle brackets and the semicolon become "_", as
    // does U+2264, which the narrow code page lacks; dots, spaces and the sharp s are kept.
    const struct {
        const char* ini;
        const char* style;
    } cases[] = {{"", "MONOTXT8"},          {"   ", "MONOTXT8"},    {"MONO<8>", "MONO_8_"},
                 {"Iso;3.5", "Iso_3.5"},    {"Schrift\xE2\x89\xA4", "Schrift_"}, {"Iso 3.5", "Iso 3.5"},
                 {"Stra\xC3\x9F" "e", "Stra\xC3\x9F" "e"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.ini);
        DxfContext dxf;
        dxf.parameters = DxfParameters::fromSettings({{"SchriftStilname/FaceName", QString::fromUtf8(each.ini)}});
        dxf.g_DxfMode = 1;
        dxf.DxfWriteHeader();
        PageGeometry page;
        dxf.DxfBeginBlock(0, QString(), page);
        dxf.writeText(QStringLiteral("x"));
        dxf.DxfEndBlockAndInsert();
        const QString expected = QString::fromUtf8(each.style);
        const std::vector<DxfGroup> groups = groupsOf(dxf);
        EXPECT_EQ(entitiesOf(groups, "STYLE").back().value(2), expected);
        // Group 7 of a text refers to its style by name, so it must equal the table's entry after
        // the same replacements.
        EXPECT_EQ(entityAt(groups, "TEXT").value(7), expected);
    }
}

TEST(DxfDrawing, LaysThePicturesOutOnAGridOfPagesInOneBlocksAndOneEntitiesSection) {
    DxfContext dxf = startedDrawing();
    PageGeometry page;
    dxf.g_DxfBlockKind = DxfBlockKind::bendingList;
    // The default grid has four columns, so the fifth picture is the first of the second row.
    for (int picture = 0; picture < 5; ++picture) {
        dxf.DxfBeginBlock(0, "Wand Achse 3", page);
        dxf.writeText(QString::number(picture));
        dxf.DxfEndBlockAndInsert();
    }
    // The page measures are relative to the cell: each picture starts 50 below its top and may
    // reach down to 50 above its foot, 50 - 2970 = -2920. They read the same in the second row as
    // in the first.
    EXPECT_EQ(page.g_CurrentY, -50);
    EXPECT_EQ(page.g_PageBottom, 50 - 2970);
    const std::vector<DxfGroup> groups = groupsOf(dxf);
    const auto inserts = entitiesOf(groups, "INSERT");
    const auto blocks = entitiesOf(groups, "BLOCK");
    ASSERT_EQ(inserts.size(), 5u);
    ASSERT_EQ(blocks.size(), 5u);
    // 200 page units make one drawing unit. The second row lies 2970 / 200 = 14.85 lower, and the
    // columns are 10.5 apart.
    const QStringList points[] = {{"0.000000", "0.000000"},
                                  {"10.500000", "0.000000"},
                                  {"21.000000", "0.000000"},
                                  {"31.500000", "0.000000"},
                                  {"0.000000", "-14.850000"}};
    for (std::size_t at = 0; at < inserts.size(); ++at) {
        // A block's name is made of the word for its kind, a running number that keeps it unique,
        // and the segment with its spaces turned into "_".
        const QString name = QStringLiteral("BIEGELISTE%1_Wand_Achse_3").arg(at + 1);
        EXPECT_EQ(inserts[at].value(2), name);
        EXPECT_EQ(inserts[at].value(8), "0");
        EXPECT_EQ(inserts[at].values({10, 20}), points[at]);
        EXPECT_EQ(blocks[at].values({2, 3}), (QStringList{name, name}));
        // The block's base point equals the point it is inserted at, so a reader shifts the
        // contents by nothing: what is drawn at drawing coordinates stays there.
        EXPECT_EQ(blocks[at].values({10, 20}), points[at]);
    }
    // Pictures and their inserts are made in turn, but the file must gather them: all blocks in
    // one section and all inserts in another.
    const auto sections = [&](const char* name) {
        return std::count_if(groups.begin(), groups.end(),
                             [&](const DxfGroup& group) { return group.code == 2 && group.value == name; });
    };
    EXPECT_EQ(sections("BLOCKS"), 1);
    EXPECT_EQ(sections("ENTITIES"), 1);
    // Every text lies inside its block, before the block's end.
    EXPECT_EQ(entitiesOf(groups, "TEXT").size(), 5u);
    EXPECT_EQ(entitiesOf(groups, "ENDBLK").size(), 5u);
}

TEST(DxfDrawing, CutsLongBlockNamesAndContinuesACellAtTheCurrentHeight) {
    DxfContext dxf = startedDrawing();
    PageGeometry page;
    dxf.g_DxfBlockKind = DxfBlockKind::summary;
    dxf.DxfBeginBlock(0, "Wand Achse 3 und Decke", page);
    // The name ends after 29 characters: "SUMMEBIEGELISTE1_" takes 17 and leaves 12 of the
    // segment.
    EXPECT_EQ(dxf.g_DxfBlockName, "SUMMEBIEGELISTE1_Wand_Achse_3");
    // A first argument of 1 stays in the same cell and goes on at the current height, -1000 / 200
    // = -5, where 0 would move to the next cell. The empty segment adds nothing to the name, not
    // even an underscore.
    page.g_CurrentY = -1000;
    dxf.DxfBeginBlock(1, QString(), page);
    EXPECT_EQ(dxf.g_DxfBlockName, "SUMMEBIEGELISTE2");
    EXPECT_DOUBLE_EQ(dxf.g_DxfInsertX, 0);
    EXPECT_DOUBLE_EQ(dxf.g_DxfInsertY, -5);
    dxf.DxfEndBlockAndInsert();
    // Beginning the second block ended and inserted the first.
    EXPECT_EQ(entitiesOf(groupsOf(dxf), "INSERT").size(), 2u);
}

TEST(DxfDrawing, BlockNamesTakeNoCharacterThatADxfNameCannotHold) {
    DxfContext dxf = startedDrawing();
    PageGeometry page;
    dxf.g_DxfBlockKind = DxfBlockKind::bendingList;
    // One character that cannot stand in a name gives one "_", and so does a space. In the last
    // case the cut at 29 characters falls between the two halves of a character, and the half left
    // over becomes "_" too.
    const struct {
        const char* segment;
        const char* name;
    } cases[] = {{"Decke 1/2", "BIEGELISTE1_Decke_1_2"},
                 {"Achse \"B\": 3?", "BIEGELISTE2_Achse__B___3_"},
                 {"<a>\\b|c*d=e;f`", "BIEGELISTE3__a__b_c_d_e_f_"},
                 {"\xC5\x90r", "BIEGELISTE4__r"},
                 {"Stra\xC3\x9F" "e \xC3\x98", "BIEGELISTE5_Stra\xC3\x9F" "e_\xC3\x98"},
                 // A character of two halves, which the narrow code page writes as "?", and one cut in half.
                 {"Wand \xF0\x9D\x94\x85", "BIEGELISTE6_Wand__"},
                 {"Wand 12345678901\xF0\x9D\x94\x85", "BIEGELISTE7_Wand_12345678901_"}};
    QStringList names;
    for (const auto& each : cases) {
        // Beginning a block ends the one before it, so a single end after the loop is enough for
        // the last.
        dxf.DxfBeginBlock(0, QString::fromUtf8(each.segment), page);
        EXPECT_EQ(dxf.g_DxfBlockName, QString::fromUtf8(each.name)) << each.segment;
        names << dxf.g_DxfBlockName;
        dxf.writeText(QStringLiteral("x"));
    }
    dxf.DxfEndBlockAndInsert();

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("names.dxf"));
    ASSERT_TRUE(writeDrawing(dxf, path));
    QStringList inserted;
    for (const QJsonValue insert : readBack(path)["inserts"].toArray())
        inserted << insert.toArray()[0].toString();
    // The reader has to find the same names in the same order: an insert whose name differs from
    // its block's would place nothing.
    EXPECT_EQ(inserted, names);
}

TEST(DxfDrawing, WritesEveryValueLineAndNarrowTexts) {
    DxfContext dxf = startedDrawing();
    PageGeometry page;
    dxf.DxfBeginBlock(0, QString(), page);
    // An empty text still needs its value line. If it were left out, the next group code would be
    // read as the value and all pairs after it would be shifted by one line.
    dxf.writeText(QString());
    dxf.writeText(QString::fromUtf8("Ø12 Straße Ő"));
    dxf.DxfEndBlockAndInsert();
    const std::vector<QByteArray> lines = dxf.fileLines();
    const auto empty = std::find(lines.begin(), lines.end(), QByteArray());
    ASSERT_NE(empty, lines.end());
    // The line before is the code of a text's content, 1, and the line after is the next code, 50,
    // the text's angle. So the empty line is the value itself.
    EXPECT_EQ(empty[-1], "1");
    EXPECT_EQ(empty[1], "50");
    // Texts are written with one byte for each character: D8 and DF are the diameter sign and the
    // sharp s, while U+0150 has no place in that code page and becomes "?".
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        QByteArray("\xD8"
                                   "12 Stra\xDF"
                                   "e ?")),
              lines.end());
}

using DxfExport = PrintedListTest;

// A turned text runs along its angle: a label slanted across a cell's right edge, or running downwards past its
// foot, reaches as far into the next cell or row as its characters go, and the next picture starts beyond it.
TEST(DxfDrawing, TurnedTextsAtACellsEdgeKeepTheNextPictureClear) {
    struct Case {
        const char* what;
        int columns;
        double angle, x, y;
        int hJust;
    };
    // With four columns the second picture stands to the right, with one column below, so each
    // text is turned towards the neighbour. The last one is right-aligned at 135 degrees: it ends
    // at its point and so starts far down to the right of it.
    const Case cases[] = {{"slanted at the right edge", 4, 30, 10.0, -5.0, 0},
                          {"slanted, centred at the right edge", 4, 20, 10.3, -5.0, 1},
                          {"running down past the foot", 1, 270, 5.0, -14.0, 0},
                          {"slanted down, right-aligned at the foot", 1, 135, 5.0, -14.5, 2}};
    const QTemporaryDir folder;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        DxfContext dxf = startedDrawing();
        dxf.parameters.columns = one.columns;
        PageGeometry page;
        dxf.DxfBeginBlock(0, "first", page);
        dxf.g_DxfTextHeight = 0.175;
        dxf.g_DxfTextAngle = one.angle;
        dxf.g_DxfHJust = one.hJust;
        dxf.g_DxfPointX = one.x;
        dxf.g_DxfPointY = one.y;
        // Sixty wide letters run well past the cell, which is 10.5 wide and 14.85 high.
        dxf.writeText(QString(60, u'W'));
        // Angle and alignment stay in the context until they are changed, so they are set back
        // before the second picture begins.
        dxf.g_DxfTextAngle = 0;
        dxf.g_DxfHJust = 0;
        dxf.DxfBeginBlock(0, "second", page);
        // This diagonal covers nearly the whole second cell, so its box overlaps whatever the
        // turned text reaches into. It is placed from the insert point, which is known only once
        // the block has begun.
        dxf.writeLine(dxf.g_DxfInsertX, dxf.g_DxfInsertY - 0.25, dxf.g_DxfInsertX + 10, dxf.g_DxfInsertY - 14);
        dxf.DxfEndBlockAndInsert();
        const QString path = folder.filePath("turned.dxf");
        ASSERT_TRUE(writeDrawing(dxf, path));
        const QJsonObject boxes = readBack(path)["block_boxes"].toObject();
        ASSERT_EQ(boxes.size(), 2);
        const auto rectangle = [&](const QString& name) {
            const QJsonArray box = boxes[name].toArray();
            return QRectF(QPointF(box[0].toDouble(), box[1].toDouble()), QPointF(box[2].toDouble(), box[3].toDouble()));
        };
        const QRectF common = rectangle(boxes.keys()[0]).intersected(rectangle(boxes.keys()[1]));
        // Boxes that touch, or overlap by no more than 0.01 in one direction, count as apart; the
        // reader's measures are floating-point numbers.
        EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
            << "the pictures share " << common.width() << " by " << common.height();
    }
}

TEST_F(DxfExport, WritesTheFileBesideTheSteelListWithDiameterSignsAsCodes) {
    // The comma in the list's name becomes "_" in the file's name, and the older file of that name
    // is replaced.
    document.m_SteelListBaseName = "Plan,A";
    write("Plan_A.dxf", "old");
    document.ExportDxf();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], koltString(221));
    const QByteArray bytes = fileBytes(folder.filePath("Plan_A.dxf"));
    EXPECT_TRUE(bytes.startsWith("0\nSECTION\n2\nHEADER\n0\nENDSEC\n"));
    EXPECT_TRUE(bytes.endsWith("0\nEOF\n"));
    // The mode is switched off at the end of an export, so that later drawing calls go to the
    // picture again and not into the DXF context.
    EXPECT_EQ(koltDxf().g_DxfMode, 0);

    // Byte lines lose their later empty lines unless asked otherwise. A DXF file has to keep them,
    // since an empty line is the value belonging to the code above it.
    document.WriteByteLines(folder.filePath("signs.dxf"), 1,
                            {"1", "", "1",
                             "\xD8"
                             "12 \xF8"},
                            1, EmptyLines::kept);
    EXPECT_EQ(fileBytes(folder.filePath("signs.dxf")), "1\n\n1\n%%c12 %%c\n");
}

TEST_F(DxfExport, AProjectTotalWritesItsDrawingBesideItsReport) {
    document.m_ProjectTotal = true;
    // A project total has no list folder and no list name, so the drawing takes the report's path
    // with .dxf in place of .rpq.
    document.m_strDocFolder.clear();
    document.m_SteelListBaseName.clear();
    document.m_strProjectReportFile = folder.filePath("Bridge.rpq");
    document.ExportDxf();
    EXPECT_TRUE(QFile::exists(folder.filePath("Bridge.dxf")));
    // A name put together from the two empty members would be just ".dxf", a file in the working
    // folder.
    EXPECT_FALSE(QFile::exists(".dxf"));

    document.m_strProjectReportFile.clear();
    // With no report file either, there is nothing to derive a name from, and the name stays
    // empty.
    EXPECT_EQ(document.DxfFileName(), QString());
}

TEST_F(DxfExport, FivePicturesOfTwoListsReadBackInACadReaderWithoutRecovery) {
    // Position 3 names the grade B500B and the others name none, so the list holds bars of two
    // grades. The last two records bring in the text "DS", with and without a diameter sign.
    ASSERT_TRUE(
        readList(QString::fromUtf8("P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\n"
                                   "P 3 2 12 3.00 '' B500B\nBGFM A3 - - 0.5 2.0 0.5\n"
                                   "A S1 4 DS25 0.0125\nA S2 3 ØDS 0.0125\n")));
    {
        const KoltIniSession session;
        document.ReadListLayouts();
    }
    document.m_Options.m_DruckformStab = 3;
    // The list is printed before the export, because the summary tables of the drawing use the
    // sums that printing leaves in the document.
    document.PrintSteelList();
    KoltModuleOptions& module = koltModuleOptions();
    module.g_SummeBiegeListe = 1;
    document.m_Options.m_Biegeliste = 1;
    document.m_Options.m_BendingshapeStab = 1;
    document.m_SegmentName = "Wand Achse 3";
    document.m_SteelListBaseName = "list";
    document.m_aSumBendTexts[1].clear();  // an empty text
    document.ExportDxf();

    const QJsonObject summary = readBack(folder.filePath("list.dxf"));
    EXPECT_EQ(summary["audit_errors"].toInt(), 0);
    const QJsonObject layers = summary["layers"].toObject();
    const std::pair<const char*, int> pens[] = {{"T__KOLT_Legende", 7},        {"T__KOLT_Biegeform", 2},
                                                {"T__KOLT_Hilfslinie", 1},     {"T__KOLT_Masse", 1},
                                                {"T__KOLT_Text", 2},           {"T__KOLT_Tabelle", 3},
                                                {"T__KOLT_Mattenumriss", 2},   {"T__KOLT_Mattenschnitt", 1},
                                                {"T__KOLT_Mattenposition", 3}, {"T__KOLT_MattenPosRahmen", 1}};
    for (const auto& [name, pen] : pens)
        EXPECT_EQ(layers[name].toInt(), pen) << name;

    const QJsonArray inserts = summary["inserts"].toArray();
    ASSERT_EQ(inserts.size(), 5);
    // Four pictures fill the first row at steps of 10.5, and the fifth opens the second row 14.85
    // lower.
    const double places[][2] = {{0, 0}, {10.5, 0}, {21, 0}, {31.5, 0}, {0, -14.85}};
    // Each kind of picture is numbered from 1 on its own, in the order of the drawing.
    const QString names[] = {"BIEGELISTE1_Wand_Achse_3", "BIEGELISTE2_Wand_Achse_3", "SUMMEBIEGELISTE1_Wand_Achse_3",
                             "SUMMEBIEGELISTE2_Wand_Achse_3", "SUMMEBIEGELISTE3_Wand_Achse_3"};
    for (int at = 0; at < inserts.size(); ++at) {
        const QJsonArray insert = inserts[at].toArray();
        EXPECT_EQ(insert[0].toString(), names[at]);
        EXPECT_NEAR(insert[1].toDouble(), places[at][0], 1e-9);
        EXPECT_NEAR(insert[2].toDouble(), places[at][1], 1e-9);
        // An insert alone does not show that its picture has contents, so each block must hold
        // more than ten entities.
        EXPECT_GT(summary["blocks"].toObject()[insert[0].toString()].toInt(), 10);
    }
    QStringList texts;
    for (const QJsonValue text : summary["texts"].toArray())
        texts << text.toString();
    // The diameter sign from the list's "ØDS" reaches the drawing as the CAD code "%%c".
    EXPECT_TRUE(texts.contains("%%cDS")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(""));
    // Position 2 weighs this much: 10 x 2.35 m = 23.50 m of 16 mm at 1.580 kg/m are 37.130 kg.
    EXPECT_TRUE(texts.contains("37.130"));
    EXPECT_TRUE(texts.contains("A3") && texts.contains("2.00")) << "a bent bar's shape code and its longest leg";
}

// The drawing holds a weight table for each bar grade, as the report does; each names its grade in its title, so
// that the tables of two grades can be told apart.
TEST_F(DxfExport, EachWeightTableOfTheDrawingNamesItsGrade) {
    ASSERT_TRUE(readList(QString::fromUtf8("P 1 4 12 3.00\nP 2 3 12 3.00 '' B500B\n")));
    {
        const KoltIniSession session;
        document.ReadListLayouts();
    }
    document.PrintSteelList();
    // This switch turns on the weight tables, whose titles start with the first of
    // m_aSumBend2Texts; g_SummeBiegeListe turns on the other summary.
    koltModuleOptions().g_SummeBiegeListe2 = 1;
    document.m_SteelListBaseName = "weights";
    document.ExportDxf();
    const QJsonObject summary = readBack(folder.filePath("weights.dxf"));
    QStringList titles;
    for (const QJsonValue text : summary["texts"].toArray())
        if (text.toString().startsWith(document.m_aSumBend2Texts.at(0)))
            titles << text.toString().trimmed();
    const QString title = document.m_aSumBend2Texts.at(0);
    // The bar that names no grade is listed under "BST 500 SA". The comparison covers the order as
    // well as the names.
    EXPECT_EQ(titles, QStringList({title + " BST 500 SA", title + " B500B"}));
}

// The drawing's summary tables come after the whole list has printed, where a bar type's sums were those of the
// last grade that used it. A grade's tables showed its unprocessed or bent bars' sums in place of its own, and lost
// the types only it uses. Each shows what the printed list shows under that grade: 4 x 5.00 m of 16 mm at
// 1.580 kg/m are 31.600 kg, 4 x 3.00 m of 12 mm at 0.888 kg/m 10.656 kg, together 42.256 kg; the unprocessed bars,
// 6 x 2.50 m of 12 mm, 13.320 kg; the bent bars, 2 x 2.90 m of 20 mm at 2.470 kg/m, 14.326 kg.
TEST_F(DxfExport, EachGradesSummaryShowsItsOwnBarsAsPrinted) {
    // The two marks are appended to the grade's name, so bars of one steel fall into three grades:
    // unmarked, " U" for unprocessed and " B" for bent bars.
    document.m_Options.m_TextBearbeiteteEisen = " B";
    document.m_Options.m_bTextBearbeiteteEisen = 1;
    document.m_Options.m_TextNichtBearbeiteteEisen = " U";
    document.m_Options.m_bTextNichtBearbeiteteEisen = 1;
    // Positions 1 and 2 have no shape record and keep the plain grade; shape 00 makes position 3
    // unprocessed, and A1 makes position 4 bent.
    ASSERT_TRUE(readList("P 1 4 16 5.00\nP 2 4 12 3.00\nP 3 6 12 2.50\nBGFM 00 - - 2.50\n"
                         "P 4 2 20 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.20\n"));
    document.MarkOverlengthPositions();
    {
        const KoltIniSession session;
        document.ReadListLayouts();
    }
    KoltModuleOptions& module = koltModuleOptions();
    module.g_SummeBiegeListe = 1;
    module.g_SummeBiegeListe2 = 1;
    document.PrintSteelList();
    // The printed lines are copied before the export, so the last check looks at the printing
    // alone.
    const QStringList printed = lines;
    document.m_SteelListBaseName = "grades";
    document.ExportDxf();

    QMap<QString, QStringList> tables;
    const QJsonObject blocks = readBack(folder.filePath("grades.dxf"))["block_texts"].toObject();
    for (const QJsonValue block : blocks) {
        QStringList texts;
        for (const QJsonValue text : block.toArray())
            texts << text.toString().trimmed();
        // A table is found by its first text, the title. value(0) gives an empty text for a block
        // without texts, where an index would be out of range.
        tables[texts.value(0)] = texts;
    }
    const QString summary = document.m_aSumBendTexts.at(0) + " ";
    const QString weights = document.m_aSumBend2Texts.at(0) + " ";
    // Rows run from the smaller diameter to the larger: 10.656 + 31.600 = 42.256. The summaries go
    // on with 0.000 and the total once more, while the weight table ends at its total.
    const struct {
        QString title;
        QStringList weights;  ///< of the rows and the totals
    } cases[] = {
        {summary + "BST 500 SA", {"10.656", "31.600", "42.256", "0.000", "42.256"}},
        {summary + "BST 500 SA U", {"13.320", "13.320", "0.000", "13.320"}},
        {weights + "BST 500 SA", {"10.656", "31.600", "42.256"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ASSERT_TRUE(tables.contains(c.title)) << tables.keys().join(" | ").toStdString();
        // Weights are the texts with exactly three decimals; lengths have two and drop out here.
        // The weights per metre have three as well, so those of the diameters used are taken out
        // one by one below.
        const QStringList drawn = tables[c.title].filter(QRegularExpression("^\\d+\\.\\d{3}$"));
        QStringList weighed;
        for (const QString& weight : drawn)
            if (!QStringList({"0.888", "1.580", "2.470"}).contains(weight))
                weighed << weight;
        EXPECT_EQ(weighed, c.weights) << tables[c.title].join(" | ").toStdString();
    }
    const QStringList titles = tables.keys();
    // Three titles match the three cases above, so no further table may appear under either
    // heading.
    EXPECT_EQ(titles.filter(QRegularExpression("^(" + summary + "|" + weights + ")")).size(), 3)
        << "the bent bars' grade has no table of its own: " << titles.join(" | ").toStdString();
    EXPECT_FALSE(printed.filter("42.256").isEmpty()) << "the printed grade weighs the same";
}

// Each picture of the drawing stands in a cell of its own. Where the module INI sets the cells closer than a page
// of a list is tall or wide, a bending list's pages and a cutting sketch's meshes reached into the cells beside and
// below them, their lines and texts drawn through each other's; the next row and the next column start beyond what
// was drawn, its texts as wide as the CAD reader measures them.
TEST_F(DxfExport, PicturesTallerOrWiderThanTheirCellsStandApart) {
    // Twelve bent positions make the bending list tall, and the two meshes give the cutting sketch
    // something to draw.
    QString body = QStringLiteral("M A 6 Q188A 2.30 3.00\nM B 2 Q188A 1.10 1.45\n");
    for (int number = 1; number <= 12; ++number)
        body += QStringLiteral("P %1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n").arg(number);
    // At 200 units to one, the cells shrink from a height of 14.85 to 1.5, and in the second round
    // also to a width of 2, far less than a picture needs.
    for (const char* distances : {"Abstand_Y/Distance_Y=300\n", "Abstand_X/Distance_X=400\nAbstand_Y/Distance_Y=300\n"}) {
        SCOPED_TRACE(distances);
        write("KOLT.INI", QByteArray("[DXF_Parameter]\n") + distances);
        // The INI has to be written before the settings are read, since the cell distances come
        // from it.
        document.ReadModuleSettings();
        ASSERT_TRUE(readList(body)) << dialogs.messages.join('|').toStdString();
        {
            const KoltIniSession session;
            document.ReadListLayouts();
        }
        document.SortMeshTypes();
        document.m_Options.m_Schneideskizze = 1;
        document.m_Options.m_RecomputeSketch = 1;
        document.m_Options.m_Biegeliste = 1;
        document.m_Options.m_BendingshapeStab = 1;
        document.m_SteelListBaseName = "cells";
        document.ExportDxf();

        const QJsonObject boxes = readBack(folder.filePath("cells.dxf"))["block_boxes"].toObject();
        // With at least six pictures on four columns there is a neighbour to the side and one
        // below to compare with.
        ASSERT_GE(boxes.size(), 6);
        const auto rectangle = [&](const QString& name) {
            const QJsonArray box = boxes[name].toArray();
            return QRectF(QPointF(box[0].toDouble(), box[1].toDouble()), QPointF(box[2].toDouble(), box[3].toDouble()));
        };
        const QStringList names = boxes.keys();
        for (int one = 0; one < names.size(); ++one)
            for (int other = one + 1; other < names.size(); ++other) {
                const QRectF common = rectangle(names[one]).intersected(rectangle(names[other]));
                EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
                    << names[one].toStdString() << " and " << names[other].toStdString() << " share "
                    << common.width() << " by " << common.height();
            }
    }
}

}  // namespace

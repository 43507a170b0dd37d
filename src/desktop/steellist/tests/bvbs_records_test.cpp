// The BVBS records of the steel lists: the record of a bent bar under every norm and whether or not its picture
// is drawn, texts in Latin-1 with their checksum, the header fields of bars and meshes, variants and failures.
#include "export/bvbs_records.h"

#include <QProcess>
#include <stdexcept>

#include "bending/bending_geometry.h"
#include "print_fixture.h"

namespace {

using kolt::BvbsListTexts;
using kolt::BvbsPosition;
using kolt::BvbsRecords;

// Drives the record writer by two routes and compares the bytes that come out. One route reads the
// text of a small list into a document and lets it write its records, either for a single bar or
// for the whole bending list; they gather in m_aBvbsLines. The other hands BvbsRecords a position,
// shape and variant rows built in memory, so that rounding, refusals and odd shapes need no list.
// The document keeps its lines and its BVBS option between runs, so a test that outputs repeatedly
// clears the one and sets the other to 1 each time.
const QString head = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nPLNR 7\n");
// The whole record expected of the bar most list tests read. "PLNR 7" gives r7, "P 1 4 12 3" gives
// mark p1, count n4, diameter d12 and length l3000, and "0.5 2.0 0.5" gives the three legs. The
// weight is 3 m at 0.888 kg/m, 2.664 kg, and s48 is four diameters. There is no j field, as the
// list has no project text.
const QByteArray uShape = "BF2D@Hr7@p1@l3000@n4@e2.664@d12@gB500A@s48@v@Gl500@w90@l2000@w90@l500@w0@C94@";

// A bending list whose picture column is 10 list units wide, and one whose picture column leaves no room.
kolt::PictureFrame pictureFrame(float oneRange) {
    kolt::PictureFrame frame;
    frame.oneRangeWidth = oneRange;
    frame.twoRangeWidth = 30;
    frame.threeRangeWidth = 40;
    frame.textHeight = 2.5f;
    return frame;
}

class BvbsRecordTest : public SteelListTest {
  protected:
    /// Reads `list` into `doc` and ties its first bar to its bar type.
    SM_POS readBar(const QString& list, CKoltDoc& doc) {
        doc.m_strDocFolder = document.m_strDocFolder;
        // The list goes to disk as UTF-16 with its byte order mark; the length 2 is given so that
        // exactly the two mark bytes are taken from the literal.
        EXPECT_TRUE(doc.ReadKltFile(write("list.klt", QByteArray("\xFF\xFE", 2) + utf16le(head + list))));
        EXPECT_FALSE(doc.m_BarPositions.empty());
        // Must follow the reading, since it ties the positions just read to their bar types; the
        // position returned is a copy taken after that.
        doc.PrepareBarTypeTable();
        return doc.m_BarPositions.front();
    }
    SM_POS readBar(const QString& list) { return readBar(list, document); }

    /// The records of `position` as the bending list writes them, with its picture fitted into `frame`.
    static std::vector<QByteArray> records(CKoltDoc& doc, const SM_POS& position,
                                           const kolt::PictureFrame& frame = pictureFrame(10)) {
        // Lines of an earlier call would otherwise be returned again, and the tests compare the
        // whole vector or take its first entry.
        doc.m_aBvbsLines.clear();
        const kolt::BendingGeometry geometry = doc.PositionGeometry(position, frame);
        doc.WriteBvbsRecord(position, &geometry);
        return doc.m_aBvbsLines;
    }
    std::vector<QByteArray> records(const SM_POS& position) { return records(document, position); }
};

TEST_F(BvbsRecordTest, WritesAUShapeAlikeUnderEveryNormWhetherOrNotItsPictureIsDrawn) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        // Each norm gets a document of its own, so nothing read under one norm carries over to the
        // next. Its catalogue tables are loaded here, before the list is read.
        CKoltDoc doc;
        doc.LoadCatalogueTables();
        const SM_POS bar =
            readBar(QStringLiteral("N4S %1\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n").arg(norm), doc);
        EXPECT_EQ(records(doc, bar), std::vector<QByteArray>{uShape});
        // A one-range width of 0 leaves the picture no room, yet the same bytes are expected: leg
        // lengths and angles must come from the shape and not from the fitted drawing.
        EXPECT_EQ(records(doc, bar, pictureFrame(0)), std::vector<QByteArray>{uShape});
    }
}

TEST_F(BvbsRecordTest, WritesTextsInLatin1AndSumsTheBytesWritten) {
    struct Case {
        QString projectText, mark;
        QByteArray header, checksum;
    };
    // The literal with \xfc is split because the "c" after it is a hexadecimal digit and would be
    // taken into the escape. In the second case "Ő" has no place in Latin-1 and goes as "?". In
    // the third the empty project text drops the j field altogether, and the "@" in the mark
    // becomes a blank, since "@" separates the fields.
    const Case cases[] = {
        {QStringLiteral("Brücke"), "1",
         QByteArray("BF2D@HjBr\xfc"
                    "cke@r7@p1@"),
         "C81@"},                                                 // UTF-8 would give 78
        {QStringLiteral("Őr"), "1", "BF2D@Hj?r@r7@p1@", "C67@"},  // the UTF-16 code units would give 82
        {"", "a@b", "BF2D@Hr7@pa b@", "C76@"},
    };
    SM_POS bar = readBar("P 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checksum.toStdString());
        document.m_ProjectTexts[0] = c.projectText;
        // Only the copy of the position is changed, while the project text is changed in the
        // document; the record takes the one from each.
        bar.mark = c.mark;
        const QByteArray line = records(bar).at(0);
        EXPECT_TRUE(line.startsWith(c.header)) << line.toStdString();
        EXPECT_TRUE(line.endsWith(c.checksum)) << line.toStdString();
    }
}

TEST_F(BvbsRecordTest, WritesNothingUnlessTheOptionAsksForIt) {
    const SM_POS bar = readBar("P 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n");
    // 2 is the value the option also has once the bending list has sent its records, so a further
    // call then adds no line.
    document.m_Options.m_BewehrungsdatenBVBS = 2;
    EXPECT_TRUE(records(bar).empty());
}

using BendingListRecords = PrintedListTest;

TEST_F(BendingListRecords, AreTheSameWhetherThePictureIsDrawnOrNot) {
    ASSERT_TRUE(readList("ECHO BVBS JA\nPLNR 7\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n"));
    document.ReadListLayouts();
    document.m_Options.m_Biegeliste = 1;
    const struct {
        const char* what;
        int bendingShape;
        int pictureColumnShown;
    } cases[] = {{"drawn", 1, 1}, {"only free forms drawn", 0, 1}, {"picture column hidden", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int pictureColumns = 0;
        // The picture column is looked up by its id, not by its place in the layout. Counting the
        // hits makes sure that the hidden case really hides a column: with none found, all cases
        // would run alike and still pass.
        for (SPALTE& column : document.m_Layouts[int(LayoutTable::barList)].columns) {
            if (column.m_Id != BendingColumn::picture)
                continue;
            column.m_Sichtbar = c.pictureColumnShown;
            ++pictureColumns;
        }
        ASSERT_EQ(pictureColumns, 1);
        document.m_Options.m_BendingshapeStab = c.bendingShape;
        // Has to be set again for each case, because OutputBendingList leaves the option at 2 and
        // the next run would send nothing.
        document.m_Options.m_BewehrungsdatenBVBS = 1;
        document.m_aBvbsLines.clear();
        document.OutputBendingList();
        EXPECT_EQ(document.m_aBvbsLines, std::vector<QByteArray>{uShape});
        EXPECT_EQ(document.m_Options.m_BewehrungsdatenBVBS, 2) << "the records are written once";
    }
}

TEST_F(BendingListRecords, WeighABarByItsTypeWhateverTheScheduleShowsOrWhetherItRuns) {
    ASSERT_TRUE(readList("ECHO BVBS JA\nPLNR 7\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n"));
    document.ReadListLayouts();
    document.m_Options.m_Biegeliste = 1;
    const struct {
        const char* what;
        int inch;
        bool schedulePrinted;
    } cases[] = {{"bending list alone", 0, false}, {"inch list, a table a diameter", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        document.m_Options.m_Inch = c.inch;
        // 39.37 is the number of inches in a metre. A weight taken per inch would show at once:
        // 0.888 / 39.37 is about 0.0226, and times 3 m that gives 0.068 instead of the 2.664 kg in
        // uShape.
        document.m_Options.m_Einheitenfaktor = c.inch != 0 ? 39.37 : 1.0;
        document.m_Options.m_DruckformStab = 1;  // shows the weight per inch in inch lists
        document.m_Options.m_BewehrungsdatenBVBS = 1;
        document.m_aBvbsLines.clear();
        // The first case outputs the bending list without the schedule having run, so the weight
        // cannot rest on something the schedule leaves behind; the second runs the schedule first,
        // so it must not be altered by it either.
        if (c.schedulePrinted)
            document.PrintSteelList();
        document.OutputBendingList();
        EXPECT_EQ(document.m_aBvbsLines, std::vector<QByteArray>{uShape});
    }
}

// A variant that a difference list took down to none, or that its list gives none, and a bar of none, have nothing
// for a machine to bend: they were sent as records of "@n0".
TEST_F(BendingListRecords, LeaveOutBarsAndVariantsOfNoPieces) {
    const QString shape = QStringLiteral("'' B500A\nBGFM A3 - - 0.5 2.0 0.5\nVAX 2\n");
    writeList("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\nVAX 2\n"
                         "VAXL 1 3.0 2.0\nVAXL 3 3.3 2.3\n");
    // The difference takes the old counts from the new ones: 5 - 1 leaves 4 pieces of the first
    // variant and 3 - 3 leaves none of the second. Position 2 has a variant of 0 pieces in the
    // list itself, and position 3 is a plain bar of 0 pieces.
    ASSERT_TRUE(readList("ECHO BVBS JA\nPLNR 7\nDIFF alt.klt\nP 1 8 12 3 " + shape + "VAXL 5 3.0 2.0\nVAXL 3 3.3 2.3\n" +
                         "P 2 6 12 3 " + shape + "VAXL 0 3.0 2.0\nVAXL 6 3.3 2.3\nP 3 0 12 3 '' B500A\n"
                         "BGFM A3 - - 0.5 2.0 0.5\n"));
    // All three positions are still in the document at this point, so it is the output that leaves
    // out the empty ones and not the reader.
    ASSERT_EQ(document.m_BarPositions.size(), 3u);
    ASSERT_EQ(variantCounts(document.m_BarPositions[0]), (std::vector<int>{4, 0}));
    document.ReadListLayouts();
    document.m_Options.m_Biegeliste = 1;
    document.m_Options.m_BewehrungsdatenBVBS = 1;
    document.OutputBendingList();
    QStringList sent;
    for (const QByteArray& line : document.m_aBvbsLines) {
        const int at = line.indexOf("@p");
        // Cuts out what stands between "@p" and "@e", that is mark, length and count, such as
        // "1.1@l3000@n4".
        sent << QString::fromLatin1(line.mid(at + 2, line.indexOf("@e") - at - 2));
    }
    // A variant keeps the number of its row when an earlier row is left out: the second row of
    // position 2 goes as 2.2, not as 2.1.
    EXPECT_EQ(sent, (QStringList{"1.1@l3000@n4", "2.2@l3300@n6"}));
    // Leaving out an empty bar or variant is no failure, so the user gets no message about it.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// An arc of many turns on a small radius spirals out to legs longer than a field holds: the record's failure
// ended the whole report without a word, so that the list did not open at all. The position is named and has no
// record; the others are sent.
TEST_F(BendingListRecords, NameAPositionWhoseLegsNoFieldHoldsAndSendTheOthers) {
    for (const char* arc : {"60 0.1", "300 1"}) {
        SCOPED_TRACE(arc);
        // The messages are compared as a whole list below, so that of the first arc must not
        // remain for the second.
        dialogs.messages.clear();
        ASSERT_TRUE(readList(QStringLiteral("ECHO BVBS JA\nPLNR 7\nP 1 2 12 3 '' B500A\nBGFM 67 - - %1\n"
                                            "P 2 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n")
                                 .arg(QLatin1String(arc))));
        document.ReadListLayouts();
        document.m_Options.m_Biegeliste = 1;
        document.m_Options.m_BewehrungsdatenBVBS = 1;
        document.m_aBvbsLines.clear();
        // The position that cannot be written comes first in the list, so the record of position 2
        // shows that the output goes on after the failure.
        ASSERT_NO_THROW(document.OutputBendingList());
        ASSERT_EQ(document.m_aBvbsLines.size(), 1u);
        EXPECT_TRUE(document.m_aBvbsLines[0].contains("@p2@l3000@")) << document.m_aBvbsLines[0].toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{"Position 1: its length or a leg of its shape is longer than a BVBS "
                                                "record holds, as a length in running metres or an arc of many turns "
                                                "on a small radius may be; the BVBS file has no record of it, nor of "
                                                "any variant of it that gives one."});
    }
}

// Records made from plain records, without a list.
struct Fixture {
    SM_POS position;
    BIEGEFORM shape;
    std::vector<VARL> variants;
    BvbsListTexts texts;
    double weightPerMetre = 1.58;

    // A straight bar of 16 mm and 1.5 m: one leg as long as the bar, and 1.5 m at 1.58 kg/m make
    // the 2.370 kg seen in many of the expected records. The tests change only what they are
    // about.
    Fixture() {
        position.mark = "P7";
        position.count = 2;
        position.diameter = 16;
        position.length = 1.5f;
        position.grade = "B500B";
        position.shapeIndex = 0;
        shape.shapeNumber = 1;
        shape.values[0] = 1.5f;
        shape.flags[0] = 0;
    }

    std::vector<QByteArray> records() {
        // The geometry is computed from a copy, so the shape stays as the test set it and
        // records() can be called again after a change to the position.
        BIEGEFORM normalised = shape;
        const kolt::BendingGeometry geometry =
            kolt::ComputeBendingGeometry(normalised, kolt::ShapeSetting{}, pictureFrame(10));
        // A negative shape index stands for a position without a shape: the writer then gets null
        // for both the shape and its points, although the geometry has been computed.
        const bool shaped = position.shapeIndex >= 0;
        return BvbsRecords({position, shaped ? &geometry.shape : nullptr, shaped ? &geometry.table.points : nullptr,
                            variants, weightPerMetre},
                           texts)
            .lines;
    }
    // Throws std::out_of_range when there is no record at all, so a test that expects one fails
    // instead of reading past the end.
    QByteArray record() { return records().at(0); }
};

TEST(BvbsRecords, WriteTheHeaderFieldsOfBarsAndMeshes) {
    struct Case {
        const char* what;
        void (*change)(Fixture&);
        const char* expected;  // the record up to its checksum block
    };
    // The s field of these bars is four diameters up to 16 mm and seven at 20 mm: 4 * 16 = 64, 4 *
    // 12.5 = 50, but 7 * 20 = 140. Field values are otherwise the metres of the fixture in
    // millimetres. The expected text may be any stretch of the record, so a case names only the
    // fields it is about.
    const Case cases[] = {
        {"bar of 16 mm", [](Fixture&) {}, "BF2D@HpP7@l1500@n2@e2.370@d16@gB500B@s64@v@Gl1500@w0@"},
        {"bar of 20 mm", [](Fixture& f) { f.position.diameter = 20; }, "d20@gB500B@s140@"},
        // The catalogue's 0.617 kg/m is 0.61699998 in single precision: a bar 2.50 m long weighs 1.5425 kg, 1.543 as
        // the list prints it.
        {"bar of 10 mm on a half gram",
         [](Fixture& f) {
             f.position.diameter = 10;
             f.position.length = f.shape.values[0] = 2.5f;
             // The suffix f matters: the member is a double, and 0.617 written as a double would
             // not carry the error of single precision. Multiplied out as it stands, the weight is
             // 1.54249995 kg and would round down to 1.542.
             f.weightPerMetre = 0.617f;
         },
         "@l2500@n2@e1.543@d10@"},
        // 1.01 m of 3.85 kg/m, both a hair low in single precision, are 3.8885 kg.
        {"bar of 25 mm on a half gram",
         [](Fixture& f) {
             f.position.diameter = 25;
             f.position.length = f.shape.values[0] = 1.01f;
             f.weightPerMetre = 3.85f;
         },
         "@l1010@n2@e3.889@d25@"},
        // A mesh of 5.25 by 2.30 m is 12.075 m2, a hair low in single precision, and weighs 36.4665 kg at 3.02 kg/m2.
        {"mesh on a half gram",
         [](Fixture& f) {
             f.position = SM_POS{};
             f.position.kind = 1;
             f.position.mark = "M2";
             f.position.count = 1;
             f.position.length = 5.25f;
             f.position.width = 2.3f;
             f.position.weight = 3.02;
             f.position.diameter2 = 6;
         },
         "@l5250@n1@e36.467@"},
        {"bar of 12.5 mm", [](Fixture& f) { f.position.diameter = 12.5f; }, "d12.5@gB500B@s50@"},
        {"bar of 7.25 mm", [](Fixture& f) { f.position.diameter = 7.25f; }, "d7.25@gB500B@s29@"},
        {"list texts",
         [](Fixture& f) {
             // The three texts stand in the order of their fields: j, r and i.
             f.texts = {"Bridge", "S-12", "b"};
         },
         "BF2D@HjBridge@rS-12@ib@pP7@"},
        {"no mark and no grade", [](Fixture& f) { f.position.mark.clear(), f.position.grade.clear(); },
         "BF2D@Hl1500@n2@e2.370@d16@s64@v@"},
        {"straight mesh, no type text",
         [](Fixture& f) {
             // Starting from an empty position drops the bar's diameter, grade and shape index.
             // The record of this mesh has no G block: its checksum follows "@v@" directly. The
             // weight is by area, 5 * 2.3 * 3.02 = 34.730 kg.
             f.position = SM_POS{};
             f.position.kind = 1;
             f.position.mark = "M1";
             f.position.count = 3;
             f.position.length = 5;
             f.position.width = 2.3f;
             f.position.weight = 3.02;
             f.position.diameter2 = 6;
             f.position.grade = "B500A";
         },
         "BFMA@HpM1@l5000@n3@e34.730@gB500A@s24@b2300@v@C"},
        {"mesh bent about its transverse axis without a diameter",
         [](Fixture& f) {
             f.position.kind = 1;
             f.position.diameter = 0;
             // With this length mode the legs go in a Gy block; the flat mesh further down, which
             // leaves the mode alone, has its legs in Gx, and there the leg is the width of 2 m,
             // not the length.
             f.position.lengthMode = 1;
             f.position.typeText = "Q188A";
             f.position.width = 2.3f;
             f.position.weight = 3.02;
         },
         "BFMA@HpP7@l1500@n2@e10.419@gB500B@s48@mQ188A@b2300@v@Gyl1500@w0@"},
        {"round stirrup",
         [](Fixture& f) {
             // Radius, turns and pitch: 0.25 m gives r250, 0.05 m gives g50, and of 5.4 turns only
             // the whole ones are sent, n5.
             f.shape.shapeNumber = 30, f.shape.values = {0.25f, 5.4f, 0.05f};
         },
         "BFWE@HpP7@l1500@n2@e2.370@d16@gB500B@s64@v@Gr250@w360@n5@g50@"},
        {"round stirrup \"77\"",
         [](Fixture& f) {
             f.shape.shapeNumber = 31, f.shape.values = {0.25f, 5.4f, 0.05f};
         },
         "BFWE@HpP7@l1500@n2@e2.370@d16@gB500B@s64@v@Gr250@w360@n5@g50@"},
        {"no picture", [](Fixture& f) { f.shape.shapeNumber = 39; }, "@v@Gl1500@w0@"},
        {"flat mesh", [](Fixture& f) { f.position.kind = 1, f.position.width = 2, f.shape.shapeNumber = 41; },
         "@v@Gxl2000@w0@"},
        {"a leg under 10 mm",
         [](Fixture& f) {
             // The leg of 9 mm is left out, and the record begins with the leg of 1000 mm.
             f.shape.shapeNumber = 3, f.shape.values = {0.009f, 1.0f};
         },
         "@v@Gl1000@w0@C"},
        {"\"D2\" as corners",
         [](Fixture& f) {
             // Each group of x, y and z is the step from one corner to the next, not a position.
             // The third value runs along y at both ends, the second goes up and down again along
             // z (300, then -300), and the first spans x between them.
             f.shape.shapeNumber = 27, f.shape.values = {0.4f, 0.3f, 0.2f};
         },
         "BF3D@HpP7@l1500@n2@e2.370@d16@gB500B@s64@v@Gx0@y200@z0@x0@y0@z300@x400@y0@z0@x0@y0@z-300@x0@y200@z0@C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture;
        c.change(fixture);
        const std::string record = fixture.record().toStdString();
        EXPECT_NE(record.find(c.expected), std::string::npos) << record;
    }
}

TEST(BvbsRecords, RefuseARecordOfANegativeLengthCountDiameterOrWeight) {
    // The first bad field in the order of the record, l, n, e, d, is the one named. A length of
    // -1.5 m also makes the weight negative, but l is reported; a negative diameter leaves the
    // weight as it is, since that comes from the weight per metre, so d is reached.
    const struct {
        const char* what;
        void (*change)(Fixture&);
        const char* message;
    } cases[] = {
        {"count", [](Fixture& f) { f.position.count = -3; }, "field n of a BVBS record takes no negative number, not -3."},
        {"length", [](Fixture& f) { f.position.length = -1.5f; }, "field l of a BVBS record takes no negative number"},
        {"weight of its bar type", [](Fixture& f) { f.weightPerMetre = -1.58; }, "field e of a BVBS record"},
        {"diameter", [](Fixture& f) { f.position.diameter = -16; }, "field d of a BVBS record"},
        {"variant's count",
         [](Fixture& f) {
             VARL row;
             row.count = -2, row.length = 1.5f, row.values[0] = 1.5f;
             f.variants = {row};
             f.position.count = row.count;
             f.position.firstVariant = 0;
             f.position.variantCount = 1;
         },
         "field n of a BVBS record takes no negative number, not -2."},
        // Its weight, of its width, comes first.
        {"mesh's width",
         [](Fixture& f) {
             f.position.kind = 1, f.position.width = -2.3f, f.position.weight = 3.02, f.shape.shapeNumber = 41;
         },
         "field e of a BVBS record takes no negative number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture;
        c.change(fixture);
        try {
            const QByteArray sent = fixture.record();
            ADD_FAILURE() << "sent as " << sent.toStdString();
        } catch (const std::range_error& failure) {
            // Only std::range_error is caught, so any other exception fails the test. The text is
            // searched for a part, as it may say more than the case gives.
            EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
        }
    }
}

TEST(BvbsRecords, WriteOneRecordPerVariantWithItsOwnDimensions) {
    Fixture fixture;
    fixture.shape.shapeNumber = 3;
    fixture.shape.values = {0.3f, 1.0f};
    // The first dimension is flagged 1 and differs from row to row; the records must show the
    // row's 100, 200 and 300 mm and not the 0.3 m of the shape itself.
    fixture.shape.flags = {1, 0};
    for (int i = 0; i < 3; ++i) {
        VARL row;
        row.count = i + 1;
        row.length = 1.1f + 0.1f * static_cast<float>(i);
        row.values = {0.1f + 0.1f * static_cast<float>(i), 1.0f};
        fixture.variants.push_back(row);
    }
    // With this row in front the position's own rows start at index 1, yet its marks must still
    // count from P7.1, so the number is that within the position and not within the table.
    fixture.variants.insert(fixture.variants.begin(), VARL{});  // a row of another position
    fixture.position.count = 1 + 2 + 3;
    fixture.position.firstVariant = 1;
    fixture.position.variantCount = 3;
    const std::vector<QByteArray> records = fixture.records();
    ASSERT_EQ(records.size(), 3u);
    const char* expected[] = {"HpP7.1@l1100@n1@", "HpP7.2@l1200@n2@", "HpP7.3@l1300@n3@"};
    const char* legs[] = {"Gl100@w90@l1000@w0@", "Gl200@w90@l1000@w0@", "Gl300@w90@l1000@w0@"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(records[i].contains(expected[i])) << records[i].toStdString();
        EXPECT_TRUE(records[i].contains(legs[i])) << records[i].toStdString();
    }
    // A negative number of variants gives no records, and no exception either.
    fixture.position.variantCount = -1;
    EXPECT_TRUE(fixture.records().empty());
    // The table has four rows, 0 to 3; four rows from index 1 on would need a row 4.
    fixture.position.variantCount = 4;
    EXPECT_THROW(fixture.records(), std::invalid_argument) << "rows outside the table";
}

TEST(BvbsRecords, NeedABendingShapeForABar) {
    Fixture fixture;
    // The fixture then passes null for shape and points. A bar is refused without them, while the
    // straight mesh above is sent with no legs.
    fixture.position.shapeIndex = kolt::none;
    EXPECT_THROW(fixture.records(), std::invalid_argument);
}

// 1.0005f is held as about 1.00049996, so its exact product with 1000 lies just under the half and
// would give 1000. The 1001 expected is that of the decimal as written. Negative lengths mirror
// positive ones: -0.0015 gives -2.
TEST(BvbsRecords, RoundMillimetresHalfAwayFromZeroInSinglePrecision) {
    const struct {
        float metres;
        int millimetres;
    } cases[] = {{0.5f, 500}, {0.0015f, 2},    {-0.0015f, -2},  {1.0004f, 1000},
                 {0.0f, 0},   {2.0005f, 2001}, {1.0005f, 1001}, {0.1255f, 126}};
    for (const auto& c : cases)
        EXPECT_EQ(kolt::bvbsMillimetres(c.metres), c.millimetres) << c.metres;
    // 3e6 m would be 3,000,000,000 mm, more than a 32-bit signed integer holds.
    EXPECT_THROW(kolt::bvbsMillimetres(3e6f), std::invalid_argument);
}

// From 16,777,216 mm on, a float no longer holds every whole number, so millimetres worked out in
// single precision would go in steps of 2 or more. 16777.215 is the last millimetre below that
// bound and must still arrive exactly.
TEST(BvbsRecords, SendEveryLengthThatFitsTheFieldToTheMillimetre) {
    // Long lengths go as their decimal, or past 16.7 km as the float holds them, never nudged by millimetres.
    const struct {
        float metres;
        int millimetres;
    } cases[] = {{16777.215f, 16777215},      {1048.575f, 1048575},
                 {19999.998046875f, 19999998}, {-19999.998046875f, -19999998},
                 {2147400.0f, 2147400000},    {2147483.0f, 2147483000},     {2147483.5f, 2147483500},
                 {12.345f, 12345},            {2.0005f, 2001}};
    for (const auto& c : cases)
        EXPECT_EQ(kolt::bvbsMillimetres(c.metres), c.millimetres) << c.metres;
    // The largest 32-bit signed integer is 2147483647: 2147483.5 m still fits as 2147483500 mm,
    // half a metre more does not.
    EXPECT_THROW(kolt::bvbsMillimetres(2147484.0f), std::invalid_argument);
}

}  // namespace
// A leg that runs into an arc ends with w0, as the arc leaves it along its tangent, and the bend
// is given by the arc's own angle. For "13" the middle value is the width across the half circle,
// so 0.4 m gives r200; "E2" gives its radius and angle directly. "33" is sent from its last leg,
// 800 before 1000.
TEST(BvbsRecords, BendALegIntoTheArcAfterItByTheArcsOwnTangent) {
    const struct {
        int number;
        std::vector<float> values;
        const char* legs;
    } cases[] = {
        {5, {1.0f, 0.8f, 0, 0, 0, 0.2f}, "Gl1000@w0@r200@w-90.0@l800@w0@"},  // "12"
        {6, {1.0f, 0.4f, 0.6f}, "Gl1000@w0@r200@w-180.0@l600@w0@"},          // "13"
        {17, {1.0f, 0.3f, 0.8f}, "l800@w0@r150@w-180.0@l1000@w0@"},          // "33"
        {32, {0.5f, 60.0f, 1.0f, 0.8f}, "Gl1000@w0@r500@w60.0@l800@w0@"},    // "E2"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Fixture f;
        f.shape.shapeNumber = c.number;
        // As the reader leaves them: a slot of no value is not in use, as that of the radius of "12" under BS.
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            f.shape.values[i] = c.values[i];
            f.shape.flags[i] = c.values[i] != 0 ? 0 : -1;
        }
        const QByteArray record = f.record();
        // Only the legs are compared: the position keeps the fixture's length of 1.5 m, which is
        // not the length of these shapes.
        EXPECT_TRUE(record.contains(c.legs)) << record.toStdString();
    }
}

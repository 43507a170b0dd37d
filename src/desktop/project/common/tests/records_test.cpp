#include "list_stream.h"

#include <qvx/project/records.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using qvx::project::testing::ListStream;

QString text_of(int length, QChar fill = 'x') { return QString(length, fill); }

TEST(ProjectRecords, SettersKeepWhatTheirLimitAllows) {
    struct Case {
        const char* what;
        std::function<int(int)> stored_length;  // the length kept of a text of the given length
        int given;
        int kept;
    };
    const Case cases[] = {
        {"project number", [](int n) { QVX_CProjectData r; r.setNumber(text_of(n)); return int(r.getNumber().size()); }, 300, 255},
        {"project number, whole", [](int n) { QVX_CProjectData r; r.setNumber(text_of(n)); return int(r.getNumber().size()); }, 255, 255},
        {"drawing handle", [](int n) { QVX_CDrawingData r; r.setHandle(text_of(n)); return int(r.getHandle().size()); }, 20, 17},
        {"index appendix", [](int n) { QVX_CIndexData r; r.setAppendix(text_of(n)); return int(r.getAppendix().size()); }, 20, 17},
        {"part property", [](int n) { QVX_CEbtData r; r.setPartProp(3, text_of(n)); return int(r.getPartProp(3).size()); }, 300, 255},
        {"user attribute", [](int n) { QVX_CDrawingData r; r.setUserAtt(text_of(n), 4); return int(r.getUserAtt(4).size()); }, 300, 255},
        {"SC name", [](int n) { QVX_CSCData r; r.setName(text_of(n)); return int(r.getName().size()); }, 1000, 1000},
        {"bolt quality", [](int n) { QVX_CBoltData r; r.setQuality(text_of(n)); return int(r.getQuality().size()); }, 1000, 1000},
        {"SC sum appendix", [](int n) { QVX_CSCSumData r; r.setAppendix(text_of(n)); return int(r.getAppendix().size()); }, 1000, 1000},
        {"mesh name", [](int n) { QVX_CDozeData r; r.setName(text_of(n)); return int(r.getName().size()); }, 1000, 1000},
        {"SC position appendix", [](int n) { QVX_CSCPostype r; r.setAppendix(text_of(n)); return int(r.getAppendix().size()); }, 300, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored_length(c.given), c.kept);
    }
}

// A character beyond the basic plane takes two places of a text; a limit that falls between them drops the
// whole character, since half of it is stored in the file as "?".
TEST(ProjectRecords, SettersCutBeforeACharacterTheirLimitWouldSplit) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* what;
        std::function<QString(const QString&)> kept;
        int limit;
    };
    const Case cases[] = {
        {"project number", [](const QString& t) { QVX_CProjectData r; r.setNumber(t); return r.getNumber(); }, 255},
        {"drawing handle", [](const QString& t) { QVX_CDrawingData r; r.setHandle(t); return r.getHandle(); }, 17},
        {"user attribute", [](const QString& t) { QVX_CDrawingData r; r.setUserAtt(t, 2); return r.getUserAtt(2); }, 255},
        {"part property", [](const QString& t) { QVX_CEbtData r; r.setPartProp(5, t); return r.getPartProp(5); }, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = text_of(c.limit - 1, QChar(0x00e4));
        const QString kept = c.kept(before + face + "z");
        EXPECT_EQ(kept, before);
        EXPECT_EQ(QString::fromUtf8(kept.toUtf8()), kept);
        EXPECT_EQ(c.kept(text_of(c.limit - 2) + face + "z"), text_of(c.limit - 2) + face);
        // A lone first half at the limit parts no pair: it stays as the stray unit it is.
        EXPECT_EQ(c.kept(text_of(c.limit - 1) + face.front() + "z"), text_of(c.limit - 1) + face.front());
    }
}

TEST(ProjectRecords, IndexedAccessOutsideAListThrowsAndChangesNothing) {
    QVX_CDrawingData drawing;
    drawing.setUserAtt("kept", 0);
    EXPECT_THROW(drawing.setUserAtt("v", 5), std::invalid_argument);
    EXPECT_THROW(drawing.setUserAtt("v", -1), std::invalid_argument);
    EXPECT_THROW(drawing.getUserAtt(5), std::invalid_argument);
    EXPECT_EQ(drawing.getUserAtt(0), "kept");

    QVX_CEbtData part;
    const QVX_CEbtData untouched;
    EXPECT_THROW(part.getPartProp(12), std::invalid_argument);
    EXPECT_THROW(part.setPartView(12, "v"), std::invalid_argument);
    EXPECT_THROW(part.setPartViewName(-1, "v"), std::invalid_argument);
    EXPECT_TRUE(part == untouched);
}

TEST(ProjectRecords, NewRecordsHoldTheirDefaults) {
    const QVX_CEbtData part;
    EXPECT_EQ(part.getQuantity(), 0.0);
    EXPECT_EQ(part.getUnitScale(), 1.0);
    EXPECT_EQ(part.getProdNumber(), QString());
    EXPECT_EQ(part.getPartViewName(11), QString());
    EXPECT_EQ(QVX_CConDevData().getType(), QVX_CConDevData::ConDevKindM);
    EXPECT_EQ(QVX_CRCData().getType(), QVX_CRCData::RCBarSteel);
    EXPECT_EQ(QVX_CSCPostype().getStartPos(), 1);
    EXPECT_FALSE(QVX_CSCPostype().getPosType());
    EXPECT_EQ(QVX_CDrawingData().getUserAtt(4), QString());
}

QVX_CProjectData filled_head() {
    QVX_CProjectData head;
    head.setNumber("P-1");
    head.setDescription("Bridge");
    head.setAppendix("app");
    head.setHead9("h9");
    head.setAcProjName("acad");
    return head;
}

TEST(ProjectRecords, ProjectHeadCopiesLeaveOutTheFurtherName) {
    const QVX_CProjectData source = filled_head();
    const QVX_CProjectData copy(source);
    EXPECT_EQ(copy.getNumber(), "P-1");
    EXPECT_EQ(copy.getHead9(), "h9");
    EXPECT_EQ(copy.getAcProjName(), QString());

    QVX_CProjectData target;
    target.setAcProjName("own");
    target = source;
    EXPECT_EQ(target.getDescription(), "Bridge");
    EXPECT_EQ(target.getAcProjName(), "own");

    QVX_CProjectData emptied = source;
    emptied.setAcProjName("acad");
    EXPECT_TRUE(emptied.init());
    QVX_CProjectData expected;
    expected.setAppendix("app");
    EXPECT_TRUE(emptied == expected);
}

TEST(ProjectRecords, DrawingAssignmentKeepsTheTargetsIndex) {
    QVX_CDrawingData source;
    source.setDwgFilename("/p/a");
    source.setUserAtt("u4", 4);
    source.setIndex("B");
    QVX_CDrawingData target;
    target.setIndex("A");
    target = source;
    EXPECT_EQ(target.getDwgFilename(), "/p/a");
    EXPECT_EQ(target.getUserAtt(4), "u4");
    EXPECT_EQ(target.getIndex(), "A");
}

TEST(ProjectRecords, CopiesRefuseShortListsAfterTheFieldsBeforeThem) {
    // A stream may hand a record lists of any length; copying through the setters needs them whole.
    ListStream stream;
    QVX_CDrawingData source;
    source.setDwgFilename("/p/short");
    source.serialize(stream);
    stream.values[11] = QStringList{"only", "two"};
    QVX_CDrawingData short_drawing;
    ASSERT_TRUE(short_drawing.deserialize(stream));
    QVX_CDrawingData target;
    EXPECT_THROW(target = short_drawing, std::invalid_argument);
    EXPECT_EQ(target.getDwgFilename(), "/p/short");

    ListStream part_stream;
    QVX_CEbtData part_source;
    part_source.setPosition("7");
    part_source.serialize(part_stream);
    part_stream.values[7] = QStringList{"p0"};
    QVX_CEbtData short_part;
    ASSERT_TRUE(short_part.deserialize(part_stream));
    EXPECT_THROW(QVX_CEbtData copy(short_part), std::invalid_argument);
    QVX_CEbtData part_target;
    EXPECT_THROW(part_target = short_part, std::invalid_argument);
    EXPECT_EQ(part_target.getPosition(), "7");
    EXPECT_THROW(short_part = QVX_CEbtData(), std::invalid_argument);
}

TEST(ProjectRecords, PartCopiesCutTextsAndCopyTwelveEntries) {
    ListStream stream;
    QVX_CEbtData part;
    part.serialize(stream);
    stream.values[0] = text_of(300);
    QStringList long_list = qvx::project::blank_list(14);
    long_list[11] = text_of(300);
    long_list[13] = "beyond";
    stream.values[7] = long_list;
    QVX_CEbtData read;
    ASSERT_TRUE(read.deserialize(stream));
    EXPECT_EQ(read.getPosition().size(), 300);
    const QVX_CEbtData copy(read);
    EXPECT_EQ(copy.getPosition().size(), 255);
    EXPECT_EQ(copy.getPartProp(11).size(), 255);
    EXPECT_THROW(copy.getPartProp(12), std::invalid_argument);
}

TEST(ProjectRecords, ProducerDescriptionJoinsTheFilledProperties) {
    QVX_CEbtData part;
    part.setDwgType(1);
    part.setPartProp(1, "Rail");
    part.setPartProp(2, "");
    part.setPartProp(3, "40");
    part.setPartProp(4, "x");
    part.setDescription("Anchor");
    EXPECT_EQ(part.getProducerDescription(false), "Rail 40 x");
    EXPECT_EQ(part.getProducerDescription(true), "Anchor 40 x");
    part.setDwgType(2);
    EXPECT_EQ(part.getProducerDescription(false), "Anchor");
    part.setDwgType(3);
    part.setDescription("");
    EXPECT_EQ(part.getProducerDescription(true), "40 x");
}

// Fills every field of a record with values that differ from the defaults, through a stream.
template <typename Record>
void fill_record(Record& record) {
    ListStream stream;
    Record()  // the kinds of a new record, with other values
        .serialize(stream);
    int counter = 0;
    for (ListStream::Value& value : stream.values) {
        ++counter;
        std::visit(
            [&](auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, bool>) {
                    held = true;
                } else if constexpr (std::is_same_v<T, int>) {
                    held = 1000 + counter;
                } else if constexpr (std::is_same_v<T, double>) {
                    held = counter + 0.25;
                } else if constexpr (std::is_same_v<T, QString>) {
                    held = QString("value %1").arg(counter);
                } else {
                    held = QStringList{QString("entry %1").arg(counter), "b", "c", "d", "e", "f", "g", "h", "i",
                                       "j", "k", "l"};
                }
            },
            value);
    }
    EXPECT_TRUE(record.deserialize(stream));
}

template <typename Record>
void expect_round_trip(const char* kinds) {
    Record source;
    fill_record(source);
    ListStream stream;
    source.serialize(stream);
    EXPECT_EQ(stream.kinds(), kinds);
    Record read;
    EXPECT_TRUE(read.deserialize(stream));
    EXPECT_TRUE(read == source);
    int extra = 0;
    EXPECT_FALSE(stream.readInt(extra));
}

TEST(ProjectRecords, EveryRecordReadsBackWhatItWrote) {
    expect_round_trip<QVX_CProjectData>("SSSSSSSSSSSSSSSS");
    expect_round_trip<QVX_CDrawingData>("SSSSSSSSSSSLSSS");
    expect_round_trip<QVX_CIndexData>("SSSSSS");
    expect_round_trip<QVX_CEbtData>("SSSSDSSLSLDISLS");
    expect_round_trip<QVX_CConDevData>("SISSSIS");
    expect_round_trip<QVX_CRCData>("ISDDSS");
    expect_round_trip<QVX_CSCData>("IIIDSSDDSS");
    expect_round_trip<QVX_CBoltData>("IIISSSS");
    expect_round_trip<QVX_CSCSumData>("DDS");
    expect_round_trip<QVX_CSCPostype>("BIS");
    expect_round_trip<QVX_CDozeData>("DDDDDDIIIDDDDDDDDIISBS");
    expect_round_trip<QVX_CDirorBarData>("IDDDDDB");
}

TEST(ProjectRecords, AShortStreamFillsTheFieldsItHolds) {
    ListStream stream;
    stream.writeString("n");
    stream.writeString("d");
    stream.writeString("d2");
    QVX_CProjectData head = filled_head();
    EXPECT_FALSE(head.deserialize(stream));
    EXPECT_EQ(head.getNumber(), "n");
    EXPECT_EQ(head.getDescription(), "d");
    EXPECT_EQ(head.getDescription2(), "d2");
    EXPECT_EQ(head.getAppendix(), "app");
    EXPECT_EQ(head.getAcProjName(), "acad");
}

TEST(ProjectRecords, ReadingAppliesNoLimitsAndReadsOnAfterAFailure) {
    ListStream stream;
    QVX_CDrawingData source;
    source.serialize(stream);
    stream.values[0] = text_of(300);
    stream.values[1] = 5;  // no text: this read fails, the later ones still run
    stream.values[11] = QStringList{"a", "b", "c", "d", "e", "f", "g"};
    stream.values[12] = text_of(20);
    QVX_CDrawingData read;
    EXPECT_FALSE(read.deserialize(stream));
    EXPECT_EQ(read.getDwgFilename().size(), 300);
    EXPECT_EQ(read.getUserAtt(6), "g");
}

TEST(ProjectRecords, AnEnumerationKeepsItsValueWhenItsReadFails) {
    ListStream stream;
    stream.writeString("not a number");
    QVX_CRCData row;
    row.setType(QVX_CRCData::RCSpacers);
    EXPECT_FALSE(row.deserialize(stream));
    EXPECT_EQ(row.getType(), QVX_CRCData::RCSpacers);
}

TEST(ProjectRecords, FieldListsGiveTheDatabaseColumns) {
    const auto specs = qvx::project::field_specs<QVX_CRCData>();
    ASSERT_EQ(specs.size(), 6u);
    EXPECT_STREQ(specs[0].name, "Type");
    EXPECT_EQ(specs[0].kind, qvx::project::FieldKind::integer);
    EXPECT_STREQ(specs[3].name, "Quantity");
    EXPECT_EQ(qvx::project::field_specs<QVX_CEbtData>()[7].kind, qvx::project::FieldKind::text_list);
}

}  // namespace

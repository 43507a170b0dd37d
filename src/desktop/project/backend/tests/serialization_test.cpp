#include <qvx/project/com_serialization.h>
#include <qvx/project/records.h>
#include <qvx/project/record_fields.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace qvx::project::server;

TEST(RecordStream, WritesOneValueOfItsKindForEachWrite) {
    QVX_CProjectSerializationCOM stream;
    EXPECT_TRUE(stream.getArray()->empty());
    stream.writeBool(true);
    stream.writeInt(5);
    stream.writeString("");
    stream.writeStringArray(qvx::project::blank_list(12));
    stream.writeDouble(2.5);
    const Record expected{1, 5, QString(""), qvx::project::blank_list(12), 2.5};
    EXPECT_EQ(*stream.getArray(), expected);
}

TEST(RecordStream, ReadsConvertValuesOfAnotherKind) {
    QVX_CProjectSerializationCOM stream(Record{2, 0.0, 2.5, 3.5, QString("12"), 5, 0.1, QString(" 7 ")});
    double real = 0;
    bool flag = true;
    int integer = 0;
    QString text;
    EXPECT_TRUE(stream.readDouble(real));
    EXPECT_EQ(real, 2.0);
    EXPECT_TRUE(stream.readBool(flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(stream.readInt(integer));
    EXPECT_EQ(integer, 2);  // half to even
    EXPECT_TRUE(stream.readInt(integer));
    EXPECT_EQ(integer, 4);
    EXPECT_TRUE(stream.readInt(integer));
    EXPECT_EQ(integer, 12);
    EXPECT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "5");
    EXPECT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "0.1");
    EXPECT_TRUE(stream.readDouble(real));
    EXPECT_EQ(real, 7.0);
    EXPECT_FALSE(stream.readDouble(real));
}

TEST(RecordStream, AConversionThatCannotBeMadeTakesNothing) {
    QVX_CProjectSerializationCOM stream(Record{QString("12x"), 3e10, QString("a"), QStringList{"b"}});
    int integer = 9;
    EXPECT_THROW(stream.readInt(integer), ServerError);
    EXPECT_EQ(integer, 9);
    QString text;
    EXPECT_TRUE(stream.readString(text));  // the same value, now read as text
    EXPECT_EQ(text, "12x");
    EXPECT_THROW(stream.readInt(integer), ServerError);  // out of range
    double real = 0;
    EXPECT_TRUE(stream.readDouble(real));
    QStringList list{"kept"};
    EXPECT_THROW(stream.readStringArray(list), std::invalid_argument);
    EXPECT_TRUE(stream.readString(text));
    EXPECT_TRUE(stream.readStringArray(list));
    EXPECT_EQ(list, QStringList{"b"});
    list = QStringList{"x"};
    EXPECT_FALSE(stream.readStringArray(list));
    EXPECT_TRUE(list.isEmpty());
}

TEST(RecordStream, TextThatNamesNoFiniteNumberIsNoNumber) {
    QVX_CProjectSerializationCOM stream(Record{QString("nan"), QString("-inf"), QString("INF")});
    double real = 2.5;
    int integer = 3;
    EXPECT_THROW(stream.readDouble(real), ServerError);
    EXPECT_THROW(stream.readInt(integer), ServerError);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(integer, 3);
    QString text;
    EXPECT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "nan");
    EXPECT_THROW(stream.readDouble(real), ServerError);
    EXPECT_TRUE(stream.readString(text));
    EXPECT_THROW(stream.readDouble(real), ServerError);
    EXPECT_EQ(real, 2.5);
}

TEST(RecordStream, ARecordReadsBackFromItsOwnValues) {
    QVX_CEbtData part;
    part.setPosition("12");
    part.setQuantity(2.5);
    part.setPartView(11, "view");
    QVX_CProjectSerializationCOM written;
    part.serialize(written);
    QVX_CProjectSerializationCOM read(*written.getArray());
    QVX_CEbtData copy;
    EXPECT_TRUE(copy.deserialize(read));
    EXPECT_TRUE(copy == part);
    QString more;
    EXPECT_FALSE(read.readString(more));
}

}  // namespace

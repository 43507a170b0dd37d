/*
 * Stores material records of several kinds under keys (1, number) and checks the table that the
 * material reader builds from them. A test must ask for information bits through initInformation
 * before the matching getters give stored values. The other two tests change a material, or swap
 * the whole file, beneath a handle that has already read it, then call update() and ask for the
 * bits again.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_mat.h>

#include "mesh_test_support.h"

namespace qvx::dbo::test {
namespace {

// The other values are fractions of e, so each column can be told apart: e = 31000 gives 15500 for
// gmod and 7750 for the first further value, and a getter that read the wrong field would fail.
records::MaterialDataRecord values_record(int kind, float e) {
    records::MaterialDataRecord data{};
    data.material = kind;
    data.emod = e;
    data.gmod = e / 2;
    data.kmod = e / 3;
    data.further[0] = e / 4;
    return data;
}

/// A name record of a type and class.
records::MaterialNameRecord name_record(int type, int materialClass, const std::string& name) {
    records::MaterialNameRecord record{};
    record.type = type;
    record.material_class = materialClass;
    results::testkit::put_text(record.name, name);
    return record;
}

class Materials : public MeshTest {};

TEST_F(Materials, ValuesTitlesAndRepresentatives) {
    records::MaterialBeddingRecord bedding{};
    bedding.bedding[0] = 5000;
    bedding.bedding[1] = 250;
    QdbFixture fixture;
    // The values of material 3 are of kind 1025, which matches type 1 and class 25 of its name
    // record as 1 * 1000 + 25. Material 5 has the same type and class but a bedding record in
    // place of values, and material 8 has values without a name.
    fixture.record(1, 3, results::testkit::words_of(name_record(1, 25, "C25")))
        .record(1, 3, results::testkit::words_of(values_record(1025, 31000)))
        .record(1, 3, results::testkit::words_of(values_record(1030, 99)))  // not the first: ignored
        .record(1, 5, results::testkit::words_of(name_record(1, 25, "C25 b")))
        .record(1, 5, results::testkit::words_of(bedding))
        .record(1, 7, results::testkit::words_of(name_record(2, 1, "S235")))
        .record(1, 8, results::testkit::words_of(values_record(850, 0.001F)))
        .record(1, 9, results::testkit::words_of(name_record(4, 1, "x"), 12));
    QVX_DBO_ElemMat& materials = *handle(fixture).getElemMat();
    // Bit 0x4000 doesn't include the moduli, so the getter answers -99999 until the bits asked for
    // next have been read.
    ASSERT_TRUE(materials.initInformation(0x4000));
    EXPECT_FLOAT_EQ(materials.getEM(3), -99999.0F);
    ASSERT_TRUE(materials.initInformation(0xF00000));
    // Several records under one number make one row: the numbers are 3, 5, 7, 8 and 9.
    EXPECT_EQ(materials.getAnz(), 5);
    EXPECT_FLOAT_EQ(materials.getEM(3), 31000);
    EXPECT_FLOAT_EQ(materials.getGM(3), 15500);
    EXPECT_FLOAT_EQ(materials.getEM90(3), 7750);
    EXPECT_FLOAT_EQ(materials.getBedding(5), 5000);
    EXPECT_FLOAT_EQ(materials.getTangBed(5), 250);
    // For kind 850 the first value is a viscosity, and the elastic modulus reads as 0.
    EXPECT_FLOAT_EQ(materials.getViscosity(8), 0.001F);
    EXPECT_FLOAT_EQ(materials.getEM(8), 0);
    EXPECT_EQ(materials.getType(7), 2);
    EXPECT_EQ(materials.getClass(3), 25);
    // Materials 3 and 5 share type 1 and class 25, so both are represented by 3. Materials 7 and 8
    // share theirs with none and give their own number negated.
    EXPECT_THAT((std::vector{materials.getRepresentative(3), materials.getRepresentative(5),
                             materials.getRepresentative(7), materials.getRepresentative(8)}),
                ::testing::ElementsAre(3, 3, -7, -8));
    EXPECT_EQ(materials.getTitle(5, 0).trimmed(), "C25 b");
    EXPECT_EQ(materials.getTitle(9, 0), "");
    // A number that is not in the table gives 0 rather than an error.
    EXPECT_EQ(materials.getType(99), 0);
    strcDBO_Qdb_Get request;
    request.kwl = 7;
    int count = 0;
    float x = 0;
    // Rows run in the order of the numbers, so material 7 is row 2 after 3 and 5, with one row
    // found.
    EXPECT_EQ(materials.getErgInr(request, count, x), 2);
    EXPECT_EQ(count, 1);
}

// Every material the table reads is one whose change it notices, also above 999.
TEST_F(Materials, AChangedMaterialIsReadAgainWhateverItsNumber) {
    QdbFixture fixture;
    // The numbers lie on both sides of the step from three to four digits, and the last is the
    // largest 32-bit integer.
    for (const int number : {999, 1000, 2147483647}) {
        fixture.record(1, number, results::testkit::words_of(name_record(1, 25, "C25")));
    }
    QVX_DBO_Qdb& db = handle(fixture);
    QVX_DBO_ElemMat& materials = *db.getElemMat();
    ASSERT_TRUE(materials.initInformation(0x104000));
    ASSERT_EQ(materials.getAnz(), 3);
    for (const int number : {999, 1000, 2147483647}) {
        SCOPED_TRACE(number);
        // Type, class and name all change, so both the type and the title checked below show
        // whether the row was read again.
        database(db.getIndex())
            .replace({1, number}, std::vector<Record>{results::testkit::words_of(name_record(2, 30, "S355"))});
        db.update();
        ASSERT_TRUE(materials.initInformation(0x104000));
        EXPECT_EQ(materials.getType(number), 2);
        EXPECT_EQ(materials.getTitle(number, 0).trimmed(), "S355");
    }
}

// A handle on a file that was closed, with another opened under the same index, reads the other file.
TEST_F(Materials, AreReadAgainFromAnotherFileOpenedUnderTheHandlesIndex) {
    QdbFixture first;
    first.record(1, 3, results::testkit::words_of(name_record(1, 25, "C25")));
    QVX_DBO_Qdb& db = handle(first);
    QVX_DBO_ElemMat& materials = *db.getElemMat();
    ASSERT_TRUE(materials.initInformation(0x104000));
    ASSERT_EQ(materials.getTitle(3, 0).trimmed(), "C25");
    // The index is noted before the file is closed, to prove later that the second file really
    // took its place.
    const int index = db.getIndex();
    ASSERT_TRUE(q::databases().close(index));
    QdbFixture second;
    second.record(1, 3, results::testkit::words_of(name_record(2, 1, "S355")));
    // The test depends on the freed index being given out again; otherwise the handle would still
    // refer to a closed file.
    ASSERT_EQ(open(second), index);
    db.update();
    ASSERT_TRUE(materials.initInformation(0x104000));
    EXPECT_EQ(materials.getType(3), 2);
    EXPECT_EQ(materials.getTitle(3, 0).trimmed(), "S355");
}

}  // namespace
}  // namespace qvx::dbo::test

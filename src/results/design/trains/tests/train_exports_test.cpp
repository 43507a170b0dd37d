// The exported load-train functions: the arrays and texts of their callers, round trips through the QDB.

#include "qvx/d/train_exports.h"

#include <gmock/gmock.h>

#include <cstring>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;

// Calls the exported functions through plain pointers, as their callers do: a head is proposed,
// its train is built and stored, and the records are read back under the same load case. Train
// arrays hold the head at index 0, and the capacity passed with them counts only the items behind
// it. The count given to qvx_dlib_qdb_lft_put works both ways: 0 asks for a build, while 2 with a
// USER head keeps the two items supplied.
class TrainExports : public TrainTest {};

TEST_F(TrainExports, StoreAProposedTrainAndReadItBack) {
    std::array<TrainRecord, 6> train{};
    std::array<int, 3> codes{};
    std::array<int, 3> head{};
    EXPECT_EQ(qvx_dlib_ltitem_info(21, 1, codes.data(), head.data(), train[0].P), 1);
    EXPECT_THAT(head, ElementsAre(300, 21, 255));
    train[0].kind = head[0];
    train[0].type = head[1];
    train[0].flags = head[2];
    int count = 0;
    qvx_dlib_qdb_lft_put(5, train.data(), &count, 5);
    EXPECT_EQ(count, 3);

    std::array<TrainRecord, 3> read{};
    float region[] = {0, 1.5f, -1.5f};
    count = 0;
    // The capacity of 2 plus the head fills the array exactly, yet the count answers all 3 stored
    // items. A caller must compare it with its capacity before using it as a loop bound.
    qvx_dlib_qdb_lft_get(5, read.data(), 2, &count, region, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read[0].type, 21);
    EXPECT_FLOAT_EQ(read[1].P[0], 27);
    EXPECT_EQ(read[2].kind, 301);
    qvx_dlib_qdb_lft_get(6, read.data(), 2, &count, nullptr, 0);
    EXPECT_EQ(count, -1);
}

TEST_F(TrainExports, StoreTheCallersOwnItemsWhateverRoomItGivesForABuild) {
    std::array<TrainRecord, 3> train{};
    train[0].type = 21;
    train[0].P[0] = std::bit_cast<float>(chars_word("USER"));
    train[1].P[0] = 11;
    train[2].P[0] = 12;
    int count = 2;
    // The capacity of 0 limits only what a build may append; the two items already in the array
    // are stored all the same.
    qvx_dlib_qdb_lft_put(8, train.data(), &count, 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(stored(8).size(), 3u);
    EXPECT_EQ(stored(8)[2].P[0], 12);
}

TEST_F(TrainExports, GiveGroupFactorsAndLaneRules) {
    std::array<float, 5> factors{};
    qvx_dlib_qdb_lft_gfak(chars_word("GR2L"), factors.data());
    EXPECT_THAT(factors, ElementsAre(0, 0, 0, 1, 0));

    std::array<char, 17 * 8> names{};
    int count = 0;
    qvx_dlib_qdb_lft_width_info(reinterpret_cast<int*>(names.data()), &count);
    EXPECT_EQ(count, 17);
    // Names are 8 characters each, padded with blanks and without a terminator, so each string
    // needs its length. The last of the 17 starts at 16 * 8 = 128.
    EXPECT_EQ(std::string(names.data(), 16), "RQ7.5   RQ9.5   ");
    EXPECT_EQ(std::string(names.data() + 16 * 8, 8), "JRA     ");
}

TEST_F(TrainExports, DivideACarriagewayIntoTheCallersArrays) {
    std::array<float, 3 * 12> section{0, 1, -1, 0, 4.5f, -4.5f};
    std::array<int, 12> lanes{};
    qvx_dlib_qdb_lft_width(chars_word("EN"), section.data(), lanes.data());
    EXPECT_THAT(std::vector<int>(lanes.begin(), lanes.begin() + 4), ElementsAre(3, 1, 2, 3));
    // The carriageway enters in the second triple, from -4.5 to 4.5, and the lanes overwrite it
    // from there on. Its width of 9 gives three lanes of 3, each as centre, upper and lower edge:
    // 3, 4.5, 1.5 for the first.
    EXPECT_THAT(std::vector<float>(section.begin() + 3, section.begin() + 12),
                ElementsAre(3, 4.5f, 1.5f, 0, 1.5f, -1.5f, -3, -1.5f, -4.5f));
    EXPECT_EQ(section[0], 0);
}

TEST_F(TrainExports, DescribeTypesParametersAndCodes) {
    int train_class = 0, number = 0, code = 0, group = 7, code_count = 0;
    std::array<int, 8> name{};
    qvx_dlib_lttyp_info(21, &train_class, &number, &code, name.data(), &group, &code_count);
    EXPECT_EQ(number, 21);
    EXPECT_EQ(word_chars(code), "LM1 ");
    EXPECT_EQ(train_class, 1);
    group = 7;
    qvx_dlib_lttyp_info(35, &train_class, &number, &code, name.data(), &group, &code_count);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(name[0], 54);
    // For a type that is not found, group keeps the 7 set before the call, so callers must look at
    // number first.
    EXPECT_EQ(group, 7);
    qvx_dlib_lttyp_info(21, nullptr, &number, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(number, 21);

    int unit = 0, parameter_class = 0;
    std::array<int, 4> label{};
    qvx_dlib_lttyp_infopar(21, 2, &unit, label.data(), &parameter_class);
    const ParameterLabel expected = QVX_LTTYP_INFOPAR(21, 2);
    EXPECT_EQ(unit, expected.unit);
    EXPECT_EQ(parameter_class, expected.parameter_class);
    EXPECT_EQ(std::memcmp(label.data(), expected.label.data(), 16), 0);

    std::string text = "old";
    qvx_dlib_lttyp_conv(1, train_text_code("THAL"), text);
    ASSERT_EQ(text.size(), 127u);
    EXPECT_EQ(q::trim_blanks(text), *real_train_name("THAL"));
    qvx_dlib_lttyp_conv(1, 300, text);
    EXPECT_EQ(text.substr(0, 5), " 300 ");
    qvx_dlib_lttyp_conv(0, 300, text);
    // The text is 127 characters long even when there is nothing to say, and blanks replace what
    // it held.
    EXPECT_EQ(text, std::string(127, ' '));
}

TEST_F(TrainExports, NullArraysAreNotTouched) {
    int count = 9;
    qvx_dlib_qdb_lft_put(5, nullptr, &count, 3);
    qvx_dlib_qdb_lft_get(5, nullptr, 3, &count, nullptr, 0);
    qvx_dlib_qdb_lft_gfak(1, nullptr);
    qvx_dlib_qdb_lft_width(1, nullptr, nullptr);
    // With null arrays the count is left alone too: it is neither cleared nor set to the -1 of a
    // load case without a train.
    EXPECT_EQ(count, 9);
    EXPECT_EQ(qvx_dlib_ltitem_info(21, 1, nullptr, nullptr, nullptr), item_status::no_item);
    EXPECT_TRUE(stored(5).empty());
}

}  // namespace
}  // namespace qvx::d::test

// Completions of compact result records: quad reinforcement directions and masks, beam design and
// reinforcement, beam stresses, group summaries, node loads, storey levels and springs.

#include <gmock/gmock.h>
#include <qvx/dbo/elem_spri.h>
#include <qvx/dbo/record_completion.h>
#include <qvx/q/text.h>

#include <bit>
#include <limits>
#include <vector>

namespace qvx::dbo::test {
namespace {

// A missing value has two bit patterns, one for words holding floats and one for words holding
// integers, so an expectation must use the constant that fits its word.
constexpr float undefined = -99999.0f;
constexpr std::int32_t undefined_int = -99999;

std::int32_t real(float value) {
    return std::bit_cast<std::int32_t>(value);
}
float real_of(std::int32_t word) {
    return std::bit_cast<float>(word);
}
std::int32_t text(const char* characters) {
    std::int32_t word = 0;
    q::pack_text(characters, 4, std::span<std::int32_t>(&word, 1));
    return word;
}

/// A record buffer of `room` words whose first words are `values` (floats) and the rest a marker that
/// completions must overwrite or leave.
std::vector<std::int32_t> record_of(std::initializer_list<float> values, std::size_t room = 320) {
    // Listed integers are stored as floats too: 12 would become the bits of 12.0, so tests set
    // integer words such as node numbers and codes afterwards. The room must reach past the last
    // word a completion writes; 313 is the highest checked here.
    std::vector<std::int32_t> record(room, real(77.0f));
    std::size_t at = 0;
    for (const float value : values) {
        record[at++] = real(value);
    }
    return record;
}

TEST(LayerDirection, DecodesDirectionWords) {
    struct Case {
        std::int32_t word;
        float amount, angle, amountAfter;
    };
    // Angles come out in radians within half a turn: -45 + 180 gives the same 2.356 as 135, and
    // 200 - 180 gives 20 degrees. A blank word leaves the angle undefined but keeps the amount; an
    // undefined amount makes the angle undefined even for X.
    for (const Case& c : std::initializer_list<Case>{
             {text(" 135"), 5.0f, 2.3561945f, 5.0f},
             {text(" -45"), 5.0f, 2.3561945f, 5.0f},
             {text(" 200"), 5.0f, 20.0f * 0.017453292f, 5.0f},
             {text("   X"), 5.0f, 0.0f, 5.0f},
             {text("   0"), 5.0f, 0.0f, 5.0f},
             {text("   Y"), 5.0f, 1.5707964f, 5.0f},
             {text("  90"), 5.0f, 1.5707964f, 5.0f},
             {text("    "), 5.0f, undefined, 5.0f},
             {text("   X"), undefined, undefined, undefined},
         }) {
        SCOPED_TRACE(q::word_text(c.word));
        std::int32_t angle = 0;
        std::int32_t amount = real(c.amount);
        decodeLayerDirection(c.word, angle, amount);
        EXPECT_FLOAT_EQ(real_of(angle), c.angle);
        EXPECT_FLOAT_EQ(real_of(amount), c.amountAfter);
    }
    std::int32_t angle = 0;
    std::int32_t amount = real(5.0f);
    // Stars pass through: the angle word keeps the text itself, hence the integer comparison, and
    // the amount becomes 999999. The zero word afterwards overwrites that text with 0.
    decodeLayerDirection(text("****"), angle, amount);
    EXPECT_EQ(angle, text("****"));
    EXPECT_FLOAT_EQ(real_of(amount), 999999.0f);
    decodeLayerDirection(0, angle, amount);
    EXPECT_EQ(angle, 0);
}

/// A node reinforcement record: amounts in words 2 to 7, shear in 8, directions in 11 to 16.
std::vector<std::int32_t> node_reinforcement() {
    // The amount in word w has its direction in word w + 9: the 5.0 of word 6 goes with " 135" in
    // word 15.
    auto record = record_of({1, 7, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0.5f, 0, 0});
    const char* directions[] = {"   X", "   Y", "  30", "  60", " 135", "****"};
    for (int k = 0; k < 6; ++k) {
        record[11 + k] = text(directions[k]);
    }
    return record;
}

TEST(QuadReinforcement, CompletesAnglesAndTheMask) {
    auto record = node_reinforcement();
    completeQUAD_NRI(record.data(), 17);
    // Layers 2, 3, 6 at the top, 4, 5, 7 at the bottom; layer 7 ("****") failed.
    EXPECT_FLOAT_EQ(real_of(record[82]), 0.0f);
    EXPECT_FLOAT_EQ(real_of(record[83]), 1.5707964f);
    EXPECT_FLOAT_EQ(real_of(record[84]), 135.0f * 0.017453292f);
    // The angles are ordered by side, not by amount word: 82 to 84 belong to layers 2, 3 and 6,
    // and 85 to 87 to layers 4, 5 and 7.
    EXPECT_FLOAT_EQ(real_of(record[85]), 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(real_of(record[86]), 60.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(real_of(record[87]), 0.0f);
    // The failed layer ends as undefined here, not as the 999999 that decodeLayerDirection gives
    // for stars.
    EXPECT_FLOAT_EQ(real_of(record[7]), undefined);
    EXPECT_EQ(record[81], 256 | 1);
    EXPECT_FLOAT_EQ(real_of(record[8]), 0.5f);
    EXPECT_FLOAT_EQ(real_of(record[17]), undefined);  // padded
    EXPECT_FLOAT_EQ(real_of(record[80]), undefined);
}

TEST(QuadReinforcement, FillsMissingAnglesOfAGroup) {
    auto record = node_reinforcement();
    // The two blanks end differently: the second direction is filled in at right angles to the
    // first, 0 + 90 degrees, while the third gets angle 0 and loses its amount.
    record[12] = text("    ");  // no second direction at the top
    record[15] = text("    ");  // no third direction: the third amount goes
    record[8] = real(1e6f);
    completeQUAD_NRI(record.data(), 17);
    EXPECT_FLOAT_EQ(real_of(record[83]), 1.5707964f);
    EXPECT_FLOAT_EQ(real_of(record[6]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[84]), 0.0f);
    EXPECT_EQ(record[81], 128 | 256 | 4);
    EXPECT_FLOAT_EQ(real_of(record[8]), undefined);

    auto turned = node_reinforcement();
    turned[13] = text(" 135");  // the first direction at the bottom
    turned[14] = text("    ");
    completeQUAD_NRI(turned.data(), 17);
    EXPECT_FLOAT_EQ(real_of(turned[86]), 45.0f * 0.017453292f);  // 135 + 90 degrees, modulo 180
}

TEST(QuadReinforcement, TheElementFormLiesOneWordLower) {
    auto node = node_reinforcement();
    // Copied before either completion runs, so both forms start from the same words; the element
    // form lacks the leading word and is 16 words long instead of 17.
    std::vector<std::int32_t> element(node.begin() + 1, node.end());
    completeQUAD_NRI(node.data(), 17);
    completeQUAD_REI(element.data(), 16);
    for (int at = 1; at < 87; ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(element[static_cast<std::size_t>(at - 1)], node[static_cast<std::size_t>(at)]);
    }
    auto short_record = record_of({3, 1.0f, 2.0f});
    completeQUAD_REI(short_record.data(), 3);
    EXPECT_FLOAT_EQ(real_of(short_record[7]), undefined);
    EXPECT_FLOAT_EQ(real_of(short_record[8]), undefined);
}

TEST(BeamDesign, RoundsTheClassAndMovesTheSecondValues) {
    // This is not rounding to the nearest class: 3.5 and 4.0 both give 3, while 4.2 gives 4.
    // Values outside the range end at its limits, -1 at 0 and 9 at 4.
    for (const auto& [value, expected] : std::initializer_list<std::pair<float, int>>{
             {0.0f, 0}, {2.5f, 3}, {3.5f, 3}, {4.0f, 3}, {4.2f, 4}, {-1.0f, 0}, {9.0f, 4}}) {
        SCOPED_TRACE(value);
        auto record = record_of({});
        record[39] = real(value);
        completeBEAM_DES(record.data(), 40);
        EXPECT_EQ(record[49], expected);
    }
    auto record = record_of({});
    // With 0 in word 16 the second values move up by 22 words, 18 to 40 and 25 to 47. Word 39 lies
    // past the 39 words read and is padded. 1.23456 is cut to 1.234 for word 48, where rounding
    // would give 1.235.
    record[16] = real(0.0f);
    record[18] = real(1.5f);
    record[25] = real(8.5f);
    record[38] = real(1.23456f);
    completeBEAM_DES(record.data(), 39);
    EXPECT_FLOAT_EQ(real_of(record[40]), 1.5f);
    EXPECT_FLOAT_EQ(real_of(record[47]), 8.5f);
    EXPECT_FLOAT_EQ(real_of(record[18]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[39]), undefined);
    EXPECT_NEAR(real_of(record[48]), 1.234f, 1e-6);
    // The record is used again: words 40 and 48 still hold 1.5 and 1.234 from the first call, and
    // both must be cleared now.
    record[16] = real(1.0f);
    record[38] = real(-1.0f);
    completeBEAM_DES(record.data(), 40);
    EXPECT_FLOAT_EQ(real_of(record[40]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[48]), undefined);
}

TEST(BeamReinforcement, ShiftsTheLayersAndSplitsTheShiftRule) {
    auto record = record_of({5, 3});
    for (int at = 15; at <= 44; ++at) {
        // Each word holds its own index, so a result names the word it came from: 17 in word 19
        // means a move by two.
        record[static_cast<std::size_t>(at)] = real(static_cast<float>(at));
    }
    auto with_header = record;
    completeBEAM_RFC(record.data(), 45, 0, nullptr, 1);
    EXPECT_EQ(record[79], 0);
    EXPECT_FLOAT_EQ(real_of(record[19]), 17.0f);
    EXPECT_FLOAT_EQ(real_of(record[46]), 44.0f);
    EXPECT_FLOAT_EQ(real_of(record[17]), 15.0f);
    EXPECT_FLOAT_EQ(real_of(record[18]), 16.0f);
    EXPECT_FLOAT_EQ(real_of(record[16]), 44.0f);  // the largest of 16 and 20, 22, ..., 46
    EXPECT_FLOAT_EQ(real_of(record[15]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[80]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[91]), undefined);
    EXPECT_EQ(record[92], 0);
    EXPECT_EQ(record[313], 0);

    // A negative value does not stay in word 17: its size, 2.5, goes to word 81 and word 17
    // becomes undefined. The third argument, 7 here, is stored in word 79.
    with_header[15] = real(-2.5f);
    completeBEAM_RFC(with_header.data(), 45, 7, nullptr, 1);
    EXPECT_EQ(with_header[79], 7);
    EXPECT_FLOAT_EQ(real_of(with_header[17]), undefined);
    EXPECT_FLOAT_EQ(real_of(with_header[81]), 2.5f);
    EXPECT_FLOAT_EQ(real_of(with_header[80]), undefined);
}

TEST(BeamStresses, DeriveTheirIndexWords) {
    // From 1024 to 4095 the expected index is the remainder after dividing by 1024: 2050 gives 2
    // and 4095 gives 1023. 17 and 4096 lie outside and stay as they are.
    for (const auto& [word1, expected] :
         std::initializer_list<std::pair<int, int>>{{1024, 0}, {2050, 2}, {4095, 1023}, {4096, 4096}, {17, 17}}) {
        auto record = record_of({});
        record[1] = word1;
        completeBeamStressRecord(record.data(), 2);
        EXPECT_EQ(record[29], expected) << word1;
        EXPECT_FLOAT_EQ(real_of(record[28]), undefined);
    }
    auto record = record_of({});
    record[1] = text("|ABC");
    record[3] = real(1.5f);
    record[4] = real(4.0f);
    // One completion keeps the text word and the other lowers it by 92. Word 30 is word 4 less
    // word 3, here 4.0 - 1.5.
    completeBEAM__SP(record.data(), 5);
    EXPECT_EQ(record[29], text("|ABC"));
    EXPECT_FLOAT_EQ(real_of(record[30]), 2.5f);
    completeBEAM__SC(record.data(), 5);
    EXPECT_EQ(record[29], text("|ABC") - 92);
    // A difference with an undefined term, stored or missing, is undefined too.
    record[3] = real(undefined);
    completeBEAM__SP(record.data(), 5);
    EXPECT_FLOAT_EQ(real_of(record[30]), undefined);
    record[3] = real(1.5f);
    // The buffer still holds 4.0 in word 4, but a length of 4 says that this word was not read,
    // and the length decides.
    completeBEAM__SP(record.data(), 4);
    EXPECT_FLOAT_EQ(real_of(record[30]), undefined);
}

TEST(GroupSummary, DecodesFlagsAndHidesMissingKinds) {
    auto record = record_of({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9.0f, 0, 1.0f, 0.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    // The multiple of 1024 comes back as 3 in word 48, and the bits 2, 4 and 32 land with their
    // own values in words 49, 50 and 52.
    record[7] = 2 | 4 | 32 | 3 * 1024;
    for (int at = 39; at <= 47; ++at) {
        record[static_cast<std::size_t>(at)] = at;
    }
    // Words 39 to 47 lie beyond the 18 words read, yet 39 and 43 survive: the mask 1 | 32 decides
    // there, and words 40 and 47 become the undefined integer.
    completeGRP_LC_0(record.data(), 18, 1 | 32);
    EXPECT_EQ(record[48], 3);
    EXPECT_EQ(record[49], 2);
    EXPECT_EQ(record[50], 4);
    EXPECT_EQ(record[51], 0);
    EXPECT_EQ(record[52], 32);
    EXPECT_FLOAT_EQ(real_of(record[14]), 1.0f);
    EXPECT_FLOAT_EQ(real_of(record[15]), undefined);  // 0
    EXPECT_FLOAT_EQ(real_of(record[17]), 3.0f);
    EXPECT_FLOAT_EQ(real_of(record[18]), undefined);  // not read
    EXPECT_FLOAT_EQ(real_of(record[30]), undefined);  // not read
    EXPECT_EQ(record[39], 39);
    EXPECT_EQ(record[43], 43);
    EXPECT_EQ(record[40], undefined_int);
    EXPECT_EQ(record[47], undefined_int);

    record[7] = 0;
    // With the flag word at 0 and the mask 0x3FF, words 39 and 47 become 0 and not undefined,
    // while word 48 is undefined and not 0.
    completeGRP_LC_0(record.data(), 20, 0x3FF);
    EXPECT_EQ(record[48], undefined_int);
    EXPECT_FLOAT_EQ(real_of(record[12]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[14]), 1.0f);
    EXPECT_FLOAT_EQ(real_of(record[19]), undefined);
    EXPECT_EQ(record[39], 0);
    EXPECT_EQ(record[47], 0);
}

TEST(NodeLoad, ScalesOnceAndRejectsDamagedRecords) {
    auto record = record_of({0, 0, 2.0f, 3.0f, 4.0f});
    record[0] = 12;
    record[1] = 20000;
    EXPECT_TRUE(completeNODE_L_V(record.data(), 5, 1.5f, 0));
    // The first call adds 1000000 to the code, which marks the record as scaled. The second call
    // therefore leaves word 2 at 2.0 × 1.5 = 3.0 and does not make it 4.5.
    EXPECT_TRUE(completeNODE_L_V(record.data(), 5, 1.5f, 0));
    EXPECT_FLOAT_EQ(real_of(record[2]), 3.0f);
    EXPECT_FLOAT_EQ(real_of(record[3]), 4.5f);
    EXPECT_FLOAT_EQ(real_of(record[4]), 4.0f);
    EXPECT_EQ(record[1], 1020000);

    auto turned = record_of({0, 0, 2.0f});
    turned[0] = -12;
    turned[1] = 30000;
    // Node -12 with code 30000 turns into node 12 with code 20000. The undefined factor leaves the
    // 2.0 unscaled, and the code gets no 1000000.
    EXPECT_TRUE(completeNODE_L_V(turned.data(), 3, undefined, 0));
    EXPECT_EQ(turned[0], 12);
    EXPECT_EQ(turned[1], 20000);
    EXPECT_FLOAT_EQ(real_of(turned[2]), 2.0f);

    struct Bad {
        std::int32_t node, code;
        float value;
        int words;
    };
    for (const Bad& bad : std::initializer_list<Bad>{
             {12, 20000, 1.0f, 0}, {0, 20000, 1.0f, 5}, {12, -1, 1.0f, 5}, {12, 20001, 1.0f, 5}, {12, 0, 2e16f, 5}}) {
        auto damaged = record_of({0, 0, 1.0f, 1.0f, bad.value});
        damaged[0] = bad.node;
        damaged[1] = bad.code;
        EXPECT_FALSE(completeNODE_L_V(damaged.data(), bad.words, 1.0f, 0)) << bad.node << " " << bad.code;
    }
}

TEST(StoreyLevel, GivesTheLengthsOfItsVectors) {
    auto record = record_of({0, 0, 0, 0, 3.0f, 4.0f, 0, 0, 0, 0, 6.0f, undefined, 0, 0, 5.0f, 12.0f});
    // The pairs in words 4 and 5, 10 and 11, 14 and 15 give the lengths in 18, 19 and 20: 3 and 4
    // give 5, 5 and 12 give 13. One undefined component makes its length undefined.
    completeSLVL__RS(record.data(), 16);
    EXPECT_FLOAT_EQ(real_of(record[18]), 5.0f);
    EXPECT_FLOAT_EQ(real_of(record[19]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[20]), 13.0f);
    completeSLVL__RS(record.data(), 5);
    EXPECT_FLOAT_EQ(real_of(record[18]), undefined);

    auto cut = record_of({1, 0, 3.0f, 4.0f, 5.0f});
    completeSLVL__RS(cut.data(), 5);
    EXPECT_FLOAT_EQ(real_of(cut[4]), 5.0f);
    for (int at = 5; at <= 20; ++at) {
        EXPECT_FLOAT_EQ(real_of(cut[static_cast<std::size_t>(at)]), undefined) << at;
    }
    // The completed record ends at word 20, and the marker behind it must survive.
    EXPECT_FLOAT_EQ(real_of(cut[21]), 77.0f);
}

// A length beyond single precision, or of a NaN component, is undefined, not infinity or NaN; large
// components whose squares alone overflow still give their length.
TEST(StoreyLevel, ALengthThatIsNotFiniteIsUndefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The length for 3e38 twice is about 4.24e38, above the float limit of about 3.4e38. The
    // square of 3e20 is 9e40, also above it, yet the length 5e20 fits.
    auto record = record_of({0, 0, 0, 0, 3e38f, 3e38f, 0, 0, 0, 0, nan, 1.0f, 0, 0, 3e20f, 4e20f});
    completeSLVL__RS(record.data(), 16);
    EXPECT_FLOAT_EQ(real_of(record[18]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[19]), undefined);
    EXPECT_FLOAT_EQ(real_of(record[20]), 5e20f);
}

/// Springs along one axis.
class AxisSprings : public QVX_DBO_ElemSpri {
  public:
    // Spring 4 has index 0 and other numbers answer -1, which makes spring 5 the unknown one
    // below.
    int getTranIndex(int spring) const override { return spring == 4 ? 0 : -1; }
    QVX_Trans getTranViaIndex(int) override { return QVX_Trans{}; }
};

TEST(SpringResult, ProjectsOnTheAxisAndAddsDefinedComponents) {
    AxisSprings springs;
    auto record = record_of({0, 10.0f, 0, 1.0f, 2.0f, 3.0f});
    record[0] = 4;
    completeSPRI_RES(record.data(), 6, &springs);
    // The force of 10 acts along the first axis of the default transformation, so it changes the
    // first component alone: 10 + 1 = 11.
    EXPECT_THAT(std::vector<float>({real_of(record[44]), real_of(record[45]), real_of(record[46])}),
                ::testing::ElementsAre(11.0f, 2.0f, 3.0f));
    for (int at = 6; at <= 52; ++at) {
        if (at < 44 || at > 46) {
            EXPECT_FLOAT_EQ(real_of(record[static_cast<std::size_t>(at)]), undefined) << at;
        }
    }
    EXPECT_FLOAT_EQ(real_of(record[53]), 77.0f);
    auto without_force = record_of({0, undefined, 0, 1.0f, 2.0f, 3.0f});
    without_force[0] = 4;
    // An undefined force adds nothing, and the components 1, 2 and 3 remain as the result.
    completeSPRI_RES(without_force.data(), 6, &springs);
    EXPECT_THAT(
        std::vector<float>({real_of(without_force[44]), real_of(without_force[45]), real_of(without_force[46])}),
        ::testing::ElementsAre(1.0f, 2.0f, 3.0f));
    auto unknown = record_of({0, 10.0f, 0, 1.0f, 2.0f, 3.0f});
    unknown[0] = 5;
    completeSPRI_RES(unknown.data(), 6, &springs);
    // A spring without a transformation gets an undefined result even though its force and
    // components are defined.
    EXPECT_FLOAT_EQ(real_of(unknown[44]), undefined);
}

}  // namespace
}  // namespace qvx::dbo::test

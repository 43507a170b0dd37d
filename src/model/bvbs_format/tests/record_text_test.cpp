// The record text: fields, blanked texts, numbers in the classic locale and the checksum under both byte rules.
#include "quorvex/bvbs_format/record_text.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace quorvex::bvbs {
namespace {

// The checksum as a reader recomputes it, from the definition: 96 less the remainder with the sum's sign.
int reference_checksum(const std::string& text, bool signed_bytes) {
    long long sum = 0;
    // Taken as unsigned char, a byte is 0 to 255 whether plain char is signed or not. The signed
    // rule then brings 128 and above below zero: 0xFC is 252 and counts as -4.
    for (const unsigned char byte : text)
        sum += signed_bytes && byte > 127 ? byte - 256 : byte;
    // fmod gives the remainder the sign of the sum, as the rule for signed bytes needs: a sum of
    // -543 leaves -31, and the checksum is 96 + 31 = 127.
    return 96 - static_cast<int>(std::fmod(static_cast<double>(sum), 32.0));
}

// Covers a block letter, each kind of field and a value closed by end_field. An empty text still
// leaves its letter and "@", here "v@".
TEST(RecordText, WritesKindBlocksFieldsAndChecksumWithoutLineEnd) {
    RecordText record("BF2D");
    record.begin_block('H');
    record.text_field('p', "1");
    record.number_field('l', 3000);
    record.decimal_field('e', 2.6640000343322754, 3);
    record.text_field('v', "");
    record.begin_block('G');
    record.element_value('l', -500);
    record.end_field();
    // line() can be called only on an rvalue and moves the text out, so the record is not used
    // again after it.
    const std::string line = std::move(record).line(ChecksumBytes::unsigned_bytes);
    // The body runs through the "C" because the checksum counts that letter too.
    const std::string body = "BF2D@Hp1@l3000@e2.664@v@Gl-500@C";
    EXPECT_EQ(line, body + std::to_string(reference_checksum(body, false)) + "@");
}

TEST(RecordText, WritesTheCharactersThatEndAFieldOrALineAsBlanks) {
    RecordText record("BFMA");
    record.text_field('p', "a@b\r\nc");
    // Each byte is replaced on its own, so CR LF becomes two blanks. The first 14 characters end
    // at the "C", which keeps the checksum's digits out of this comparison.
    EXPECT_EQ(std::move(record).line(ChecksumBytes::signed_bytes).substr(0, 14), "BFMA@pa b  c@C");
    // A NUL ended the record for a reader of C strings, SUB the file for a DOS one; UTF-8 and Latin-1 letters stay.
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the string. The underscores end the hexadecimal escapes,
    // which would otherwise take a following "c" or "e" as a further digit.
    EXPECT_EQ(field_text("a\0b\x1A_c\td\x7F_e\x01\x1F_\xC3\xA4\xFC"s), "a b _c d _e  _\xC3\xA4\xFC");
}

// The cases include a true tie (0.0625 is exact in binary, halfway between 0.062 and 0.063), a
// small negative number that rounds to "-0.0", and 1e300, whose 301 digits before the point need
// the large buffer.
TEST(RecordText, RoundsDecimalsAsPrintfDoesInTheClassicLocale) {
    const struct {
        double value;
        int decimals;
    } cases[] = {{8.8781415, 6}, {2.0005, 3}, {2.664, 3}, {0.0625, 3}, {-90, 1}, {-0.04, 1}, {1e6, 0}, {1e300, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::array<char, 400> printed{};
        std::snprintf(printed.data(), printed.size(), "e%.*f@", c.decimals, c.value);
        RecordText record("K");
        record.decimal_field('e', c.value, c.decimals);
        const std::string line = std::move(record).line(ChecksumBytes::signed_bytes);
        // Cuts off "K@" in front and the checksum block behind. No number holds a "C", so the last
        // one found is that block's.
        EXPECT_EQ(line.substr(2, line.rfind('C') - 2), printed.data());
    }
    RecordText record("K");
    // The value is refused before its letter is appended, so the same record can serve for both
    // refusals.
    EXPECT_THROW(record.decimal_field('e', std::numeric_limits<double>::quiet_NaN(), 3), std::range_error);
    EXPECT_THROW(record.decimal_field('e', std::numeric_limits<double>::infinity(), 3), std::range_error);
}

TEST(RecordText, IsTheSameUnderALocaleWithADecimalComma) {
    const auto line = [] {
        RecordText record("K");
        record.decimal_field('e', 2.5, 3);
        return std::move(record).line(ChecksumBytes::unsigned_bytes);
    };
    const std::string expected = line();
    // A null locale only asks for the current one. The name is copied because a later setlocale
    // may overwrite the string it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    const std::string german = line();
    // Put back before the expectations, so that the tests after this one run under the locale they
    // started with.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(german, expected);
    // Two lines that were wrong in the same way would still be equal, so the text itself is
    // checked as well.
    EXPECT_EQ(expected.substr(0, 9), "K@e2.500@");
}

TEST(RecordText, RefusesANegativeAmountNamingItsField) {
    RecordText record("BF2D");
    record.amount_field('n', 0);
    // Negative zero is not below zero, so it is taken, and it is written without its sign.
    record.weight_field('e', -0.0, 3);
    record.weight_field('e', 2.5, 3);
    EXPECT_EQ(std::move(record).line(ChecksumBytes::unsigned_bytes).substr(0, 23), "BF2D@n0@e0.000@e2.500@C");
    // -0.0001 would round to zero at three decimals but is refused, as the sign is checked before
    // rounding. -2000000000 has to appear in full, not with an exponent.
    const struct {
        void (*write)(RecordText&);
        const char* message;
    } refused[] = {
        {[](RecordText& r) { r.amount_field('n', -3); }, "The field n of a BVBS record takes no negative number, not -3."},
        {[](RecordText& r) { r.amount_field('l', -1); }, "The field l of a BVBS record takes no negative number, not -1."},
        {[](RecordText& r) { r.weight_field('e', -2.664, 3); },
         "The field e of a BVBS record takes no negative number, not -2.664."},
        {[](RecordText& r) { r.weight_field('e', -0.0001, 3); },
         "The field e of a BVBS record takes no negative number, not -0.0001."},
        {[](RecordText& r) { r.amount_field('l', -2000000000); },
         "The field l of a BVBS record takes no negative number, not -2000000000."},
        {[](RecordText&) { require_amount('d', -12.5); },
         "The field d of a BVBS record takes no negative number, not -12.5."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        RecordText written("BF2D");
        try {
            c.write(written);
            // Reached only when the write did not throw.
            ADD_FAILURE() << "taken";
        } catch (const std::range_error& failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST(Checksum, SumsSignedOrUnsignedBytes) {
    const std::string texts[] = {
        "BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C",
        "BF2D@HjBr\xfc"
        "cke@C",  // Latin-1
        "BF2D@HjBr\xc3\xbc"
        "cke@C",                        // UTF-8
        std::string(10, '\xc3') + "C",  // a negative signed sum
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(bvbs_checksum(text, ChecksumBytes::signed_bytes), reference_checksum(text, true));
        EXPECT_EQ(bvbs_checksum(text, ChecksumBytes::unsigned_bytes), reference_checksum(text, false));
        const int unsigned_sum = bvbs_checksum(text, ChecksumBytes::unsigned_bytes);
        // The remainder of an unsigned sum is 0 to 31, which bounds the result to 65 through 96.
        EXPECT_GE(unsigned_sum, 65);
        EXPECT_LE(unsigned_sum, 96);
    }
    // Fixed numbers, independent of the reference function. In the last text ten bytes of -61 and
    // a "C" of 67 sum to -543, which gives 127; unsigned, the sum is 2017, the remainder 1 and the
    // checksum 95.
    EXPECT_EQ(bvbs_checksum(texts[0], ChecksumBytes::signed_bytes), 72);
    EXPECT_EQ(bvbs_checksum(texts[3], ChecksumBytes::signed_bytes), 127);
    EXPECT_EQ(bvbs_checksum(texts[3], ChecksumBytes::unsigned_bytes), 96 - (10 * 0xc3 + 'C') % 32);
}

}  // namespace
}  // namespace quorvex::bvbs

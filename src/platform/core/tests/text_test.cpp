/*
 * Covers the text layer from the bottom up: packing characters into record words, cutting UTF-8 to
 * a given room, decoding UTF-8, UTF-16 and UTF-32, and turning labels and numbers into fixed
 * four-character fields. Many tests are tables of cases run through one loop, with a trace that
 * names the failing row. The cutting tests send the same text through fill_field, packed_text and
 * copy_c_text, so that the three have to agree on where a text ends.
 */
#include "qvx/q/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvx/q/record_view.h"
#include "qvx/q/testkit/utf8.h"
#include "qvx/q/unicode_units.h"
#include "qvx/q/utf8.h"

namespace qvx::q {
namespace {

TEST(Text, PacksFourCharactersAWordFirstInTheLowestByte) {
    // The number is 0x20202020, four blanks: room that the text does not fill is padded with
    // blanks, not with zeros.
    EXPECT_EQ(packed_text("", 4), Record{538976288});
    EXPECT_EQ(packed_text("ABCD", 4), Record{0x44434241});
    EXPECT_EQ(packed_text("AB", 8), (Record{0x20204241, blank_word}));
    // E, 0x45, lands in the lowest byte of the second word, and the three bytes above it are
    // blanks although the text goes on.
    EXPECT_EQ(packed_text("ABCDEFGH", 5), (Record{0x44434241, 0x20202045})) << "cut to the characters asked for";
    EXPECT_EQ(unpack_text(Record{0x44434241, 0x20202045}, 6), "ABCDE ");
    EXPECT_EQ(unpack_text(Record{0x44434241}, 6), "ABCD  ") << "characters beyond the words are blanks";
    EXPECT_EQ(trim_blanks(unpack_text(packed_text("S_ACT", 16), 16)), "S_ACT");
    std::string name;
    // The count here is in words, so 4 words give 16 characters, and the padding blanks stay in
    // the result.
    qvx_lib_stdunpack(packed_text("GAX1", 16).data(), 4, name);
    EXPECT_EQ(name, "GAX1            ");
}

TEST(Text, CutsUtf8OnlyBetweenCharacters) {
    // Two-byte "γ" and "·", a three-byte "€" and a four-byte emoji among single bytes.
    const std::string text = "\xCE\xB3Q\xC2\xB7\xCF\x88" "0-\xE2\x82\xAC-\xF0\x9F\x8F\x97";
    ASSERT_TRUE(testkit::whole_utf8(text));
    // The text has 17 bytes, so the cut falls at each of them once, and the last round has one
    // byte more than needed. With room 1 the two-byte first character does not fit, and the field
    // is a single blank.
    for (std::size_t room = 0; room <= text.size() + 1; ++room) {
        SCOPED_TRACE(room);
        const std::string fits(testkit::longest_whole_start(text, room));
        const std::string padded = fits + std::string(room - fits.size(), ' ');
        std::string field(room, 'x');
        fill_field(field, text);
        EXPECT_EQ(field, padded);
        EXPECT_EQ(unpack_text(packed_text(text, room), room), padded);

        // One byte more than the call is told about, so that a write past the end would change the
        // last 'x'.
        std::string buffer(room + 1, 'x');
        copy_c_text(text, std::span(buffer).first(room));
        // One byte of the room goes to the closing NUL, which leaves room - 1 for the text. With
        // no room at all not even the NUL can be written.
        if (room > 0) {
            EXPECT_EQ(std::string(buffer.c_str()), testkit::longest_whole_start(text, room - 1));
        }
        EXPECT_EQ(buffer.back(), 'x') << "nothing beyond the buffer";
    }
    EXPECT_EQ(unpack_text(packed_text("ab\xCE\xB3", 8), 8), "ab\xCE\xB3    ") << "whole texts are kept";
}

TEST(Text, KeepsAWholeCharacterBeforeStrayBytesWhereTheCutFallsAmongThem) {
    // The cut went back over every byte that looks like a continuation, and so past whole characters before
    // them: "ab" and four stray bytes cut to 3 kept "a". Stray bytes before the cut stay as they are.
    const struct {
        std::string text;
        std::size_t room;
        std::string kept;
    } cases[] = {
        {"ab\x80\x80\x80\x80", 3, "ab\x80"},
        {"ab\x80\x80\x80\x80", 5, "ab\x80\x80\x80"},
        {"\xC3\xA4\x80\x80\x80", 4, "\xC3\xA4\x80\x80"},
        {"\xC3\xA4\x80\x80\x80", 1, ""},
        {"a\xFF\xFE\xC3\xA4", 4, "a\xFF\xFE"},
        {"x\xE2\x82\xE2\x82\xAC", 4, "x\xE2\x82"},
        {"\xF0\x9F\x8F\x97\x80", 4, "\xF0\x9F\x8F\x97"},
    };
    // Only a valid character that the cut parts is dropped. In x E2 82 E2 82 AC with room 4 the
    // cut falls behind the first byte of the euro sign, so that byte goes, while the incomplete E2
    // 82 before it stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.room));
        std::string field(c.room, 'x');
        fill_field(field, c.text);
        EXPECT_EQ(field, c.kept + std::string(c.room - c.kept.size(), ' '));
        EXPECT_EQ(unpack_text(packed_text(c.text, c.room), c.room), field);
        // The extra byte is for the NUL, so the text itself has the same room here as in the field
        // above.
        std::string buffer(c.room + 1, 'x');
        copy_c_text(c.text, buffer);
        EXPECT_EQ(std::string(buffer.c_str()), c.kept);
    }
}

// A cut asked for inside the bytes of a code point went back to that code point's start, and so parted it from the
// character it belongs to: a joined emoji from its joiner, a flag's letters, a Hangul syllable's jamo.
TEST(Utf8, CutsAtEveryByteOnlyBetweenCharactersAsTheReaderSeesThem) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> characters;  ///< where each character as the reader sees it ends
    } cases[] = {
        {"family joined", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7z", {18, 19}},
        {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok", {8, 9, 10}},
        {"two flags and a lone letter",
         "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAE", {8, 16, 20}},
        {"Hangul jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xE1\x84\x80\xE1\x85\xA1x", {9, 15, 16}},
        {"three marks", "a\xCC\x81\xCC\x82\xCC\xA3" "b", {7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t at = 0; at <= c.text.size(); ++at) {
            SCOPED_TRACE(at);
            // The expected cut is the last character end not beyond the place asked for, or 0 when
            // the first character does not fit. The ends are listed in rising order, so the last
            // match is the largest. For the two flags, a cut asked for at 12 goes back to 8, where
            // the first flag ends.
            std::size_t expected = 0;
            for (const std::size_t end : c.characters)
                if (end <= at) expected = end;
            EXPECT_EQ(whole_character_cut(c.text, at), expected);
        }
    }
}

TEST(Utf8, ReadsOneCharacterAtATimeAndTakesOneByteOfWhatIsNoCharacter) {
    struct Case {
        const char* bytes;
        char32_t code_point;
        std::size_t length;
        // The code point alone does not tell a damaged byte from a real U+FFFD in the text: the
        // row EF BF BD is valid and 3 bytes long, the damaged ones have length 1.
        bool valid;
    };
    const Case cases[] = {
        {"A", 0x41, 1, true},
        {"\xC3\xA4", 0xE4, 2, true},
        {"\xE2\x82\xAC", 0x20AC, 3, true},
        {"\xF0\x9F\x8F\x97", 0x1F3D7, 4, true},
        {"\xEF\xBF\xBD", 0xFFFD, 3, true},
        {"\x80", replacement_character, 1, false},                // a continuation byte first
        {"\xE2\x82", replacement_character, 1, false},            // cut short
        {"\xC3" "A", replacement_character, 1, false},             // no continuation
        {"\xC0\xAF", replacement_character, 1, false},            // an overlong "/"
        {"\xE0\x80\x80", replacement_character, 1, false},       // an overlong NUL
        {"\xED\xA0\x80", replacement_character, 1, false},       // an encoded surrogate
        {"\xF4\x90\x80\x80", replacement_character, 1, false},  // beyond U+10FFFF
        {"\xFF", replacement_character, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Utf8Character character = utf8_character_at(c.bytes, 0);
        EXPECT_EQ(character.code_point, c.code_point);
        EXPECT_EQ(character.length, c.length);
        EXPECT_EQ(character.valid, c.valid);
        // Writing back is compared for valid characters only, since a damaged byte would come back
        // as the three bytes of the replacement character.
        if (c.valid) {
            std::string written;
            append_utf8(written, character.code_point);
            EXPECT_EQ(written, c.bytes);
        }
    }
}

// The expected characters are what Python's UTF-16 and UTF-32 codecs give with errors="replace".
TEST(UnicodeUnits, ReadsEachUnitThatIsNoCharacterAndACutLastUnitAsOneReplacement) {
    using namespace std::string_view_literals;
    const struct {
        // Views made with the sv suffix keep their length. Most of these texts contain NUL bytes,
        // and a plain character pointer would end at the first one.
        std::string_view bytes;
        bool big_endian;
        std::u32string characters;
        // How many replacements the decoder made. A high surrogate waiting for its partner and a
        // cut unit after it count as one: 00 D8 00 D8 41 in little-endian order is a lone D800,
        // then a D800 with half a unit behind it, hence 2.
        std::size_t damaged;
    } utf16_cases[] = {
        {""sv, false, U"", 0},
        {"x\0>\xD8\xF1\xDD"sv, false, U"x\U0001F9F1", 0},
        {"\0x\xD8"sv, true, U"x\uFFFD", 1},
        {"\0\xD8x\0"sv, false, U"\uFFFDx", 1},
        {"\xDC\0\xD8\x3E\xDD\xF1"sv, true, U"\uFFFD\U0001F9F1", 1},
        {"\xD8\0\xD8\0\0x"sv, true, U"\uFFFD\uFFFDx", 2},
        {"x\0\0\xD8" "A"sv, false, U"x\uFFFD", 1},
        {"\0x\xDB\xFF\xDC"sv, true, U"x\uFFFD", 1},
        {"\0\xD8\0\xD8" "A"sv, false, U"\uFFFD\uFFFD", 2},
    };
    for (const auto& c : utf16_cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const DecodedUnits text = decode_utf16(c.bytes, c.big_endian);
        EXPECT_EQ(text.characters, c.characters);
        EXPECT_EQ(text.damaged, c.damaged);
    }
    const struct {
        std::string_view bytes;
        bool big_endian;
        std::u32string characters;
        std::size_t damaged;
    } cases[] = {
        {""sv, false, U"", 0},
        {"x\0\0\0\xFF\xFF\x10\0"sv, false, U"x\U0010FFFF", 0},
        {"x\0\0\0A"sv, false, U"x\uFFFD", 1},
        {"x\0\0\0A\0"sv, false, U"x\uFFFD", 1},
        {"\0\0\0xAB\0"sv, true, U"x\uFFFD", 1},
        {"\0\0\xD8\0\0\0\0x"sv, true, U"\uFFFDx", 1},
        {"\0\xDF\0\0"sv, false, U"\uFFFD", 1},
        {"\xFF\xFF\xFF\xFFx\0\0\0"sv, false, U"\uFFFDx", 1},
        {"\0\x11\0\0\0\0\0x\0"sv, true, U"\uFFFDx\uFFFD", 2},
    };
    // Left-over bytes at the end give one replacement however many they are. A whole unit is
    // replaced when it is a surrogate, such as DF00, or lies beyond 10FFFF, such as 110000, and
    // reading goes on with the next four bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const DecodedUnits text = decode_utf32(c.bytes, c.big_endian);
        EXPECT_EQ(text.characters, c.characters);
        EXPECT_EQ(text.damaged, c.damaged);
        std::string written;
        for (const char32_t code : text.characters)
            append_utf32(written, code, c.big_endian);
        // A damaged text cannot come back byte for byte, because the replacement character is
        // written where the bad unit stood.
        if (c.damaged == 0) {
            EXPECT_EQ(written, c.bytes);
        }
    }
}

TEST(Text, WritesLabelsAsNumbersOrAsText) {
    struct Case {
        Word label;
        const char* text;
    };
    // Small numbers are set to the right in four characters, and 12345 does not fit and becomes
    // stars. 0x20203241 is read as packed text: 0x41 is A, 0x32 is 2, and two blanks follow.
    const Case cases[] = {{7, "   7"}, {1234, "1234"}, {12345, "****"}, {-12, " -12"}, {0x20203241, "A2  "}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(label_text(row.label), row.text);
    }
    EXPECT_EQ(text_label("   7"), 7);
    EXPECT_EQ(text_label("1234"), 1234);
    EXPECT_EQ(text_label("A2"), 0x20203241);
    EXPECT_EQ(text_label("-1"), text_label("-1  ")) << "a negative number is kept as text";
    // Packed, "-1" is 0x2020312D, which is above the 0x20202020 of four blanks.
    EXPECT_GE(text_label("-1"), blank_word);
    // Text that is a number gives its value, blanks in front included. Other text gives its first
    // packed word, so the second word of the 8 characters plays no part.
    EXPECT_EQ(text_code(packed_text("  12", 4)), 12);
    EXPECT_EQ(text_code(packed_text("AXIS", 8)), 0x53495841);
}

TEST(Text, ConvertsNumbersAndCase) {
    EXPECT_EQ(int_to_text(42), "  42");
    // Four characters are the limit, sign included: -999 just fits, -1000 does not.
    EXPECT_EQ(int_to_text(-999), "-999");
    EXPECT_EQ(int_to_text(-1000), "****");
    // The é stays as it is, so its two UTF-8 bytes come through unchanged.
    EXPECT_EQ(upper_case("gaxvar_1 é"), "GAXVAR_1 é");
}

TEST(RecordView, ReadsZeroPastTheEnd) {
    const Record words{7, std::bit_cast<Word>(2.5f), 0x44434241};
    const RecordView view(words);
    EXPECT_EQ(view.word(0), 7);
    EXPECT_EQ(view.real(1), 2.5f);
    EXPECT_EQ(view.word(3), 0);
    EXPECT_EQ(view.real(99), 0.0f);
    // Word 3 is past the end, and where word() answers 0 there, text() gives blanks and no NUL
    // characters.
    EXPECT_EQ(view.text(2, 8), "ABCD    ");
    EXPECT_EQ(view.text(5, 4), "    ");
    // An eight-byte real takes two words, the lower half first.
    const Record halves{0, 0x3ff00000};
    EXPECT_EQ(RecordView(halves).real8(0), 1.0);
}

}  // namespace
}  // namespace qvx::q

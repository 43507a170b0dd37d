#pragma once
// One record of a BVBS file as text: the record kind and "@", then blocks that each start with a capital
// letter, fields inside a block of a lower-case letter, a value and "@", and the closing checksum block
// "C<number>@". The text is bytes in the writer's own encoding (UTF-8 or Latin-1); numbers never depend on the
// locale. The line end is the writer's too.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex::bvbs {

/// How the checksum takes each byte of a record.
enum class ChecksumBytes {
    signed_bytes,    ///< from -128 to 127; the remainder by 32 keeps the sign of the sum
    unsigned_bytes,  ///< from 0 to 255
};

/// The checksum of a record given from its first byte through the "C" of its checksum block: 96 less the
/// remainder of the sum of its bytes by 32. From 65 to 96 for plain ASCII and for unsigned bytes; above 96 where
/// signed bytes of 128 and above make the sum negative.
int bvbs_checksum(std::string_view record_through_c, ChecksumBytes bytes);

/// Throws std::range_error naming `field` where `value`, a length, count, diameter, mandrel or weight, is below
/// zero: a bending machine makes nothing of a negative amount. Only bends, and an arc's radius, whose sign turns
/// the arc the other way, are signed.
void require_amount(char field, double value);

/// `value` as a text field holds it: "@", CR and LF would end the field or the record, and the other control bytes
/// (below 0x20, and 0x7F) a text for many readers, so they become blanks.
std::string field_text(std::string_view value);

/// The text of one record being written.
class RecordText {
  public:
    explicit RecordText(std::string_view kind);

    /// A letter alone: a block's, or the bending axis that follows a mesh's geometry block.
    void begin_block(char letter);

    /// A text of the user's, written as field_text gives it.
    void text_field(char letter, std::string_view value);

    void number_field(char letter, std::int32_t value);

    /// A length, count, diameter or mandrel, refused below zero by require_amount.
    void amount_field(char letter, std::int32_t value);

    /// A weight in kilograms as decimal_field writes it, refused below zero by require_amount, and never with a
    /// "-", not even for a negative zero.
    void weight_field(char letter, double kilograms, int decimals);

    /// `value` with `decimals` digits after ".", rounded as "%.<decimals>f" rounds in the classic locale.
    /// Throws std::range_error for a value that is no finite number.
    void decimal_field(char letter, double value, int decimals);

    /// A letter and a value without the "@", for a field that end_field() closes later.
    void element_value(char letter, std::int32_t value);
    void end_field();

    /// The record with its checksum block, summed by `bytes`, without a line end.
    std::string line(ChecksumBytes bytes) &&;

  private:
    void append_number(std::int32_t value);

    std::string text_;
};

}  // namespace quorvex::bvbs

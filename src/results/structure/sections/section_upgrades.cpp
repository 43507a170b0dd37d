/*
 * Brings one section record at a time to the current layout, in the caller's area and chosen by
 * the kind in word 1. The reader calls upgrade_section_record after its selection has accepted a
 * record; the function wraps the area in Words and hands it to the helper for that kind. Many
 * older layouts are told only by their data word count, so a helper that inserts words also
 * corrects the count. Version records raise a version number that outlives the call and decides
 * how later beam records are read. Continuation records are pulled in through callbacks on the
 * reader's cursor.
 */
#include "section_upgrades.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "qvx/q/record_view.h"
#include "qvx/q/text.h"

namespace qvx::d::structure {
namespace {

constexpr int continuation_kind = 311;
/// Version records carry a kind-90 sub-kind above this.
constexpr int version_sub_kind = 1000000;
constexpr int first_version_with_stiffness_word = 27;

/// The record area with words numbered from 1.
class Words {
  public:
    // Both the area and the count are the caller's own, so a change made through this class is
    // what the reader returns.
    Words(std::span<q::Word, section_area_words> area, int& data_words) : area_(area), data_words_(data_words) {}

    q::Word& operator()(std::size_t number) { return area_[number - 1]; }
    float real(std::size_t number) const { return std::bit_cast<float>(area_[number - 1]); }
    void set_real(std::size_t number, float value) { area_[number - 1] = std::bit_cast<q::Word>(value); }
    int& data() { return data_words_; }

    /// Moves words `first` to `last` up by `by` words; the room they leave keeps its words.
    void move_up(std::size_t first, std::size_t last, std::size_t by) {
        if (last < first) {
            return;
        }
        // Words that would be pushed beyond the area are dropped. Copying runs from the back
        // because source and target overlap.
        const std::size_t end = std::min(last, section_area_words - by);
        std::copy_backward(area_.begin() + (first - 1), area_.begin() + end, area_.begin() + end + by);
    }

  private:
    std::span<q::Word, section_area_words> area_;
    int& data_words_;
};

// With no data words, or a negative count from a record under three words, this is 3, so a move
// that starts at word 4 does nothing.
std::size_t last_data_word(int data_words) {
    return static_cast<std::size_t>(std::max(3 + data_words, 3));
}

q::Word code_word(const std::string& text) {
    q::Word word = 0;
    q::pack_text(text, 4, std::span<q::Word>(&word, 1));
    return word;
}

/// A stored two-digit pair (tens, units) as its IBC code word.
bool recode_pair(q::Word& word) {
    // The stored 12 becomes 1058. Codes made by QDB_SECT_IBC2 from such a pair are at least 1024,
    // so one that is already recoded fails the test and is kept.
    if (word > 0 && word / 10 < 10) {
        word = QDB_SECT_IBC2(word / 10, word % 10);
        return true;
    }
    return false;
}

q::Word wrapped(std::int64_t value) {
    return static_cast<q::Word>(static_cast<std::uint32_t>(value));
}

// A current record carries four characters in word 4. If any of its bytes lies outside 32 to 122,
// the word is taken for data of the older layout and a name is made from the last two digits of
// word 3: 1203 gives "3" padded with blanks.
bool upgrade_code_word_record(Words& w) {
    bool converted = false;
    const q::Word code = w(4);
    bool printable = true;
    for (int byte = 0; byte < 4; ++byte) {
        const int character = (static_cast<std::uint32_t>(code) >> (8 * byte)) & 0xFF;
        printable = printable && character >= 32 && character <= 122;
    }
    if (!printable) {
        const int d = w.data();
        // Only these lengths lack the name word and get room for it; for other lengths word 4 is
        // overwritten.
        if (d <= 14 || d == 17 || d == 28) {
            w.move_up(4, last_data_word(d), 1);
            ++w.data();
        }
        std::string number = std::to_string(w(3) % 100);
        number.resize(4, ' ');
        w(4) = code_word(number);
        converted = true;
    }
    // This follows the name step on purpose: a record of 17 data words has just grown to 18 and
    // now also gets the two zero words at 19 and 20, ending with 20.
    if (w.data() == 18 || w.data() == 29) {
        w.move_up(19, last_data_word(w.data()), 2);
        w(19) = w(20) = 0;
        w.data() += 2;
    }
    return converted;
}

bool upgrade_flag_record(Words& w) {
    bool converted = false;
    // A value of 256 or more in word 2 shows that the upper flag part has already been moved
    // there.
    if (w(2) < 256) {
        const q::Word old_flags = w(3);
        const int tens = old_flags / 256000;
        std::int64_t value = old_flags;
        if (tens / 10 < 10) {
            const std::int64_t rest = old_flags - 256000LL * tens;
            // The digit counted in steps of 25600 is recounted in steps of 8192, 17408 less. Flags
            // 3148805 hold tens 12 and a rest of 76805, which is 3 * 25600 + 5 and becomes 3 *
            // 8192 + 5 = 24581.
            const std::int64_t reduced = rest - 17408LL * (rest / 25600);
            value = static_cast<std::int64_t>(QDB_SECT_IBC2(tens / 10, tens % 10)) * 32768 + reduced;
        }
        std::int64_t high = value / 256;
        // The low four bits must not stay empty. In the example the value is 1058 * 32768 + 24581
        // = 34693125, so `high` goes from 135520 to 135521, and word 3 becomes 5 + 256 = 261.
        if ((high & 15) == 0) {
            high += 1;
        }
        w(2) = wrapped(w(2) + 256 * high);
        w(3) = wrapped((value & 255) + 256);
        converted = true;
    }
    const q::Word flags = w(3);
    const bool section_bits = (flags & (8 | 16 | 32)) != 0;
    // In records under 20 data words bit 128 has the opposite sense: 136 turns into 8, and 8 into
    // 136. Without the bits 8, 16 and 32 a clear bit stays clear.
    if (w.data() < 20) {
        if ((flags & 128) != 0) {
            w(3) = flags - 128;
        } else if (section_bits) {
            w(3) = flags + 128;
        }
    } else if ((flags & 128) != 0 && !section_bits) {
        w(3) = flags - 128;
        converted = true;
    }
    if (std::fabs(w.real(21)) < 0.7853f) {
        const float tangent = std::tan(w.real(21));
        w.set_real(21, static_cast<float>(1.5707963267948966 - static_cast<double>(tangent)));
        converted = true;
    }
    return converted;
}

/// Moves the stiffness word of a beam record of layout 27 and later into its place.
bool insert_stiffness_word(Words& w, int version) {
    // The length decides as well as the version: only 19 or 21 data words mean that the record
    // still lacks the extra word.
    if (version < first_version_with_stiffness_word || (w.data() != 19 && w.data() != 21)) {
        return false;
    }
    ++w.data();
    // The words move from the back so that none is overwritten before it is copied. Word 17 is
    // read before it is set to 1.
    w(25) = w(24);
    w(24) = w(23);
    w(23) = w(17);
    w.set_real(17, 1.0f);
    return true;
}

bool upgrade_segment_record(Words& w, int first_head_length) {
    if (first_head_length == 3 && w.data() == 0) {
        return false;
    }
    if (w.data() != 10 && w.data() != 12) {
        return false;
    }
    // Words 14 and 15 are saved first, since the shift below overwrites word 14 and the new count
    // of 11 ends the record there.
    const q::Word a = w.data() == 12 ? w(14) : 0;
    const q::Word b = w.data() == 12 ? w(15) : 0;
    if (w(5) != 0) {
        w(13) = w(5);
        if (w(3) < 100) {
            w(3) += 300;
        }
    }
    w.move_up(7, 13, 1);
    w(6) = a;
    w(7) = b;
    w.data() = 11;
    return true;
}

// Such a record consists of its three head words only, and it counts as a marker only when the
// first block head was three words long too.
bool is_empty_head_marker(Words& w, int first_head_length) {
    return first_head_length == 3 && w.data() == 0 && w(2) == 0 && w(3) == -1;
}

// Adds words 5 onward of each following continuation record whose word 3 is 0. Once the room is
// used up, further continuations are still read and dropped, so that they do not turn up as
// records of their own. Fewer than two words are not added.
bool append_continuations(Words& w, int capacity, const std::function<std::optional<std::span<const q::Word>>()>& next,
                          const std::function<void()>& step_back) {
    const int room = capacity - 3;
    bool truncated = false;
    while (const auto record = next()) {
        const q::RecordView continuation(*record);
        if (continuation.word(0) != continuation_kind || continuation.word(2) != 0) {
            step_back();
            break;
        }
        int count = static_cast<int>(record->size()) - 4;
        if (w.data() + count > room) {
            truncated = true;
            count = room - w.data();
        }
        if (count >= 2) {
            for (int index = 0; index < count; ++index) {
                w(last_data_word(w.data()) + 1 + static_cast<std::size_t>(index)) =
                    continuation.word(4 + static_cast<std::size_t>(index));
            }
            w.data() += count;
        }
    }
    return truncated;
}

}  // namespace

UpgradeResult upgrade_section_record(std::span<q::Word, section_area_words> area, int& data_words,
                                     UpgradeContext context,
                                     const std::function<std::optional<std::span<const q::Word>>()>& next,
                                     const std::function<void()>& step_back) {
    Words w(area, data_words);
    UpgradeResult result;
    const q::Word kind = w(1);
    switch (kind) {
    case 6:
        result.converted = recode_pair(w(2));
        break;
    case 7:
        result.converted = recode_pair(w(3));
        break;
    case 8:
        if (w(2) == 1 && w(3) == 0) {
            w(2) = 3;
            result.converted = true;
        }
        break;
    case 9:
        result.converted = upgrade_code_word_record(w);
        break;
    case 10:
        result.converted = upgrade_flag_record(w);
        break;
    case 11:
        if (w(2) < 2) {
            if (w.data() < 13) {
                // Words 11 to 13 become 14 to 16, which makes 13 data words with three zeros in
                // the gap.
                w.move_up(11, 13, 3);
                w(11) = w(12) = w(13) = 0;
                w.data() = 13;
                result.converted = true;
            }
            if (w.real(12) == 0.0f && (w(3) & 4) == 0) {
                w(3) |= 4;
                result.converted = true;
            }
        }
        break;
    case 80:
        if (w.data() == 6) {
            w.move_up(7, 9, 1);
            w.set_real(7, 2.0f);
            w.data() = 7;
            result.converted = true;
        }
        break;
    case 90:
        if (w(2) == 10) {
            result.converted = recode_pair(w(3));
        } else if (w(2) > version_sub_kind) {
            // The last two digits are the version, so 1527 counts as 27. The maximum keeps a
            // later, older version record from lowering it.
            context.layout_version = std::max(context.layout_version, w(3) % 100);
        }
        break;
    case 97:
    case 98:
        if (w(4) > 9999) {
            w.move_up(4, last_data_word(w.data()), 1);
            w(4) = 0;
            ++w.data();
            result.converted = true;
        }
        break;
    case 100:
        if (w.data() < 20) {
            // A short record is filled up to 19 data words, ending at word 22, so that the
            // stiffness step after it recognises the length.
            for (std::size_t number = last_data_word(w.data()) + 1; number <= 22; ++number) {
                w(number) = 0;
            }
            w.data() = 19;
        }
        result.converted = insert_stiffness_word(w, context.layout_version);
        break;
    case 101:
        if (context.layout_version >= first_version_with_stiffness_word) {
            // The 0 is replaced before the insertion, since the insertion copies word 17 to word
            // 23.
            if (w.real(17) == 0.0f) {
                w.set_real(17, 1.0f);
            }
            result.converted = insert_stiffness_word(w, context.layout_version);
        }
        break;
    case 103:
        if ((w(3) & 32) != 0) {
            w(3) |= 1024 | 2048;
        }
        break;
    case 190:
        if (w.data() <= 5) {
            w.move_up(4, 8, 1);
            w(4) = code_word("NOLD");
            ++w.data();
            result.converted = true;
        }
        break;
    case 210:
    case 220:
        result.skip = is_empty_head_marker(w, context.first_head_length);
        result.converted = !result.skip && upgrade_segment_record(w, context.first_head_length);
        break;
    case 211:
    case 212:
        result.skip = is_empty_head_marker(w, context.first_head_length);
        break;
    case 301:
        // The added words need no clearing here because the reader zeroes the area before each
        // record.
        if (w.data() < 27) {
            w.data() = 27;
            result.converted = true;
        }
        break;
    case continuation_kind:
        result.truncated = append_continuations(w, context.capacity, next, step_back);
        break;
    default:
        break;
    }
    return result;
}

}  // namespace qvx::d::structure

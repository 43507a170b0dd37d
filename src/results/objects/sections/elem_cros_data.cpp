// The cross-section table: its columns and the one walk over every section record that fills the rows and
// the detail model.

#include "sections/elem_cros_data.h"

#include <qvx/dbo/section_reader.h>
#include <qvx/results/record_layouts.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>

#include "database/qdb_calls.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace sections = qvx::dbo::sections;
using Word = QVX_DBO_ElemData::Word;
using Elem = QVX_DBO_ElemCros;

// Marks a column group that has no place in the row yet. It differs from the -1 that columnOf
// gives for a channel that does not exist, though readers and writers of cells treat any negative
// position alike.
constexpr int not_laid_out = -99999;
constexpr std::int32_t section_key_high = qvx::results::records::key_high::cross_section;
constexpr unsigned family_busy_bit = 0x4000000;
/// Every block of a section record fits in this many words (the reader fills a whole area of it).
constexpr std::size_t block_words = 1028;
// The limit passed to the reader for each block: 1028 words of 4 bytes, or 4112 bytes, which is
// exactly the size of the buffers below.
constexpr int block_bytes = static_cast<int>(block_words * sizeof(Word));
/// The bits that also lay out the units and the face.
constexpr unsigned unit_bits = Elem::centroid_bit | Elem::shear_centre_bit | Elem::extent_bit | Elem::detail_bit;
// One column for each layer number from 0 to 9, the range that takeRowValues accepts.
constexpr std::size_t layer_columns = 10;
/// The status word's bit values.
constexpr Word first_values_of_type_minus_one = 1;
constexpr Word numbers_replaced = 2;

/// Setting words of a block of type 90.
constexpr Word output_unit_setting = 0;
constexpr Word face_setting = 7;
constexpr Word input_unit_setting = 8;

// Both types carry the same words; type -1 additionally sets a status bit when it supplies the
// row's values.
bool is_values_block(Word type) {
    return type == 0 || type == -1;
}

/// The element kinds whose blocks are cleaned of invalid numbers, all but their name word.
bool is_cleaned_element(Word type) {
    constexpr std::array kinds = {100, 101, 102, 103, 104, 190, 191, 200, 201, 202, 210,
                                  211, 212, 220, 221, 222, 300, 301, 311, 313, 904, 910};
    return std::ranges::find(kinds, type) != kinds.end();
}

/// What the cleaning finds in word `index` of a block of type `type`, from word 3 on.
enum class CleanedWord { real, integer, text };

CleanedWord cleaned_word(Word type, std::size_t index, bool element) {
    // Element names, and the second name of stress and polygon points, are text that may hold any bits.
    if (element && (index == 3 || (index == 21 && (type == 100 || type == 101)))) {
        return CleanedWord::text;
    }
    // The name word of a reinforcement layer and the layer of a cut are integers; every other word of a
    // cleaned block from word 3 on is a real, or is read as one where it is read at all.
    constexpr Word layer = 9;
    constexpr Word cut = 301;
    if ((type == layer && index == 3) || (type == cut && index == 17)) {
        return CleanedWord::integer;
    }
    return CleanedWord::real;
}

/// The undefined value of a real word, as the readers of real values know it.
const Word undefined_real_word = std::bit_cast<Word>(sections::undefined_value);

/// The codes of the section reader: 2 and 3 end a part, above 3 the read failed.
struct ReaderCode {
    static bool ends_part(int code) { return code == 2 || code == 3; }
    static bool failed(int code) { return qdb::read_failed(code); }
};

}  // namespace

QVX_DBO_ElemCrosData::QVX_DBO_ElemCrosData(QVX_DBO_Qdb* database) : QVX_DBO_ElemData(database, -10000069) {
    defaultBits = 0x1;
    allowedBits = 0x7F1C021;
    // The title columns must be this wide because takeRowValues writes exactly this many words
    // side by side.
    titleLength = static_cast<int>(sections::title_words);
    inUseBit = family_busy_bit;
    // Four characters are copied so that the terminating zero comes along.
    std::copy_n("271", 4, defaultText);
    resetTable();
}

QVX_DBO_ElemCrosData::~QVX_DBO_ElemCrosData() = default;

// The column positions are dropped with the rows, so the next layout places every group afresh.
// The summary goes back to -1, its mark for not read.
void QVX_DBO_ElemCrosData::clearTable() {
    QVX_DBO_ElemData::clearTable();
    at_ = {};
    summaryKindBits = -1;
    clearModel();
}

// The version goes up each time the model is emptied, so a number noted earlier shows that the
// details it belonged to are gone.
void QVX_DBO_ElemCrosData::clearModel() {
    model = {};
    ++modelVersion;
}

// The read takes every key low from 1 on, so every one of them is watched, not only the usual 1 to 9999.
int QVX_DBO_ElemCrosData::refreshWatched() {
    return watchKeyRange(section_key_high, 1, INT_MAX, 0);
}

// Appends this table's columns after those of the base class. A group is placed only if it is
// wanted and has no place yet, so a later call with more bits extends the row and leaves earlier
// positions valid. If the base ends at length 10 and the centroid and extents are wanted, the
// centroid lies at 10, the extents at 12, the units at 16 and the face at 18, giving length 19.
unsigned QVX_DBO_ElemCrosData::layoutColumns(unsigned bits, int* length) {
    const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
    const auto place = [&](unsigned wanted, int& position, int width) {
        if ((result & wanted) && position == not_laid_out) {
            position = *length;
            *length += width;
        }
    };
    place(Elem::status_bit, at_.status, 1);
    place(Elem::type_bit, at_.type, 1);
    place(Elem::centroid_bit, at_.centroid, 2);
    place(Elem::shear_centre_bit, at_.shearCentre, 2);
    place(Elem::extent_bit, at_.extents, 4);
    // Any one of four bits brings in the units and the face, since lengths and coordinates are of
    // little use without them. The output unit comes first and the input unit second.
    place(unit_bits, at_.units, 2);
    place(unit_bits, at_.face, 1);
    place(Elem::layer_bit, at_.layers, static_cast<int>(layer_columns));
    return result;
}

// Turns a bit and channel into a position in the row. Negative results mean there is no such
// column; callers pass them on to the cell reader or to put, which both handle them.
int QVX_DBO_ElemCrosData::columnOf(unsigned bit, int k) const {
    const auto pair = [&](int position) {
        return position == not_laid_out ? position : (k == 0 || k == 1 ? position + k : -1);
    };
    // The mark for an unplaced group must pass through unchanged, because adding the channel to it
    // would give a number that no longer equals the mark.
    const auto offset = [](int position, int by) { return position == not_laid_out ? position : position + by; };
    switch (bit) {
        case Elem::status_bit:
            return at_.status;
        case Elem::type_bit:
            return at_.type;
        case Elem::centroid_bit:
            return pair(at_.centroid);
        case Elem::shear_centre_bit:
            return pair(at_.shearCentre);
        case Elem::extent_bit:
            if (k >= 0 && k <= 3) {
                return offset(at_.extents, k);
            }
            if (k == Elem::input_unit_channel) {
                return offset(at_.units, 1);
            }
            if (k == Elem::face_channel) {
                return at_.face;
            }
            return k == Elem::output_unit_channel ? at_.units : -1;
        // The detail has no columns of its own; it lives in the model, and this position only says
        // that the bit is known.
        case Elem::detail_bit:
            return 0;
        case Elem::layer_bit:
            // A channel outside 1 to 9 falls back to layer 0 without an error, so callers that
            // take a layer from outside must test its range first.
            return offset(at_.layers, k >= 1 && k <= 9 ? k : 0);
        default:
            return QVX_DBO_ElemData::columnOf(bit, k);
    }
}

// Null covers both an unknown section and one listed without detail; callers that must tell them
// apart search the model themselves.
const sections::SectionDetail* QVX_DBO_ElemCrosData::detailOf(int number) const {
    const auto found = model.details.find(number);
    return found == model.details.end() ? nullptr : found->second.get();
}

int QVX_DBO_ElemCrosData::readTable(unsigned bits) {
    return readWith(bits, [&](Pass& pass) { return readSections(pass); });
}

// Walks every section key once and fills rows and model together. The result is 0 even after a
// failure, which is passed on through pass.lastCode instead.
int QVX_DBO_ElemCrosData::readSections(Pass& pass) {
    const bool detail = (pass.bits & Elem::detail_bit) != 0;
    if (detail) {
        // A detail pass rebuilds the model from nothing, so sections that have left the database
        // do not linger in it.
        clearModel();
        summaryKindBits = 0;
    } else if (summaryKindBits < 0) {
        // A pass without detail only lifts the summary from its not-read mark to 0; a summary from
        // an earlier detail pass is kept.
        summaryKindBits = 0;
    }
    QdbSectReader reader;
    // The callback answers false when a section could not be read, and true for one that was
    // merely skipped.
    pass.eachKeyLow(section_key_high, 0,
                    [&](std::int32_t number) { return !ReaderCode::failed(readSection(pass, reader, number)); });
    if (detail && qdb::read_failed(pass.lastCode)) {
        // Sections read before the failure are no detail of the table: it answers as not read until read again.
        clearModel();
        summaryKindBits = -1;
    } else if (detail) {
        // The model counts as read only once the whole walk has succeeded. The elements are
        // numbered here and not per section because that step works on all details at once.
        model.read = true;
        summaryKindBits = sections::number_elements(model.details);
    }
    return 0;
}

// Reads one section: its row is found or added, then the general blocks build the start of its
// detail, and then the stage parts fill the row and the rest. The general blocks are read only for
// the detail.
int QVX_DBO_ElemCrosData::readSection(Pass& pass, QdbSectReader& reader, int number) {
    const qdb::Key key{section_key_high, number};
    std::vector<Word> buffer(block_words, 0);
    const qdb::Fetch first = qdb::get(pass.request.index, key, buffer, 0);
    // The key is released before the code is tested, so this also happens when the fetch failed.
    qdb::release(pass.request.index, key);
    if (ReaderCode::failed(first.code)) {
        pass.lastCode = first.code;
        return first.code;
    }
    int row = -1;
    // A full pass adds a row for each section. Otherwise only rows that already exist are filled
    // again, and a section without one is skipped with code 0 so that the walk goes on.
    if (pass.full) {
        pass.appendRow();
        row = rowCount - 1;
    } else {
        row = pass.nextRowOf(number);
        if (row < 0) {
            return 0;
        }
    }
    // Holds what has been seen of this section so far. put writes only while it is set, and the
    // box correction below reads it, so it must be set before both and reset on every way out.
    reading_ = Reading{.row = row};
    put(pass, 0x1, QVX_DBO_ElemData::columnOf(0x1, 0), number);
    if (pass.bits & 0x10000) {
        put(pass, 0x10000, QVX_DBO_ElemData::columnOf(0x10000, 0), pass.updateNumber(key));
    }
    put(pass, 0x8000, QVX_DBO_ElemData::columnOf(0x8000, 0), 0);

    std::optional<sections::SectionBuilder> builder;
    if (pass.bits & Elem::detail_bit) {
        auto& detail = model.details[number];
        // The builder keeps working on this object until the section is finished, so the entry
        // must not be replaced in the meantime.
        detail = std::make_unique<sections::SectionDetail>();
        builder.emplace(*detail, [this](QVX_Point3d& low, QVX_Point3d& high) {
            // While the section is read its range comes from its first blocks.
            const Reading& r = *reading_;
            // The extents are kept as low y, low z, high y, high z, while the box wants low y,
            // high y, low z, high z; hence the indices 0, 2, 1, 3.
            sections::correct_box(low, high,
                                  {r.centroid.y + r.extents[0], r.centroid.y + r.extents[2],
                                   r.centroid.z + r.extents[1], r.centroid.z + r.extents[3]});
        });
        if (const int code = reader.rewind(pass.request.index, number, -1, -1, 0); ReaderCode::failed(code)) {
            pass.lastCode = code;
            reading_.reset();
            return code;
        }
        while (true) {
            int bytes = 0;
            const int code = reader.get(buffer.data(), &bytes, block_bytes, nullptr);
            if (ReaderCode::failed(code)) {
                pass.lastCode = code;
                reading_.reset();
                return code;
            }
            if (ReaderCode::ends_part(code)) {
                break;
            }
            const std::span<Word> block(buffer.data(), static_cast<std::size_t>(bytes) / sizeof(Word));
            // Cleaning comes before the builder sees the block, so no replaced number can reach
            // the detail in its old form. The status bit is joined to what the row already has,
            // which keeps bits set by earlier blocks.
            if (cleanNumbers(block)) {
                put(pass, Elem::status_bit, at_.status, wordAt(row, at_.status).value_or(0) | numbers_replaced);
            }
            // The builder can end the general part early by answering true.
            if (builder->general_block(block)) {
                break;
            }
        }
    }
    // The reading state has to last through the stage parts, which still write to the row, and is
    // dropped only afterwards, whether they succeed or not.
    const int code = readStageParts(pass, reader, number, builder ? &*builder : nullptr);
    reading_.reset();
    return code;
}

// Expects reading_ to be set by readSection. The builder is null when no detail was asked for, and
// then only part 0 is read.
int QVX_DBO_ElemCrosData::readStageParts(Pass& pass, QdbSectReader& reader, int number,
                                         sections::SectionBuilder* builder) {
    std::vector<Word> buffer(block_words, 0);
    const sections::SectionDetail* detail = detailOf(number);
    // Stage part 0 holds the row values of every section; the later parts are read for the detail only.
    for (int part = 0; part == 0 || (detail && detail->entry_at(part)); ++part) {
        if (const int code = reader.rewind(pass.request.index, number, 0, part, 0); ReaderCode::failed(code)) {
            // A section that could not be read again is no section without blocks.
            pass.lastCode = code;
            return code;
        }
        while (true) {
            int bytes = 0;
            const int code = reader.get(buffer.data(), &bytes, block_bytes, nullptr);
            if (ReaderCode::failed(code)) {
                pass.lastCode = code;
                return code;
            }
            if (ReaderCode::ends_part(code)) {
                break;
            }
            const std::span<Word> block(buffer.data(), static_cast<std::size_t>(bytes) / sizeof(Word));
            // An empty block is passed over because takeRowValues reads its type from word 0
            // without a test.
            if (block.empty()) {
                continue;
            }
            if (cleanNumbers(block)) {
                put(pass, Elem::status_bit, at_.status,
                    wordAt(reading_->row, at_.status).value_or(0) | numbers_replaced);
            }
            // Row and detail both take the block after cleaning, so they agree on the replaced
            // numbers.
            takeRowValues(pass, part, block);
            if (builder) {
                builder->stage_block(part, block);
            }
        }
        if (builder) {
            builder->end_stage_part();
        }
        // This stop is needed besides the loop's condition: the model may still hold the section's
        // detail from an earlier pass, and the loop would then go on into later parts that nobody
        // uses.
        if (!builder) {
            break;
        }
    }
    if (builder) {
        // Reached only when every part was read. After a failure the unfinished detail stays
        // behind until readSections empties the model.
        builder->finish();
    }
    return 0;
}

// Writes only if the pass asked for the bit and the position lies within the row. Callers can
// therefore hand over an unplaced group plus an offset: -99999 + 1 is still negative and is
// ignored.
void QVX_DBO_ElemCrosData::put(Pass& pass, unsigned bit, int position, Word value) {
    if ((pass.bits & bit) && position >= 0 && position < rowLength && reading_) {
        row(reading_->row)[static_cast<std::size_t>(position)] = value;
    }
}

// Spreads one stage block over the row by its type, which is word 0. The first block of a kind
// generally decides, and most values are taken from part 0 only, so later stages do not overwrite
// them. The block must not be empty.
void QVX_DBO_ElemCrosData::takeRowValues(Pass& pass, int part, std::span<const Word> block) {
    Reading& r = *reading_;
    // Words beyond the end of a short block read as 0, so a short block writes zeros and does not
    // leave the columns as they were.
    const auto w = [&](std::size_t i) { return i < block.size() ? block[i] : 0; };
    const auto real = [&](std::size_t i) { return std::bit_cast<float>(w(i)); };
    const Word type = block[0];
    if (is_values_block(type)) {
        const int seen = r.valueBlocks++;
        if (!r.centroidSeen) {
            // Kept for the box correction whatever bits the pass asked for, since put would drop
            // it when the centroid columns are not wanted.
            r.centroid = {0, real(10), real(11)};
            r.centroidSeen = true;
        }
        if (seen == 0 && part == 0) {
            const int material = QVX_DBO_ElemData::columnOf(Elem::material_bit, 0);
            put(pass, Elem::material_bit, material, w(1));
            put(pass, Elem::material_bit, material + 1, w(2));
            put(pass, Elem::centroid_bit, at_.centroid, w(10));
            put(pass, Elem::centroid_bit, at_.centroid + 1, w(11));
            put(pass, Elem::shear_centre_bit, at_.shearCentre, w(12));
            put(pass, Elem::shear_centre_bit, at_.shearCentre + 1, w(13));
            if (type == -1) {
                put(pass, Elem::status_bit, at_.status,
                    wordAt(r.row, at_.status).value_or(0) | first_values_of_type_minus_one);
            }
        }
    } else if (type == 4) {
        if (!r.extentsSeen) {
            // The block lists low y, high y, low z, high z in words 4 to 7; swapping the middle
            // two gives the channel order of the row. The same swap is made in the columns below.
            r.extents = {real(4), real(6), real(5), real(7)};
            r.extentsSeen = true;
            if (part == 0) {
                put(pass, Elem::extent_bit, at_.extents, w(4));
                put(pass, Elem::extent_bit, at_.extents + 1, w(6));
                put(pass, Elem::extent_bit, at_.extents + 2, w(5));
                put(pass, Elem::extent_bit, at_.extents + 3, w(7));
            }
        }
        if (part == 0 && !r.typeSeen) {
            put(pass, Elem::type_bit, at_.type, w(1));
            r.typeSeen = true;
        }
    } else if (type == 9 && r.valueBlocks < 2) {
        const Word code = w(2);
        // The last two digits are the layer and the hundreds digit is its kind. Code 203 with
        // 15003 in word 1 is layer 3 of kind 2 and is stored as 2015003, while code 215 names
        // layer 15 and is ignored.
        const int layer = code % 100;
        if (code >= 0 && layer <= 9) {
            put(pass, Elem::layer_bit, at_.layers + layer, code / 100 % 10 * 1000000 + w(1));
        }
    } else if (type == 19 && part == 0 && !r.titleSeen) {
        r.titleSeen = true;
        const int title = QVX_DBO_ElemData::columnOf(Elem::title_bit, 0);
        for (std::size_t i = 0; i < sections::title_words; ++i) {
            put(pass, Elem::title_bit, title + static_cast<int>(i), w(3 + i));
        }
    } else if (type == 90 && part == 0) {
        const Word setting = w(1);
        // Whichever of the four unit bits the pass holds serves as the permission for put, so
        // asking for the centroid alone still fills the units and the face.
        const unsigned asked = pass.bits & unit_bits;
        const int position = setting == output_unit_setting  ? at_.units
                             : setting == input_unit_setting ? at_.units + 1
                             : setting == face_setting       ? at_.face
                                                             : -1;
        if (asked && position >= 0 && at_.units != not_laid_out) {
            put(pass, asked, position, w(2));
        }
    }
}

// Replaces NaN values in the blocks that hold reals and tells whether any was replaced. Other
// block types are left alone, since their integers could look like a NaN: the integer -1 does, for
// one.
bool QVX_DBO_ElemCrosData::cleanNumbers(std::span<Word> block) {
    if (block.empty()) {
        return false;
    }
    const Word type = block[0];
    const bool values = type <= 0 || type == 4 || type == 5 || type == 9 || type == 90;
    const bool element = is_cleaned_element(type);
    if (!values && !element) {
        return false;
    }
    bool replaced = false;
    // The first three words hold the type and other integers, so they are never tested.
    for (std::size_t i = 3; i < block.size(); ++i) {
        if (!std::isnan(std::bit_cast<float>(block[i]))) {
            continue;
        }
        switch (cleaned_word(type, i, element)) {
            case CleanedWord::text:
                // This continues the loop over the words, not the switch, so a name that looks
                // like a NaN is kept and does not count as replaced.
                continue;
            case CleanedWord::integer:
                block[i] = qvx_dbo_undefined;
                break;
            case CleanedWord::real:
                // The float -99999 is an ordinary number, so cleaning the same block again would
                // leave it as it is.
                block[i] = undefined_real_word;
                break;
        }
        replaced = true;
    }
    return replaced;
}

// Structural lines: one key per line (31/n) with its code, title, placement and the elements generated
// along it, and the reference lines of key 31/0.

#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/record_functions.h>
#include <qvx/geo/storage/record_layouts.h>
#include <qvx/q/qt_text.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "elements/elem_sln_data.h"
#include "elements/per_number.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace geo_records = qvx::geo::records;
using Word = qdb::Word;

constexpr std::int32_t line_high = geo_records::line_key_high;
constexpr std::size_t line_buffer_words = 1024 / sizeof(Word);
/// A reference number above this counts from it.
constexpr long long reference_offset = 1'000'000;
/// A reference word from here on is an axis name of packed text.
constexpr long long first_axis_name = 0x20202020;
/// An element range of a list spanning more numbers than this is damaged and passed over.
constexpr long long longest_element_range = 1'000'000;

/// Word offsets inside the reference columns.
enum ReferenceWord { reference_number = 0, axis_part1 = 1, axis_part2 = 2, parameter1 = 3, parameter2 = 4 };

}  // namespace

QVX_DBO_ElemSlnData::QVX_DBO_ElemSlnData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000002) {
    allowedBits = 0x31C001;
    defaultBits = 0x200001;
    titleLength = 17;
    resetTable();
}

// Both columns return to undefined, which lets layoutColumns place them anew. `elemRefs` is keyed
// by row index, so its entries mean nothing once the rows are gone.
void QVX_DBO_ElemSlnData::clearTable() {
    QVX_DBO_ElemData::clearTable();
    codeColumn = qvx_dbo_undefined;
    referenceColumn = qvx_dbo_undefined;
    refLines.clear();
    elemRefs.clear();
}

int QVX_DBO_ElemSlnData::refreshWatched() {
    return watchKeyRange(line_high, 0, INT_MAX, 0);
}

// Appends this table's own columns behind those of the base. A column already placed keeps its
// position when more bits are laid out later. With the base ending at 20 and both bits asked for,
// the code takes 20, the references take 21 to 25, and the length becomes 26.
unsigned QVX_DBO_ElemSlnData::layoutColumns(unsigned bits, int* length) {
    const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
    if ((result & QVX_DBO_ElemSln::code_bit) && codeColumn < 0) {
        codeColumn = *length;
        *length += 1;
    }
    if ((result & QVX_DBO_ElemSln::reference_bit) && referenceColumn < 0) {
        referenceColumn = *length;
        *length += 5;
    }
    return result;
}

int QVX_DBO_ElemSlnData::columnOf(unsigned bit, int k) const {
    if (bit == QVX_DBO_ElemSln::code_bit) {
        return codeColumn;
    }
    if (bit == QVX_DBO_ElemSln::reference_bit) {
        if (referenceColumn < 0) {
            return referenceColumn;
        }
        switch (k) {
            case 1:
            case 5:
                return referenceColumn + axis_part1;
            case 2:
                return referenceColumn + axis_part2;
            case 3:
                return referenceColumn + parameter1;
            case 4:
                return referenceColumn + parameter2;
            default:
                return referenceColumn + reference_number;
        }
    }
    return QVX_DBO_ElemData::columnOf(bit, k);
}

// Empty when the bit was not read, which keeps an unread word apart from a stored 0.
std::optional<Word> QVX_DBO_ElemSlnData::ownWord(int r, unsigned bit, int k) const {
    if (!(readBits & bit)) {
        return std::nullopt;
    }
    return wordAt(r, columnOf(bit, k));
}

int QVX_DBO_ElemSlnData::readTable(unsigned bits) {
    return readWith(bits, [this](Pass& pass) {
        const bool references = pass.bits & QVX_DBO_ElemSln::reference_bit;
        if (references) {
            // Element lists are appended to, so a reread without clearing would double them; a
            // pass without references leaves both maps alone.
            refLines.clear();
            elemRefs.clear();
        }
        qvx::dbo::read_per_number(pass, line_high, [this](Pass& p, qdb::Key key, int r) { readLine(p, key, r); });
        if (references && !qdb::read_failed(pass.lastCode)) {
            readReferenceLines(pass);
        }
        return 0;
    });
}

void QVX_DBO_ElemSlnData::readLine(Pass& pass, qdb::Key key, int r) {
    const bool references = pass.bits & QVX_DBO_ElemSln::reference_bit;
    std::array<Word, line_buffer_words> buffer{};
    pass.eachRecord(key, buffer, [&](const qdb::Fetch& fetch) {
        const std::span<const Word> record(buffer.data(), std::min(fetch.delivered, buffer.size()));
        if (buffer[0] == geo_records::line_record::head) {
            takeHead(pass, r, record, fetch.bytes());
            return references;
        }
        if (references && buffer[0] < 0) {
            takeReference(r, record);
        } else if (references && buffer[0] == geo_records::line_record::element_list) {
            takeElementList(r, record);
        }
        return true;
    });
}

// Each part is written only if its bit was asked for; without the code bit, `codeColumn` may still
// be undefined and is then no valid index.
void QVX_DBO_ElemSlnData::takeHead(Pass& pass, int r, std::span<const Word> record, int bytes) {
    const auto head = geo_records::layout_of<geo_records::LineHead>(record);
    if (pass.bits & QVX_DBO_ElemSln::code_bit) {
        row(r)[static_cast<std::size_t>(codeColumn)] = head.code;
    }
    if (pass.bits & 0x4000) {
        qvx::dbo::copy_title(*this, r, record, geo_records::line_title_offset, bytes);
    }
}

void QVX_DBO_ElemSlnData::takeReference(int r, std::span<const Word> record) {
    const auto reference = geo_records::layout_of<geo_records::LineReference>(record);
    // Its negation, 2147483648, does not fit a word, so the record is passed over.
    if (reference.negated_target == INT_MIN) {
        return;
    }
    const long long n = -static_cast<long long>(reference.negated_target);
    const auto at = [&](ReferenceWord word) -> Word& {
        return row(r)[static_cast<std::size_t>(referenceColumn + word)];
    };
    // A target of -12 and one of -1000012 both store 12, while -1000000 stays 1000000. For an axis
    // name the number column is left as it was, and if that is 0, readReferenceLines later puts in
    // the line's own number.
    if (n < first_axis_name) {
        at(reference_number) = static_cast<Word>(n > reference_offset ? n - reference_offset : n);
    } else {
        at(axis_part1) = static_cast<Word>(n);
        at(axis_part2) = reference.letter;
    }
    // Start and end are floats kept bit for bit in integer columns; getReferences turns them back
    // the same way. A later reference record of the same line overwrites them.
    at(parameter1) = std::bit_cast<Word>(reference.start);
    at(parameter2) = std::bit_cast<Word>(reference.end);
}

// A positive entry is an element; a negative one adds the range after the last positive entry up
// to its magnitude: 5, -8, 12 gives 5, 6, 7, 8, 12. With the lowest flag bit set the elements are
// stored negated. Records of the same line and element key share one list.
void QVX_DBO_ElemSlnData::takeElementList(int r, std::span<const Word> record) {
    const auto head = geo_records::layout_of<geo_records::LineElementListHead>(record);
    const bool against = head.flags & 1;
    std::vector<int>& list = elemRefs[{r, head.element_key_high}];
    const auto add = [&](long long element) { list.push_back(static_cast<int>(against ? -element : element)); };
    long long last = 0;
    const std::size_t first = sizeof(geo_records::LineElementListHead) / sizeof(Word);
    for (std::size_t w = first; w < record.size(); ++w) {
        const long long entry = record[w];
        if (entry > 0) {
            add(entry);
            last = entry;
            continue;
        }
        // Tested before the loop, which could otherwise add some two billion elements for one bad
        // entry. After 5, an entry of -1000005 is still taken and -1000006 is not.
        if (-entry - last > longest_element_range) {
            continue;
        }
        for (long long element = last + 1; element <= -entry; ++element) {
            add(element);
        }
    }
}

void QVX_DBO_ElemSlnData::readReferenceLines(Pass& pass) {
    int failure = 0;
    const auto stored = qdb::records(pass.request.index, {line_high, 0}, &failure);
    ++pass.request.accessCount;
    if (!stored) {
        // Raised to at least 4, so that the code is not left at 0 when no result came back.
        pass.lastCode = std::max(failure, 4);
        return;
    }
    for (const qdb::Record& record : *stored) {
        // Reference line numbers are above 0; a record of another number is damaged, and would end the walk
        // over the reference lines in order before the first real one.
        if (!record.empty() && record[0] > 0) {
            // The first word is the reference line's number and the rest are its lines; of two
            // records with the same number the first is kept.
            refLines.try_emplace(record[0], record.begin() + 1, record.end());
        }
    }
    const int numberColumn = QVX_DBO_ElemData::columnOf(0x1, 0);
    for (int r = 0; r < rowCount; ++r) {
        Word& reference = row(r)[static_cast<std::size_t>(referenceColumn + reference_number)];
        if (reference == 0) {
            reference = row(r)[static_cast<std::size_t>(numberColumn)];
            refLines.try_emplace(reference, std::vector<int>{reference});
        }
    }
}

QString QVX_DBO_ElemSlnData::axisIdOf(int r) const {
    const auto part1 = ownWord(r, QVX_DBO_ElemSln::reference_bit, axis_part1);
    if (!part1) {
        return {};
    }
    const auto part2 = ownWord(r, QVX_DBO_ElemSln::reference_bit, axis_part2);
    return qvx_dbo_getAxisString(*part1, part2.value_or(0));
}

int QVX_DBO_ElemSlnData::valueOf(int r, int position, int type, dboReadVal* out, int language) {
    if (type != QVX_DBO_ElemSln::axis_text_type || !out) {
        return QVX_DBO_ElemData::valueOf(r, position, type, out, language);
    }
    const QString text = axisIdOf(r);
    if (text.isEmpty()) {
        out->i = 0;
        return 256;
    }
    // The room in `out` comes packed in `position`: below 1024 it is one word, from 1024 to 2047
    // two, and the caller must provide that many.
    qvx_lib_qs2ps(text, reinterpret_cast<int*>(out), position / 1024 + 1);
    return 2;
}

// The reader.

namespace {

QVX_DBO_ElemSlnData& lines_of(QVX_DBO_ElemData* data) {
    return *static_cast<QVX_DBO_ElemSlnData*>(data);
}

}  // namespace

QVX_DBO_ElemSln::QVX_DBO_ElemSln(QVX_DBO_Qdb* db) : QVX_DBO_ElemKeyed(std::make_unique<QVX_DBO_ElemSlnData>(db)) {}

QString QVX_DBO_ElemSln::getAxisId(int element) const {
    const auto& lines = lines_of(data());
    return lines.axisIdOf(lines.rowOfElement(element));
}

int QVX_DBO_ElemSln::getReferences(int element, int* axisPart1, int* axisPart2, float* parameter1,
                                   float* parameter2) const {
    const auto& lines = lines_of(data());
    const int r = lines.rowOfElement(element);
    // The ReferenceWord values double as `k`, since columnOf maps 1 to 4 to the same offsets and 0
    // to the number.
    const auto word = [&](int k) { return lines.ownWord(r, reference_bit, k); };
    // Zeroes each output before looking, so a word that is not there leaves 0 and not an old
    // value. The :: on the last two calls picks the enumerators, which the pointer arguments of
    // the same name hide.
    const auto set = [&](auto* out, int k) {
        using Value = std::remove_pointer_t<decltype(out)>;
        if (out) {
            *out = Value{};
            if (const auto stored = word(k)) {
                *out = std::bit_cast<Value>(*stored);
            }
        }
    };
    set(axisPart1, axis_part1);
    set(axisPart2, axis_part2);
    set(parameter1, ::parameter1);
    set(parameter2, ::parameter2);
    return word(reference_number).value_or(0);
}

int QVX_DBO_ElemSln::getRefSln(int reference, std::list<int>& lines) const {
    lines.clear();
    const auto& table = lines_of(data());
    if (!(table.readBits & reference_bit)) {
        return -4;
    }
    if (table.refLines.empty()) {
        return -3;
    }
    auto entry = table.refLines.end();
    if (reference <= 0) {
        const long long position = -static_cast<long long>(reference);
        if (position >= static_cast<long long>(table.refLines.size())) {
            return -1;
        }
        entry = std::next(table.refLines.begin(), static_cast<std::ptrdiff_t>(position));
    } else if (entry = table.refLines.find(reference); entry == table.refLines.end()) {
        return -2;
    }
    lines.assign(entry->second.begin(), entry->second.end());
    return entry->first;
}

// Elements come back with the sign takeElementList gave them, so they can be negative. An answer
// of 0 covers an unknown line, references not read and a line without elements of this key alike.
int QVX_DBO_ElemSln::getRefElem(int element, int keyHigh, std::list<int>& elements) const {
    elements.clear();
    const auto& table = lines_of(data());
    const int r = table.rowOfElement(element);
    if (r < 0 || !(table.readBits & reference_bit)) {
        return 0;
    }
    const auto found = table.elemRefs.find({r, keyHigh});
    if (found == table.elemRefs.end()) {
        return 0;
    }
    elements.assign(found->second.begin(), found->second.end());
    return static_cast<int>(elements.size());
}

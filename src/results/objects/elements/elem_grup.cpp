// Element groups: one row per group from the records of 11/0, the group of an element number, and the element
// kinds active in one load case.

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/q/qt_text.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <queue>

#include "elements/elem_data.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

// Answered by columnOf for one of this table's own bits that has no column yet; -1 is kept for
// arguments that are not a single such bit. Both are negative, so a caller need only test for < 0.
constexpr int not_laid_out = -99999;
constexpr std::int32_t group_high = records::key_high::groups;
constexpr int group_words = sizeof(records::GroupRecord) / sizeof(Word);
// In words of four bytes, so at most 68 bytes of title are copied into a row.
constexpr int title_words = 17;
constexpr int title_offset = offsetof(records::GroupRecord, title);
constexpr int highest_group = 999;
// The width of one block of the kinds_bit columns. Three blocks follow each other: element counts,
// first elements, last elements. Positions in element_kinds must therefore stay within 0 to 8.
constexpr int kinds = 9;
// Counters 0 to 9 are summed from the group records by kind, 10 to 13 count keys. The size must
// stay at least 10 plus the length of counted_key_highs, because countKeys writes to 10 + i.
constexpr int counters = 14;
/// The key highs whose keys are counted into counters 10 to 13.
constexpr std::array<std::int32_t, 4> counted_key_highs = {30, 31, 32, 33};

/// An element kind a group can hold: its record kind, element bit, place in the per-kind columns and counter.
struct Kind {
    int recordKind;
    int bit;
    int position;  ///< -1 none
    int counter;   ///< -1 none
};
// Position and counter are separate numberings: kind 190 sits in column 4 but is summed in counter
// 8, and kind 21 in column 8 and counter 9. Kind 20 sets its bit in the element mask and has
// neither.
constexpr std::array<Kind, 10> element_kinds = {{
    {100, 1, 0, 0},
    {170, 2, 1, 1},
    {150, 4, 2, 2},
    {160, 8, 3, 3},
    {190, 16, 4, 8},
    {200, 32, 5, 5},
    {300, 64, 6, 6},
    {180, 128, 7, 7},
    {20, 256, -1, -1},
    {21, 512, 8, 9},
}};

const Kind* kind_of_record(int recordKind) {
    const auto found = std::ranges::find(element_kinds, recordKind, &Kind::recordKind);
    return found == element_kinds.end() ? nullptr : &*found;
}

// The match is on the exact bit, so a combination such as 3 finds nothing. Bit 256 is in the table
// but has no position, and answers null as well, because the callers use the position as a column
// offset.
const Kind* kind_of_bit(int bit) {
    const auto found = std::ranges::find(element_kinds, bit, &Kind::bit);
    return found == element_kinds.end() || found->position < 0 ? nullptr : &*found;
}

/// The element bit of each family, by key-word-list id.
constexpr std::array<std::pair<int, int>, 24> family_bits = {{
    {-10000058, 64}, {-10000057, 64}, {-10000034, 64}, {-10000024, 64}, {-10000051, 32}, {-10000050, 32},
    {-10000049, 32}, {-10000033, 32}, {-10000023, 32}, {-10000008, 32}, {-10000045, 1},  {-10000044, 1},
    {-10000041, 1},  {-10000015, 1},  {-10000043, 8},  {-10000017, 8},  {-10000042, 1024}, {-10000022, 1024},
    {-10000020, 16}, {-10000019, 128}, {-10000018, 2},  {-10000016, 4},  {-10000014, 512}, {-10000013, 256},
}};

/// A product or sum of stored words kept within an int, so that damaged words cannot overflow.
int clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// A row holds the columns of the common layout first and this table's own columns behind them. The
// row order by range, the stretches and the load-case column are derived from the rows and are
// worthless without them.
class QVX_DBO_ElemGrupData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemGrupData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000071) {
        watched = {{10, 0, -100000}, {group_high, 0, -100000}};
        defaultBits = 0x1;
        allowedBits = 0x1 | 0x20 | 0x4000 | 0x8000 | 0xF00000;
        titleLength = title_words;
        std::strcpy(defaultText, "348");
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        // The offsets must go with the rows: layoutColumns skips a bit it finds here, so a stale
        // entry would keep an old offset and add no width to the new row.
        own.clear();
        byFirstElement.clear();
        stretches.clear();
        counted.fill(0);
        // The rows are gone, and with them the load case whose bits they held.
        loadcase = qvx_dbo_undefined;
        loadcaseUpdate = qvx_dbo_undefined;
    }

    // The base places its columns first and *length then says where the own ones begin. With a
    // base length of 20 and all four bits set, the range takes 20 and 21, the element bits 22, the
    // load case 23 and the kinds 24 to 50, which leaves a length of 51.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        constexpr std::array<std::pair<unsigned, int>, 4> widths = {{{QVX_DBO_ElemGrup::range_bit, 2},
                                                                     {QVX_DBO_ElemGrup::element_bit, 1},
                                                                     {QVX_DBO_ElemGrup::loadcase_bit, 1},
                                                                     {QVX_DBO_ElemGrup::kinds_bit, 3 * kinds}}};
        for (const auto& [bit, width] : widths) {
            // A bit that already has an offset keeps it, so a later call for more bits only adds
            // columns behind the existing ones.
            if ((result & bit) && !own.contains(bit)) {
                own[bit] = *length;
                *length += width;
            }
        }
        return result;
    }

    // Bits below range_bit belong to the common layout. For the own bits k picks a word within the
    // column group: first or last for the range, 0 to 26 for the kinds, and it is ignored for the
    // others.
    int columnOf(unsigned bit, int k) const override {
        if (bit < QVX_DBO_ElemGrup::range_bit) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        const auto found = own.find(bit);
        if (found == own.end()) {
            // This test relies on kinds_bit being the highest of the own bits; a new bit above it
            // would be answered with -1 instead of not_laid_out.
            return bit <= QVX_DBO_ElemGrup::kinds_bit && std::has_single_bit(bit) ? not_laid_out : -1;
        }
        if (bit == QVX_DBO_ElemGrup::range_bit) {
            return found->second + (k == 0 ? 0 : 1);
        }
        if (bit == QVX_DBO_ElemGrup::kinds_bit) {
            // An offset outside the three blocks falls back to their first word, so the answer
            // stays inside the row.
            return found->second + (k >= 0 && k < 3 * kinds ? k : 0);
        }
        return found->second;
    }

    int readTable(unsigned bits) override;

    /// The word of an own column of the row of `group`, when it is read.
    std::optional<Word> ownWord(int group, unsigned bit, int k) const {
        // A column can be laid out before its values are there, so the read bits decide and not
        // the offset.
        if (!(readBits & bit)) {
            return std::nullopt;
        }
        return wordAt(rowOfElement(group), columnOf(bit, k));
    }

    /// Fills the load-case column for `loadcase`: 0 read, 2 nothing to read, 3 emptied, 4 no column, or the code
    /// of a read that failed.
    int fillLoadcase(int loadcase);
    /// Empties the load-case column after a read that failed, so that the next fill reads again: `failure`.
    int forgetLoadcase(int failure);

    /// Orders the rows by the first element of their range, once the ranges are read, and cuts the element
    /// numbers into the stretches that one range holds.
    void orderRanges();

    // The offset in the row of each own bit that has been laid out.
    std::map<unsigned, int> own;
    /// The rows by the first element of their range, of equal ones in row order: element numbers need not
    /// rise with the group numbers.
    std::vector<int> byFirstElement;
    /// Element numbers from `first` on, up to the next stretch, are held by the range at `holder` in
    /// `byFirstElement` (-1: by none). Where ranges overlap, the one that starts last holds them.
    struct Stretch {
        int first;
        int holder;
    };
    std::vector<Stretch> stretches;
    // Indexed by Kind::counter and, from 10 on, by the place in counted_key_highs. The sums run
    // over all groups, not per row.
    std::array<int, counters> counted{};
    // The load case whose bits the column holds, and below it the update number its key had when
    // it was filled. Both must match for a fill to be skipped.
    int loadcase = qvx_dbo_undefined;
    int loadcaseUpdate = qvx_dbo_undefined;

  private:
    int readGroups(Pass& pass, int divisor);
    // Adds one record to the row `target`. `titled` marks the record that supplies the title and
    // the values of the group, and `divisor` is the main data's group word.
    void fill(Pass& pass, std::span<Word> target, const records::GroupRecord& group, int bytes, bool titled,
              int divisor);
    void countKeys(Pass& pass);
    void cutStretches(int column);
    void clearLoadcaseColumn();
};

// The main data has to be valid first, because its group word decides in fill whether a range is
// calculated or taken from the records.
int QVX_DBO_ElemGrupData::readTable(unsigned bits) {
    if (!db) {
        return 1;
    }
    QVX_DBO_ElemMain* main = db->getElemMain();
    if (!main) {
        return 1;
    }
    if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        return failed;
    }
    const int divisor = main->groupWord();
    const int answer = readWith(bits, [&](Pass& pass) { return readGroups(pass, divisor); });
    // Run whatever the read answered, so that the order never describes an earlier set of rows.
    // orderRanges checks for itself whether the ranges are there.
    orderRanges();
    return answer;
}

// Both lists are emptied before the test. If the ranges are not read they stay empty, and getGrup
// then answers -1 for a table with rows, since the sizes differ.
void QVX_DBO_ElemGrupData::orderRanges() {
    byFirstElement.clear();
    stretches.clear();
    const int column = columnOf(QVX_DBO_ElemGrup::range_bit, 0);
    if (!(readBits & QVX_DBO_ElemGrup::range_bit) || column < 0) {
        return;
    }
    byFirstElement.resize(static_cast<std::size_t>(rowCount));
    std::iota(byFirstElement.begin(), byFirstElement.end(), 0);
    std::ranges::stable_sort(byFirstElement, {}, [&](int r) { return row(r)[static_cast<std::size_t>(column)]; });
    cutStretches(column);
}

// Sweeps over the points where the holder can change. Ranges 1 to 100 and 50 to 60 give the starts
// 1, 50, 61 and 101 with the holders 0, 1, 0 and -1: the inner range covers the outer one, which
// comes back at 61. A lookup is then a single binary search.
void QVX_DBO_ElemGrupData::cutStretches(int column) {
    const auto first = [&](int i) {
        return row(byFirstElement[static_cast<std::size_t>(i)])[static_cast<std::size_t>(column)];
    };
    const auto last = [&](int i) {
        return row(byFirstElement[static_cast<std::size_t>(i)])[static_cast<std::size_t>(column + 1)];
    };
    // A stretch begins where a range begins or where one ends.
    std::vector<int> starts;
    for (int i = 0; i < rowCount; ++i) {
        starts.push_back(first(i));
        // A range that reaches INT_MAX has nothing after it, and adding 1 would overflow.
        if (last(i) < INT_MAX) {
            starts.push_back(last(i) + 1);
        }
    }
    std::ranges::sort(starts);
    // Not std::ranges::unique: clang 14 cannot instantiate the subrange it answers with GCC 12's library.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // The ranges begun so far, the one that starts last on top; those ended leave when they come to the top.
    std::priority_queue<int> open;
    int next = 0;
    for (const int start : starts) {
        // The ranges are sorted by first element and the starts rise, so `next` never has to go
        // back. The queue holds places in byFirstElement, and the highest place is the range that
        // starts last.
        for (; next < rowCount && first(next) <= start; ++next) {
            open.push(next);
        }
        // An ended range may stay buried below a live one without harm, since only the top is
        // asked. A range whose last element lies below its first is dropped here before it can
        // hold anything.
        while (!open.empty() && last(open.top()) < start) {
            open.pop();
        }
        stretches.push_back({start, open.empty() ? -1 : open.top()});
    }
}

// Key high 30 goes to counter 10 and 33 to counter 13. The loop ends at the first failed read and
// leaves its code in pass.lastCode for the caller to test.
void QVX_DBO_ElemGrupData::countKeys(Pass& pass) {
    for (std::size_t i = 0; i < counted_key_highs.size() && !qdb::read_failed(pass.lastCode); ++i) {
        pass.eachKeyLow(counted_key_highs[i], 0, [&](std::int32_t) {
            ++counted[10 + i];
            return true;
        });
    }
}

int QVX_DBO_ElemGrupData::readGroups(Pass& pass, int divisor) {
    if (pass.bits & QVX_DBO_ElemGrup::element_bit) {
        // The counts are this read's alone: a read that failed part way left what it had counted.
        counted.fill(0);
        countKeys(pass);
        if (qdb::read_failed(pass.lastCode)) {
            return 0;
        }
    }
    // Several records can belong to one group and are merged into one row. The map also makes the
    // rows rise by group number, whatever the order of the records.
    std::map<int, std::vector<Word>> collected;  // full read: the rows by group number
    std::array<Word, group_words> buffer{};
    int before = qvx_dbo_undefined;
    pass.eachRecord({group_high, 0}, buffer, [&](const qdb::Fetch& fetch) {
        const auto group = records::from_bytes<records::GroupRecord>(buffer.data(), sizeof buffer);
        // Such a record is passed over without touching `before`, so it does not break a run of
        // records of one group.
        if (group.group < 0 || group.group > highest_group) {
            return true;
        }
        // The title comes from a record of kind 0 that opens a run of its group. For records (5,
        // kind 0), (5, kind 100), (5, kind 0) only the first is titled.
        const bool titled = group.element_kind == 0 && group.group != before;
        before = group.group;
        if (pass.full) {
            // A new row starts with zeros, which fill relies on: it takes 0 as a range not yet set
            // and adds bits to the element mask.
            auto [at, added] = collected.try_emplace(group.group, static_cast<std::size_t>(rowLength), 0);
            if (added && (pass.bits & 0x1)) {
                at->second[static_cast<std::size_t>(QVX_DBO_ElemData::columnOf(0x1, 0))] = group.group;
            }
            // A full read collects new rows, while a read of further columns writes into the rows
            // that exist and ignores groups that have none.
            fill(pass, at->second, group, fetch.bytes(), titled, divisor);
        } else if (const int r = firstRowOf(group.group, nullptr); r >= 0) {
            fill(pass, row(r), group, fetch.bytes(), titled, divisor);
        }
        return true;
    });
    for (const auto& [number, words] : collected) {
        std::ranges::copy(words, pass.appendRow().begin());
    }
    return 0;
}

// Called once per record, so a row can be filled in several steps: the range widens and the
// element bits accumulate, but the words of one kind are overwritten by its latest record. A
// column may be written only under its bit in pass.bits, since `word` does not check for a
// negative offset.
void QVX_DBO_ElemGrupData::fill(Pass& pass, std::span<Word> target, const records::GroupRecord& group, int bytes,
                                bool titled, int divisor) {
    const auto word = [&](unsigned bit, int k) -> Word& { return target[static_cast<std::size_t>(columnOf(bit, k))]; };
    if (pass.bits & QVX_DBO_ElemGrup::range_bit) {
        Word& first = word(QVX_DBO_ElemGrup::range_bit, 0);
        Word& last = word(QVX_DBO_ElemGrup::range_bit, 1);
        // With a divisor the range follows from the group number alone. For divisor 1000, group 3
        // holds 3000 to 3999 and group 0 holds 1 to 999, as element numbers start at 1.
        if (divisor > 0) {
            first = std::max(1, clamped(static_cast<long long>(divisor) * group.group));
            last = clamped(static_cast<long long>(divisor) * (group.group + 1) - 1);
        } else {
            // Keeps the smallest positive first and the largest positive last element. Records
            // with 10 to 20 and then 5 to 15 leave 5 to 20; zeros in a record change nothing.
            if (group.first_element > 0 && !(first > 0 && first < group.first_element)) {
                first = group.first_element;
            }
            if (group.last_element > 0 && !(last > 0 && last > group.last_element)) {
                last = group.last_element;
            }
        }
    }
    const Kind* kind = kind_of_record(group.element_kind);
    if ((pass.bits & QVX_DBO_ElemGrup::kinds_bit) && kind && kind->position >= 0) {
        // One word in each of the three blocks. Kind 150 has position 2 and fills the words 2, 11
        // and 20.
        word(QVX_DBO_ElemGrup::kinds_bit, kind->position) = group.element_count;
        word(QVX_DBO_ElemGrup::kinds_bit, kinds + kind->position) = group.first_element;
        word(QVX_DBO_ElemGrup::kinds_bit, 2 * kinds + kind->position) = group.last_element;
    }
    if ((pass.bits & QVX_DBO_ElemGrup::element_bit) && kind) {
        word(QVX_DBO_ElemGrup::element_bit, 0) |= kind->bit;
        if (kind->counter >= 0) {
            int& counter = counted[static_cast<std::size_t>(kind->counter)];
            counter = clamped(static_cast<long long>(counter) + group.element_count);
        }
    }
    if (!titled) {
        return;
    }
    // A stored record can be shorter than the structure. The title is copied only as far as bytes
    // were delivered, and the rest of the column keeps its zeros.
    if ((pass.bits & 0x4000) && group.title[0] != 0 && bytes > title_offset) {
        const auto count = static_cast<std::size_t>(std::min(title_words * 4, bytes - title_offset));
        std::memcpy(&word(0x4000, 0), group.title, count);
    }
    if (pass.bits & 0x20) {
        word(0x20, 0) = group.values[0];
        word(0x20, 1) = group.values[1];
    }
    if (pass.bits & 0x8000) {
        word(0x8000, 0) = 0;
    }
}

// The column must be laid out, as its offset is not tested here; fillLoadcase makes sure of that
// first.
void QVX_DBO_ElemGrupData::clearLoadcaseColumn() {
    const int column = columnOf(QVX_DBO_ElemGrup::loadcase_bit, 0);
    for (int r = 0; r < rowCount; ++r) {
        row(r)[static_cast<std::size_t>(column)] = 0;
    }
}

int QVX_DBO_ElemGrupData::fillLoadcase(int wanted) {
    if (columnOf(QVX_DBO_ElemGrup::loadcase_bit, 0) < 0) {
        return 4;
    }
    // A negative load case means none. It is remembered as given, so getLcOfElementBit answers it
    // afterwards.
    if (wanted < 0) {
        if (loadcase != qvx_dbo_undefined) {
            clearLoadcaseColumn();
        }
        loadcase = wanted;
        loadcaseUpdate = qvx_dbo_undefined;
        return 3;
    }
    const int index = db->getIndex();
    const qdb::Key key{group_high, wanted};
    // The update number of the key is asked before any record is read, so a repeated call for
    // unchanged data costs no read of the records.
    const qdb::KeyUpdate asked = qdb::key_update(index, key);
    if (qdb::read_failed(asked.code)) {
        return forgetLoadcase(asked.code);
    }
    const int update = asked.number.value_or(qvx_dbo_undefined);
    if (wanted == loadcase && update == loadcaseUpdate) {
        return update < 0 ? 2 : 0;
    }
    loadcase = wanted;
    loadcaseUpdate = update;
    // The bits are or-ed into the column below, so those of the previous load case have to go
    // first.
    clearLoadcaseColumn();
    strcDBO_Qdb_Get request;
    request.index = index;
    Pass pass{*this, request, 0, false, 0, {}};
    std::array<Word, group_words> buffer{};
    bool any = false;
    pass.eachRecord(key, buffer, [&](const qdb::Fetch&) {
        any = true;
        const auto group = records::from_bytes<records::GroupRecord>(buffer.data(), sizeof buffer);
        const int r = firstRowOf(group.group, nullptr);
        const Kind* kind = kind_of_record(group.element_kind);
        // A group counts with the kinds that are flagged active. If kinds 100 and 200 of a group
        // are active, its word becomes 1 | 32 = 33. Groups without a row are ignored.
        if (r >= 0 && kind && (group.flags & records::group_active_flag)) {
            row(r)[static_cast<std::size_t>(columnOf(QVX_DBO_ElemGrup::loadcase_bit, 0))] |= kind->bit;
        }
        return true;
    });
    request.rc = pass.lastCode;
    // Stands before the test for failure so that both ways out pass through it.
    db->cdfree(request);
    if (qdb::read_failed(pass.lastCode)) {
        return forgetLoadcase(pass.lastCode);
    }
    // Tells whether the key had records at all, not whether one of them was active.
    return any ? 0 : 2;
}

// A read that broke off may have set bits in some rows. Resetting the remembered load case keeps
// the shortcut in fillLoadcase from taking that column as complete.
int QVX_DBO_ElemGrupData::forgetLoadcase(int failure) {
    clearLoadcaseColumn();
    loadcase = qvx_dbo_undefined;
    loadcaseUpdate = qvx_dbo_undefined;
    return failure;
}

QVX_DBO_ElemGrup::QVX_DBO_ElemGrup(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemGrupData>(db)) {}

namespace {

// The cast holds because the constructor of QVX_DBO_ElemGrup creates exactly this data class.
QVX_DBO_ElemGrupData& groups_of(QVX_DBO_ElemData* data) {
    return *static_cast<QVX_DBO_ElemGrupData*>(data);
}

}  // namespace

// Finds the group number of an element number by binary search; -1 when there are no rows or their
// ranges are not read or not ordered.
int QVX_DBO_ElemGrup::getGrup(int element) const {
    const auto& groups = groups_of(data());
    const int column = groups.columnOf(range_bit, 0);
    if (groups.rowCount == 0 || column < 0 || !(groups.readBits & range_bit)) {
        return -1;
    }
    const auto& order = groups.byFirstElement;
    if (order.size() != static_cast<std::size_t>(groups.rowCount)) {
        return -1;
    }
    const auto& stretches = groups.stretches;
    // The stretch that covers the number is the one before the first that starts beyond it. No
    // such stretch means the number lies below every range.
    const auto after = std::ranges::upper_bound(stretches, element, {}, &QVX_DBO_ElemGrupData::Stretch::first);
    int found = after == stretches.begin() ? -1 : std::prev(after)->holder;
    if (found < 0) {
        // A number that no range holds belongs to the range after it, or beyond them all to the last.
        const auto next = std::ranges::upper_bound(
            order, element, {}, [&](int r) { return groups.row(r)[static_cast<std::size_t>(column)]; });
        // With ranges 1 to 10 and 20 to 30, element 15 goes to the second range, and so does 40.
        found = next == order.end() ? groups.rowCount - 1 : static_cast<int>(next - order.begin());
    }
    return getNr(-order[static_cast<std::size_t>(found)]);
}

int QVX_DBO_ElemGrup::getElementBit(int group) const {
    return groups_of(data()).ownWord(group, element_bit, 0).value_or(0);
}

int QVX_DBO_ElemGrup::getElementBitLc(int group) const {
    return groups_of(data()).ownWord(group, loadcase_bit, 0).value_or(0);
}

int QVX_DBO_ElemGrup::getLcOfElementBit() const {
    return groups_of(data()).loadcase;
}

// A bit of a single kind answers that kind's own first element. 0, a combination or a bit without
// columns answers the start of the whole range, and 0 stands for a value not read.
int QVX_DBO_ElemGrup::getFirstElement(int group, int bit) const {
    const auto& groups = groups_of(data());
    if (const Kind* kind = kind_of_bit(bit)) {
        return groups.ownWord(group, kinds_bit, kinds + kind->position).value_or(0);
    }
    return groups.ownWord(group, range_bit, 0).value_or(0);
}

int QVX_DBO_ElemGrup::getLastElement(int group, int bit) const {
    const auto& groups = groups_of(data());
    if (const Kind* kind = kind_of_bit(bit)) {
        return groups.ownWord(group, kinds_bit, 2 * kinds + kind->position).value_or(0);
    }
    return groups.ownWord(group, range_bit, 1).value_or(0);
}

// Reads the element column if needed, because the counters are filled during that read. Errors are
// told apart: -3 for a negative index, -2 for one of 14 or more, -1 for a failed read.
int QVX_DBO_ElemGrup::numberOfElements(int index) {
    if (index < 0) {
        return -3;
    }
    if (index >= counters) {
        return -2;
    }
    auto& groups = groups_of(data());
    if (groups.ensureRead(element_bit) > 0) {
        return -1;
    }
    return groups.counted[static_cast<std::size_t>(index)];
}

int QVX_DBO_ElemGrup::getPosOfKwh(int kind) {
    const Kind* found = kind_of_record(kind);
    return found ? found->position : -1;
}

// Some families answer 1024, a bit that no entry of element_kinds has. An unknown id answers 0.
int QVX_DBO_ElemGrup::getBitOfElemId(int kwlId) {
    for (const auto& [id, bit] : family_bits) {
        if (id == kwlId) {
            return bit;
        }
    }
    return 0;
}

// Reads the records of the load case directly and leaves the table alone. The first record of the
// group and kind decides; the stage is what remains of its flags after integer division. Load case
// 0 is refused because that key holds the groups themselves.
int QVX_DBO_ElemGrup::getCSofLC(int loadcase, int group, int kind) {
    QVX_DBO_Qdb* db = getQdbPt();
    if (!db || loadcase < 1) {
        return -1;
    }
    std::array<Word, group_words> buffer{};
    qdb::KeyReader reader(db->getIndex(), {group_high, loadcase});
    while (reader.next(buffer)) {
        const auto record = records::from_bytes<records::GroupRecord>(buffer.data(), sizeof buffer);
        if (record.group == group && record.element_kind == kind) {
            return record.flags / records::group_stage_factor;
        }
    }
    return -1;
}

// The column has to exist before it can be filled. The codes 2, 3 and 4 of fillLoadcase answer
// false, so emptying the column with a negative load case does too.
bool QVX_DBO_ElemGrup::initElementBitLc(int loadcase) {
    return initInformation(loadcase_bit) && groups_of(data()).fillLoadcase(loadcase) <= 0;
}

// Reading one cross-section's records by block or stage, with the scan for its stage table and titles.

#include "qvx/d/structure/section_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/status.h"
#include "section_upgrades.h"

namespace qvx::d::structure {
namespace {

constexpr std::int32_t section_key_high = 9;
constexpr q::Key control_key{0, 99};
constexpr std::size_t control_words = 18;
// This is the zero-based index of word 17, so a control record of 17 words is just long enough to
// supply it.
constexpr std::size_t control_word_17 = 16;
constexpr int general_title_count = 4;
constexpr int last_stage_entry = stage_entry_count - 1;
/// A stage table record holds at most this many words of pairs.
constexpr std::size_t stage_table_words = 62;
constexpr q::Word stage_kind = 18;
constexpr q::Word title_kind = 19;
constexpr int old_stage_title_slot = 99;
constexpr int general_title_slots = 10;
/// Stage selections from this one down name stage table entries or groups.
constexpr int entry_selection = -100;

/// Word `number` (from 1) of a record, 0 past its end.
q::Word word(std::span<const q::Word> record, std::size_t number) {
    return q::RecordView(record).word(number - 1);
}

std::string decoded_title(std::span<const q::Word> record) {
    return q::RecordView(record).text(3, section_title_characters);
}

/// The stage table entry that a selection of -100 or below names: -100 - selection (entry 0 for -100).
int entry_of_selection(int selection) {
    // Selection -102 gives entry 2. Callers test for a selection of -100 or below first, so the
    // result is never negative.
    return static_cast<int>(static_cast<std::int64_t>(entry_selection) - selection);
}

// A database that is not there and a database without records under the key are told apart, so the
// caller learns which of the two numbers failed.
int status_of_missing(const q::Database* database) {
    return q::to_int(database ? q::Status::no_key : q::Status::no_database);
}

}  // namespace

QDB_SECT_READER::~QDB_SECT_READER() {
    QDB_SECT_READER_FINAL();
}

// ICTRL17 is cleared first, so an absent database, a record under 17 words or a storage error
// leaves it at 0. None of these stops the rewind, because the control word is only an extra.
void QDB_SECT_READER::read_control_record(int database) {
    ICTRL17 = 0;
    if (const q::Database* found = q::databases().find(database)) {
        try {
            const auto records = found->records(control_key);
            if (!records.empty() && std::min(records.front().size(), control_words) > control_word_17) {
                ICTRL17 = records.front()[control_word_17];
            }
        } catch (const q::StorageError&) {
        }
    }
}

// A database number can come to stand for another database after the rewind. Comparing the
// identity saved then with the present one keeps the reader from going on with, or releasing, a
// key in the wrong database; a mismatch counts as no database.
q::Database* QDB_SECT_READER::read_database() const {
    q::Database* database = IDB >= 0 ? q::databases().find(IDB) : nullptr;
    return database && database->identity() == database_identity_ ? database : nullptr;
}

// Advances next_, the cursor that the scan, the reading loop and the continuation upgrade share.
// The span points into records_, so it holds only until the next rewind, close or initialisation,
// and it is cut to section_record_capacity words.
std::optional<std::span<const q::Word>> QDB_SECT_READER::next_record() {
    if (!read_database() || next_ >= records_.size()) {
        return std::nullopt;
    }
    const q::Record& record = records_[next_++];
    return std::span<const q::Word>(record).first(std::min(record.size(), section_record_capacity));
}

// Loads the section's records into memory, then works out which block the reading loop has to
// deliver. It returns 0 when ready, -1 when the stage lies before the first table entry, and
// otherwise the status of the failed load. After a failed load the selection and the stage table
// are not set up.
int QDB_SECT_READER::QDB_SECT_READER_REWIND(int database, int section, std::optional<int> stage,
                                            std::optional<int> block, std::optional<int> flags) {
    IDB = database;
    ISECT = section;
    LHEAD = 0;
    records_.clear();
    next_ = 0;
    const q::Database* found = q::databases().find(database);
    try {
        if (found) {
            records_ = found->records({section_key_high, section});
            database_identity_ = found->identity();
        }
    } catch (const q::StorageError&) {
        return q::to_int(q::Status::storage_failed);
    }
    if (records_.empty()) {
        return status_of_missing(found);
    }
    read_control_record(database);
    ICSSEL = stage.value_or(0);
    IBLOCK = block.value_or(0);
    const bool collect = (flags.value_or(0) & section_rewind::collect) != 0;
    NCS = 0;
    CSTAB.fill(StagePair{});
    // The stage table is needed only when a stage or an entry above 0 must be looked up and no
    // block was given. Selection -100 names entry 0 and so does without it.
    if (collect || (IBLOCK < 1 && (ICSSEL > 0 || ICSSEL < entry_selection))) {
        scan(collect);
    }
    // The scan has moved the shared cursor, so it goes back to the first record before reading
    // starts.
    next_ = 0;
    NGRP = NICS = 0;
    CSCUR = {};
    // The first head record raises this to 0, which makes block 0 the first block.
    KBLOCK = -1;
    // A stage without a block is turned into the block with the same number as its table entry.
    // With entries {10, 20} and {20, 0}, stage 15 reads block 1, stage 25 maps to 0 and reads
    // block 0, and stage 5 fails with -1.
    if (IBLOCK == 0 && ICSSEL > 0) {
        const int entry = QDB_SECT_READER_MAP_CS(ICSSEL);
        if (entry < 0) {
            IBLOCK = 0;
            return -1;
        }
        IBLOCK = entry;
    }
    return 0;
}

// Fills CSTAB and NCS from the stage table record if there is one, and otherwise builds them from
// the stage markers. With `collect` it runs through all records and also gathers titles and
// section values; for block 0 without it, it stops as soon as the table is known or records above
// kind 9 begin.
void QDB_SECT_READER::scan(bool collect) {
    if (collect) {
        TITLES.emplace(general_title_count, std::string(section_title_characters, ' '));
        IBTYP = -1;
        REC91.fill(0);
        YZC.fill(0.0f);
        YZEXT.fill(0.0f);
    }
    int entry = 0;
    int general_titles = 0;
    bool titles_of_entries = false;
    while (const auto next = next_record()) {
        const std::span<const q::Word> record = *next;
        const q::RecordView view(record);
        q::Word kind = word(record, 1);
        int third = word(record, 3);
        if (kind == title_kind && third == old_stage_title_slot) {
            kind = stage_kind;
            third = 0;
        }
        const int second = word(record, 2);
        if (kind == title_kind && third < general_title_slots) {
            if (TITLES && general_titles < general_title_count) {
                (*TITLES)[static_cast<std::size_t>(general_titles++)] = decoded_title(record);
            }
        } else if (kind == 0) {
            YZC = {view.real(10), view.real(11)};
        } else if (kind == 4) {
            YZEXT = {view.real(4), view.real(5), view.real(6), view.real(7)};
        } else if (kind == 90 && second == 4) {
            IBTYP = third;
        } else if (kind == 91) {
            REC91.fill(0);
            std::copy_n(record.begin(), std::min<std::size_t>(record.size(), REC91.size()), REC91.begin());
        } else if (kind == stage_kind && second == 0) {
            // The pairs start at word 4, and the first of them is entry 0, which NCS does not
            // count.
            const std::size_t words = std::min(record.size() > 3 ? record.size() - 3 : 0, stage_table_words);
            for (std::size_t index = 0; index < words; ++index) {
                CSTAB[index / 2][index % 2] = record[3 + index];
            }
            NCS = 0;
            // Entries count up to the first zero start: {0, 0}, {10, 20}, {20, 0}, {0, 0} gives
            // NCS = 2.
            while (NCS < last_stage_entry && CSTAB[static_cast<std::size_t>(NCS + 1)][0] != 0) {
                ++NCS;
            }
            if (IBLOCK == 0 && !collect) {
                break;
            }
            titles_of_entries = true;
            TITLES.emplace(static_cast<std::size_t>(NCS + general_title_count),
                           std::string(section_title_characters, ' '));
        } else if (kind == stage_kind) {
            StagePair& current = CSTAB[static_cast<std::size_t>(entry)];
            // Only a marker with a greater start opens a new entry. Repeated markers of one start
            // belong to the same entry and can only raise its end.
            if (second > current[0]) {
                entry = std::min(entry + 1, last_stage_entry);
                if (titles_of_entries) {
                    // A marker beyond the stage table has no title of its own.
                    const auto title = static_cast<std::size_t>(entry + 3);
                    if (title < TITLES->size()) {
                        (*TITLES)[title] = decoded_title(record);
                    }
                } else {
                    NCS = entry;
                    StagePair& started = CSTAB[static_cast<std::size_t>(entry)];
                    started[0] = second;
                    started[1] = std::max(started[1], third);
                }
            } else if (!titles_of_entries) {
                current[1] = std::max(current[1], third);
            }
        } else if (IBLOCK == 0 && !collect && kind > 9) {
            break;
        }
    }
    const StagePair& last = CSTAB[static_cast<std::size_t>(NCS)];
    // Without a table record, the time after the last closed range still needs an entry. Markers
    // (10, 20) and (20, 30) give two entries, and {30, 0} is added as the third, with end 0
    // meaning open.
    if (!titles_of_entries && last[1] > 0 && NCS < last_stage_entry) {
        const int open_start = last[1];
        ++NCS;
        CSTAB[static_cast<std::size_t>(NCS)] = {open_start, 0};
    }
}

// The release has to come before IDB is reset, since read_database finds the database through IDB.
// Stage table and titles stay, so they can still be asked for after reading has ended.
void QDB_SECT_READER::QDB_SECT_READER_CLOSE() {
    if (q::Database* database = read_database()) {
        database->release({section_key_high, ISECT});
    }
    IDB = -1;
    records_.clear();
    next_ = 0;
}

// Unlike closing, this releases no key in the database; it only puts the fields into the idle
// state.
void QDB_SECT_READER::QDB_SECT_READER_INIT() {
    IDB = -1;
    ISECT = 0;
    records_.clear();
    next_ = 0;
}

// Closing comes before ISECT is cleared because the release builds its key from ISECT.
void QDB_SECT_READER::QDB_SECT_READER_FINAL() {
    TITLES.reset();
    QDB_SECT_READER_CLOSE();
    ISECT = 0;
}

// A missing, zero or negative index asks for the stage pair of the record read last, not for entry
// 0 of the table. An index past NCS gives {0, 0}.
StagePair QDB_SECT_READER::QDB_SECT_READER_CS(std::optional<int> index) const {
    if (!index || *index <= 0) {
        return CSCUR;
    }
    if (*index > NCS) {
        return {0, 0};
    }
    return CSTAB[static_cast<std::size_t>(*index)];
}

// Entry 0 is copied too, so NCS = 2 fills 6 words. A shorter table is filled as far as it goes,
// and the return value is still the full NCS.
int QDB_SECT_READER::QDB_SECT_READER_DEFDATA(std::span<int> table) const {
    const std::size_t words = std::min(table.size(), static_cast<std::size_t>(2 * NCS + 2));
    for (std::size_t index = 0; index < words; ++index) {
        table[index] = CSTAB[index / 2][index % 2];
    }
    return NCS;
}

// Walks the entries in order of their starts and keeps the last one that begins at or before the
// stage. The result is -1 before the first entry and 0 when there are no entries; the title is
// left alone unless the result is above 0.
int QDB_SECT_READER::QDB_SECT_READER_MAP_CS(int stage, std::string* title) const {
    int result = 0;
    for (int entry = 1; entry <= NCS; ++entry) {
        const StagePair& pair = CSTAB[static_cast<std::size_t>(entry)];
        if (stage < pair[0]) {
            result = entry == 1 ? -1 : result;
            break;
        }
        // The last entry with end 0 is the open one and maps to 0, the block that holds the final
        // state, instead of to its own number.
        result = entry < NCS || pair[1] != 0 ? entry : 0;
        if (stage == pair[0]) {
            break;
        }
    }
    if (result > 0 && title && TITLES && static_cast<std::size_t>(result + 3) < TITLES->size()) {
        *title = (*TITLES)[static_cast<std::size_t>(result + 3)];
    }
    return result;
}

// A negative number asks for an entry: -2 returns the start of entry 2 and title 5. Numbers 0 to 3
// ask for a general title and return 0, or -1 if it is blank or no titles were gathered. Other
// numbers return -1 and leave the title unchanged.
int QDB_SECT_READER::QDB_SECT_READER_GET_TITLE(int number, std::string* title) const {
    int result = -1;
    int chosen = -1;
    if (number < 0) {
        // Title 3 + k belongs to entry k; there are no titles past the last entry.
        if (number >= -last_stage_entry) {
            result = CSTAB[static_cast<std::size_t>(-number)][0];
            chosen = 3 - number;
        }
    } else if (number < general_title_count) {
        chosen = number;
        if (TITLES) {
            const std::string& text = (*TITLES)[static_cast<std::size_t>(number)];
            result = text.find_first_not_of(' ') == std::string::npos ? -1 : 0;
        }
    }
    if (title && TITLES && chosen >= 0 && static_cast<std::size_t>(chosen) < TITLES->size()) {
        *title = (*TITLES)[static_cast<std::size_t>(chosen)];
    }
    return result;
}

namespace {

/// How the selection treats a record.
enum class Selection { deliver, skip, end };

}  // namespace

// Steps through the loaded records until one fits the selection, brings it to the current layout
// in `area` and returns its length. Each status that ends the reading also closes the reader, so a
// further call reports no_database until the next rewind.
SectionRecordRead QDB_SECT_READER::QDB_SECT_READER_GET(std::span<q::Word, section_area_words> area,
                                                       std::optional<int> max_length) {
    // A negative or too large length is not an error; it falls back to the full capacity.
    const std::size_t capacity = max_length && *max_length >= 0 && *max_length <= static_cast<int>(section_record_capacity)
                                     ? static_cast<std::size_t>(*max_length)
                                     : section_record_capacity;
    const StagePair selected_entry =
        ICSSEL <= entry_selection ? QDB_SECT_READER_CS(entry_of_selection(ICSSEL)) : StagePair{};
    const auto finish = [&](int status) {
        QDB_SECT_READER_CLOSE();
        return SectionRecordRead{status, 0, false};
    };
    while (true) {
        if (!read_database()) {
            return finish(q::to_int(q::Status::no_database));
        }
        if (next_ >= records_.size()) {
            return finish(q::to_int(q::Status::end_of_key));
        }
        const q::Record& stored = records_[next_++];
        const std::size_t length = std::min(stored.size(), capacity);
        // Words past the stored record must read as 0, because the tests below and the upgrades
        // look at fixed positions whatever the record's length.
        std::fill(area.begin(), area.end(), 0);
        std::copy_n(stored.begin(), length, area.begin());
        int status = stored.size() > capacity ? q::to_int(q::Status::truncated) : q::to_int(q::Status::ok);
        // This goes negative for a record of fewer than three words; the upgrades allow for that.
        int data_words = static_cast<int>(length) - 3;
        const auto w = [&](std::size_t number) -> q::Word& { return area[number - 1]; };

        // A first word of 0 or less is a block head. It starts the next block, so the group
        // counters and the current stage pair begin anew.
        if (w(1) <= 0) {
            if (LHEAD == 0) {
                LHEAD = static_cast<int>(length);
            }
            ++KBLOCK;
            NGRP = NICS = 0;
            CSCUR = {};
            if (ICSSEL >= 0 && KBLOCK > std::max(IBLOCK, 0)) {
                return finish(q::to_int(q::Status::end_of_key));
            }
        }
        if (IBLOCK > 0 && KBLOCK < IBLOCK) {
            continue;
        }
        bool converted = false;
        // The older form of a stage marker is rewritten before the marker test below, so that it
        // opens a group like a current one. The scan does the same.
        if (w(1) == title_kind && w(3) == old_stage_title_slot) {
            w(1) = stage_kind;
            w(3) = 0;
            converted = true;
        }
        if (w(1) == stage_kind && w(2) > 0) {
            ++NGRP;
            // NGRP counts every marker, NICS only those that raise the start, so NICS runs in step
            // with the entry numbers of the table.
            if (w(2) > CSCUR[0]) {
                ++NICS;
            }
            CSCUR = {w(2), w(3)};
        }
        Selection selection = Selection::deliver;
        if (IBLOCK == 0) {
            // In block 0 a group with an end above 0 holds only for a limited stage range; what
            // remains is the final state. A negative ICSSEL turns this filter off.
            selection = ICSSEL >= 0 && CSCUR[1] > 0 ? Selection::skip : Selection::deliver;
        } else if (IBLOCK < 0) {
            if (ICSSEL > 0) {
                // Ranges include their start but not their end: {10, 20} holds for stages 10 to
                // 19, and an end of 0 leaves the range open.
                const bool valid = CSCUR[0] <= ICSSEL && (CSCUR[1] <= 0 || ICSSEL < CSCUR[1]);
                selection = valid ? Selection::deliver : Selection::skip;
            } else if (ICSSEL <= entry_selection) {
                const int entry = entry_of_selection(ICSSEL);
                if (KBLOCK > 0) {
                    selection = Selection::end;
                } else if (CSCUR[0] <= 0) {
                    selection = Selection::deliver;
                } else if (entry == 0) {
                    selection = CSCUR[1] > 0 ? Selection::skip : Selection::deliver;
                } else if (entry < NICS) {
                    // Entries come in rising order, so nothing for this entry can follow once a
                    // later one has begun.
                    selection = Selection::end;
                } else if (CSCUR[1] <= 0) {
                    selection = Selection::deliver;
                } else if (selected_entry[0] <= 0 || CSCUR[1] < selected_entry[0]) {
                    selection = Selection::skip;
                }
            }
        }
        if (selection == Selection::end) {
            return finish(q::to_int(q::Status::end_of_key));
        }
        if (selection == Selection::skip || w(1) > 1000) {
            continue;
        }
        // The upgrade may read on through continuation records. Stepping back undoes exactly one
        // read, so the first record that does not belong is delivered by the next call.
        const UpgradeResult upgrade = upgrade_section_record(
            area, data_words, {IVERS, LHEAD, static_cast<int>(capacity)}, [this] { return next_record(); },
            [this] { --next_; });
        if (upgrade.skip) {
            continue;
        }
        if (upgrade.truncated) {
            status = q::to_int(q::Status::truncated);
        }
        return {status, 3 + data_words, converted || upgrade.converted};
    }
}

// Packs the indices as 1024 * block + 32 * first + second, five bits for each index. (1, 2) gives
// 1058, and (1, 2, 3) gives block 4 and 4130. Missing or negative first and second indices count
// as 0, and if nothing is set the code is 0.
int QDB_SECT_IBC(std::optional<int> first, std::optional<int> second, std::optional<int> third) {
    const auto index = [](std::optional<int> value) { return value && *value > 0 ? *value & 31 : 0; };
    int block = 1;
    if (third) {
        const int low = *third & 31;
        block = low < 30 ? low + 1 : low;
    }
    const int a = index(first);
    const int b = index(second);
    if (a == 0 && b == 0 && block <= 1) {
        return 0;
    }
    return 1024 * block + 32 * a + b;
}

int QDB_SECT_IBC2(int first, int second) {
    return QDB_SECT_IBC(first, second);
}

// Takes 4130 apart into 1, 2 and 3; the stored block is one above the third index, except for 31,
// which stands for itself. Zero and negative codes give the default indices.
IbcIndices QDB_SECT_IBC_UNPACK(int value) {
    if (value <= 0) {
        return {};
    }
    const int block = value / 1024;
    return {(value % 1024) / 32, value % 32, block < 31 ? std::max(block - 1, 0) : block};
}

}  // namespace qvx::d::structure

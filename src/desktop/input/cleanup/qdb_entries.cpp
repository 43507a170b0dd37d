// Listing and labelling the entries of the clean-up dialog.

#include "cleanup/qdb_entries.h"

#include <functional>

#include "qvx/q/c_api.h"
#include "qvx/q/qt_text.h"

namespace qvx::h::cleanup {
namespace {

// A record is read as 804 / 4 = 201 words. Every title word used below must stay under 201,
// because titleAt works out the rest of the record from it.
constexpr int record_bytes = 804;
constexpr int record_words = record_bytes / 4;
constexpr int read_cut = 1;  // read in part; above it no record is left
constexpr int loadcase_kind = 12;
constexpr int envelope_type = 2;
constexpr int skipped_loadcase_type = 6;

using Record = std::array<int, record_words>;

/// Reads the key's records in order until `matches` holds for one; that record, or none. The read position
/// is released afterwards.
std::optional<Record> findRecord(int database, int high, int low, const std::function<bool(const Record&)>& matches) {
    // The search stops at the first match or at the first read above read_cut. Both ways leave the
    // loop by break, so the release below runs in either case.
    std::optional<Record> found;
    for (int position = 0;; ++position) {
        Record record{};  // cleared for every read, so a short record shows nothing of the one before
        // The call gets the length by address, so it is set back to the full buffer size before
        // each read.
        int length = record_bytes;
        if (qvx_qdb_get(database, high, low, record.data(), &length, position) > read_cut)
            break;
        if (matches(record)) {
            found = record;
            break;
        }
    }
    qvx_qdb_free_ex(database, high, low);
    return found;
}

bool firstWordIs(const Record& record, int word) {
    return record[0] == word;
}

// The title may run to the end of the record: from word 37 at most 201 - 37 = 164 words are read.
QString titleAt(const Record& record, int word) {
    QString title;
    qvx_lib_ps2qs(record.data() + word, &title, record_words - word);
    return title;
}

QString number(int low) {
    return QString::number(low);
}
QString defaultPrefix(int low) {
    return number(low) + QString(12, ' ');
}
// Each further digit takes two blanks away: 7 gets 12, 42 gets 10, 123 gets 8. A load case such as
// 1234 gets 6, while other kinds stay at 8.
QString paddedPrefix(int low, bool loadcase = false) {
    int blanks = 12;
    if (low > 9)
        blanks = 10;
    if (low > 99)
        blanks = 8;
    if (loadcase && low > 999)
        blanks = 6;
    return number(low) + QString(blanks, ' ');
}
QString namePrefix(int low) {
    // Four characters and the terminating zero that fromLatin1 reads up to.
    char text[5] = {};
    qvx_words2text(&low, 1, text);
    return QString::fromLatin1(text).leftJustified(4, ' ') + QString(5, ' ');
}

struct LabelRule {
    int high;
    int matchWord;  ///< the first word of the matching record; -1 takes the first record
    int titleWord;
};

// A key of kind 9, for example, is labelled from its first record starting with 19, with the title
// from word 3. Load cases (kind 12) have no row, since loadcaseEntry labels them.
constexpr LabelRule label_rules[] = {
    {1, 0, 3}, {2, 0, 16}, {3, 0, 6}, {4, 1, 33}, {9, 19, 3}, {14, -1, 4}, {173, 0, 37},
};
constexpr int named_action_title_word = 11;

}  // namespace

bool isListed(int database, int high, int low) {
    if (high == 3)
        return findRecord(database, high, low, [](const Record& r) { return r[0] == 0 && r[1] == 1; }).has_value();
    if (high == loadcase_kind) {
        // The predicate accepts any record, so the one at position 0 decides alone; a key without
        // records is not listed.
        const auto first = findRecord(database, high, low, [](const Record&) { return true; });
        return first && (*first)[0] != skipped_loadcase_type;
    }
    return true;
}

QString entryLabel(int database, int high, int low) {
    const auto rule = std::ranges::find_if(label_rules, [&](const LabelRule& r) { return r.high == high; });
    if (rule == std::end(label_rules))
        return QString();
    const bool named = low >= named_key;
    const auto record = findRecord(
        database, high, low, [&](const Record& r) { return rule->matchWord < 0 || firstWordIs(r, rule->matchWord); });
    // A named axis keeps its name as label even without a record or title, so this comes before
    // the checks that return an empty label.
    if (high == 3 && named)
        return namePrefix(low) + (record ? titleAt(*record, rule->titleWord) : QString());
    if (!record)
        return QString();
    // Named keys of kind 14 hold their title at word 11, numbered ones at word 4 as in the table.
    const int title_word = high == 14 && named ? named_action_title_word : rule->titleWord;
    const QString title = titleAt(*record, title_word);
    if (title.isEmpty())
        return QString();
    if (named && high == 14)
        return namePrefix(low) + title;
    return (high == 3 ? defaultPrefix(low) : paddedPrefix(low)) + title;
}

// An empty title gives no entry either. Type 6 is not checked here; only isListed leaves those
// out.
std::optional<LoadcaseEntry> loadcaseEntry(int database, int low) {
    const auto record = findRecord(database, loadcase_kind, low, [](const Record&) { return true; });
    if (!record)
        return std::nullopt;
    const QString title = titleAt(*record, 30);
    if (title.isEmpty())
        return std::nullopt;
    const bool envelope = (*record)[0] == envelope_type;
    return LoadcaseEntry{envelope, (envelope ? defaultPrefix(low) : paddedPrefix(low, true)) + title};
}

}  // namespace qvx::h::cleanup

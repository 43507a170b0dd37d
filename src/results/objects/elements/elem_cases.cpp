// Load cases and design cases: their rows, titles and the values result tables show of them.

#include <qvx/dbo/elem_cases.h>

#include "database/qdb_calls.h"
#include "elements/elem_data.h"

#include <qvx/d/loadcase_exports.h>
#include <qvx/d/loadcase_info.h>
#include <qvx/dbo/combinations.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/loadcases.h>
#include <qvx/dbo/value_text.h>
#include <qvx/q/qt_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <map>
#include <optional>

namespace {

namespace qdb = qvx::dbo::qdb;
using Word = qdb::Word;

// Stands in for record word 0 when it was not read. It has to stay negative, because valueOf
// refuses most value types for a negative kind.
constexpr int undefined = -99999;
constexpr int not_laid_out = -99999;
constexpr int loadcase_high = 12;

constexpr int title_words = 17;
// 47 words are 188 bytes, just the 120 bytes before the title plus its 17 words of 4 bytes.
constexpr std::size_t case_record_words = 47;
/// The record title of a case record starts at this byte.
constexpr int title_offset = 120;
// One column for the record length and 30 for the record words 0 to 29.
constexpr int record_columns = 31;
constexpr int factor_columns = 7;
// The place in this list is the bit number in the kinds column: 12 sets bit 0, 106 bit 1 and 361
// bit 11. Reordering the list changes the meaning of that column.
constexpr std::array<int, 12> design_kinds = {12, 106, 146, 156, 166, 250, 251, 260, 261, 262, 360, 361};
// About 1 / (2 pi), which turns an angular frequency into cycles: 62.83 becomes 10.
constexpr float angular_to_frequency = 0.159155F;

float real(Word word) {
    return std::bit_cast<float>(word);
}

/// True when `element`, as -row, names a row at or beyond the last of `rows`; the lowest integer is one of them.
bool names_row_beyond(int element, int rows) {
    // Widened before negating, because the lowest int has no positive counterpart. With 3 rows, -2
    // still names a row and -3 does not; 0 names the first row, so it is beyond the end of an
    // empty table.
    return element <= 0 && -static_cast<long long>(element) >= rows;
}

/// The first record of a key, read whole into `record` (zeros behind it); the key's cursor is released.
qdb::Fetch first_record(int db, qdb::Key key, std::span<Word> record) {
    const qdb::Fetch fetch = qdb::get(db, key, record, 0);
    if (fetch.code < 3) {
        qdb::release(db, key);
    }
    return fetch;
}

/// Copies the record title (bytes from 120 on) of a case record longer than 120 bytes.
void copy_title(std::span<const Word> record, int bytes, std::span<Word> title) {
    if (bytes <= title_offset) {
        return;
    }
    // A record of 150 bytes yields 30 title bytes, one of 400 bytes the full 68. The limit also
    // keeps the copy inside the 47 words that were read, however long the stored record is.
    const auto count = static_cast<std::size_t>(std::min(title_words * 4, bytes - title_offset));
    std::memcpy(title.data(), reinterpret_cast<const char*>(record.data()) + title_offset, count);
}

// `out` must have room for `words` words, not just for one value. The result 2 is what the other
// successful answers return too.
int packed(const QString& text, int words, dboReadVal* out) {
    qvx_lib_qs2ps(text, reinterpret_cast<int*>(out), words);
    return 2;
}

// Clears the value as well, so a caller that ignores the code 256 finds 0 and no leftover.
int unavailable(dboReadVal* out) {
    out->i = 0;
    return 256;
}

}  // namespace

/// What load cases and design cases share: a user title column beside the record title.
class QVX_DBO_CaseData : public QVX_DBO_ElemData {
  public:
    QVX_DBO_CaseData(QVX_DBO_Qdb* db, int kwlId, const char* text) : QVX_DBO_ElemData(db, kwlId) {
        titleLength = title_words;
        // Longer texts are cut so that the last byte of the array is not overwritten.
        std::copy_n(text, std::min(std::strlen(text), sizeof defaultText - 1), defaultText);
    }

    // Both columns belong to the layout being dropped; a stale one would keep layoutColumns from
    // reserving its words again.
    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        userTitle = not_laid_out;
        familyColumn = not_laid_out;
    }

    // Bit 0x4000 brings the base class's columns for it and, behind them, 17 words for the user
    // title. They are reserved once per layout.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        if ((result & 0x4000) && userTitle == not_laid_out) {
            userTitle = *length;
            *length += title_words;
        }
        return result;
    }

    // Callers pass the result of rowOfElement unchecked, so wordAt has to settle that both row and
    // column exist before the row is touched. A first word of 0 means that no user title was set.
    QString userTitleOf(int row) const {
        const auto first = wordAt(row, userTitle);
        if (!first || *first == 0) {
            return {};
        }
        QString text;
        qvx_lib_ps2qs(this->row(row).data() + userTitle, &text, title_words);
        return text;
    }

    // Changes the table in memory only. Returns 0 when done, 1 when the element has no row, 2 when
    // it names a row beyond the end, and 3 when the user title column is not laid out.
    int rename(int element, const QString& title) {
        if (names_row_beyond(element, rowCount)) {
            return 2;
        }
        const int at = rowOfElement(element);
        if (at < 0) {
            return 1;
        }
        if (userTitle < 0) {
            return 3;
        }
        const auto words = row(at).subspan(static_cast<std::size_t>(userTitle), title_words);
        // Clearing first leaves nothing of a longer old title behind. With an empty title the
        // words stay 0, which userTitleOf reads as none, so the record title shows again.
        std::fill(words.begin(), words.end(), 0);
        if (!title.isEmpty()) {
            qvx_lib_qs2ps(title, words.data(), title_words);
        }
        return 0;
    }

    /// The answer of value types above 1000: whether the record (type mod 1000, case number) holds data.
    /// Unavailable where the key cannot be asked; the handle's status then tells the failure.
    int recordExists(int at, int type, dboReadVal* out) {
        const auto number = wordAt(at, columnOf(0x1, 0));
        // Type 1012 asks for key 12 with the case number of the row. Without a number or a
        // database the answer is a plain 0, not unavailable.
        const int held = number && db ? db->cdexist(type % 1000, *number) : 0;
        if (held < 0) {
            return unavailable(out);
        }
        // Only results above 1 count as data; 1 is answered with 0.
        out->i = held > 1 ? 1 : 0;
        return 2;
    }

    /// Whether a value request lies inside the table.
    bool inTable(int at, int position) const { return validRow(at) && position >= 0 && position % 1024 < rowLength; }

    int userTitle = not_laid_out;
    int familyColumn = not_laid_out;  ///< first column of the family's own bits
};

namespace {

class LcData : public QVX_DBO_CaseData {
  public:
    explicit LcData(QVX_DBO_Qdb* db) : QVX_DBO_CaseData(db, -10000072, "350") {
        defaultBits = 0x1 | 0x4000 | 0x10000 | QVX_DBO_ElemLc::record_bit;
        allowedBits = defaultBits | 0x8000 | QVX_DBO_ElemLc::factor_bit;
        watched = {{10, 0, -100000}};
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_CaseData::clearTable();
        factors = not_laid_out;
    }

    // The read takes every key low from 1 on, so every one of them is watched.
    int refreshWatched() override { return watchKeyRange(loadcase_high, 1, INT_MAX, 1); }

    // Each block is placed once and behind what is already there, so columns that were laid out
    // earlier keep their numbers when a later read asks for more.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_CaseData::layoutColumns(bits, length);
        if ((result & QVX_DBO_ElemLc::record_bit) && familyColumn == not_laid_out) {
            familyColumn = *length;
            *length += record_columns;
        }
        if ((result & QVX_DBO_ElemLc::factor_bit) && factors == not_laid_out) {
            factors = *length;
            *length += factor_columns;
        }
        return result;
    }

    int columnOf(unsigned bit, int k) const override {
        // A negative k means the start of the record block, that is the column with the record
        // length.
        if (bit == QVX_DBO_ElemLc::record_bit) {
            return familyColumn == not_laid_out ? not_laid_out : familyColumn + std::max(k, 0);
        }
        if (bit == QVX_DBO_ElemLc::factor_bit) {
            return factors == not_laid_out ? not_laid_out : factors + k;
        }
        return QVX_DBO_CaseData::columnOf(bit, k);
    }

    // The main table is validated first and its failure ends the read; having no main table does
    // not.
    int readTable(unsigned bits) override {
        if (QVX_DBO_ElemMain* main = db ? db->getElemMain() : nullptr) {
            if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
                return failed;
            }
        }
        return readWith(bits, [this](Pass& pass) { return readCases(pass); });
    }

    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;

    /// The record word w of a row (w 0 to 29), when the record columns were read.
    std::optional<Word> recordWord(int at, int w) const {
        // Both tests are needed: the columns may have their place in the row before a read has
        // filled them.
        if (familyColumn == not_laid_out || !(readBits & QVX_DBO_ElemLc::record_bit)) {
            return std::nullopt;
        }
        // Column 0 is the record length; the columns after it are words 0 to 29, word 2 cut to its low bits.
        return wordAt(at, familyColumn + 1 + w);
    }

    int factors = not_laid_out;

  private:
    int readCases(Pass& pass);
    void fillCase(Pass& pass, std::span<Word> target, int number);
    bool available(int at, int type, int e, Word v);
    QString programName(int at) const;
};

// A full pass appends a row for each case found. A partial pass walks the same keys and fills only
// rows that exist, so a case without a row is left out. Failures travel in pass.lastCode.
int LcData::readCases(Pass& pass) {
    pass.request.kwh = loadcase_high;
    pass.eachKeyLow(loadcase_high, 0, [&](std::int32_t low) {
        const int at = pass.full ? -1 : pass.nextRowOf(low);
        if (pass.full || at >= 0) {
            fillCase(pass, pass.full ? pass.appendRow() : row(at), low);
        }
        return true;
    });
    return 0;
}

// Fills only the columns whose bits are in pass.bits, since the others may not be laid out. Each
// failure is left in pass.lastCode before returning, where the caller's pass finds it.
void LcData::fillCase(Pass& pass, std::span<Word> target, int number) {
    const int index = db->getIndex();
    const auto put = [&](int column, Word value) { target[static_cast<std::size_t>(column)] = value; };
    if (pass.bits & 0x1) put(columnOf(0x1, 0), number);
    if (pass.bits & 0x10000) put(columnOf(0x10000, 0), pass.updateNumber({loadcase_high, number}));
    if (pass.bits & 0x8000) put(columnOf(0x8000, 0), 0);
    if (qdb::read_failed(pass.lastCode)) {
        return;  // the update number could not be asked; a later read must not hide that
    }
    std::array<Word, case_record_words> record{};
    const qdb::Fetch fetch = first_record(index, {loadcase_high, number}, record);
    ++pass.request.accessCount;
    pass.lastCode = fetch.code;
    if (fetch.failed()) {
        return;
    }
    // This is the length of the stored record, which is also what column 0 shows. If nothing was
    // read it is 0, and copy_title then copies nothing.
    const int bytes = fetch.read() ? fetch.bytes() : 0;
    if (pass.bits & QVX_DBO_ElemLc::record_bit) {
        auto columns = target.subspan(static_cast<std::size_t>(familyColumn), record_columns);
        columns[0] = bytes;
        columns[1] = record[0];
        columns[2] = record[1];
        // Keeps the two lowest bits, so a stored 7 shows as 3. Words 3 to 29 follow unchanged in
        // columns 4 to 30.
        columns[3] = record[2] & 3;
        std::copy(record.begin() + 3, record.begin() + 30, columns.begin() + 4);
    }
    if (pass.bits & 0x4000) {
        copy_title(record, bytes, target.subspan(static_cast<std::size_t>(columnOf(0x4000, 0)), title_words));
    }
    // A record without a single word has no factors: its row shows them as 0, as it shows its length.
    if ((pass.bits & QVX_DBO_ElemLc::factor_bit) && fetch.code <= 2 && !fetch.empty()) {
        std::array<float, factor_columns> values{};
        int failure = 0;
        {
            // QDB_LF_INFO is given no database index, so the right database has to be the current
            // one during the call. The inner block ends that setting right after it.
            const qdb::CurrentDatabase own(index);
            qvx::d::QDB_LF_INFO(number, {.psi = values, .failure = &failure});
        }
        // The factors are written only after a successful call, and the failure replaces the code
        // of the record read before it.
        if (qdb::read_failed(failure)) {
            pass.lastCode = failure;
            return;
        }
        for (int k = 0; k < factor_columns; ++k) {
            put(factors + k, std::bit_cast<Word>(values[static_cast<std::size_t>(k)]));
        }
    }
}

QString LcData::programName(int at) const {
    if (familyColumn == not_laid_out || !validRow(at)) {
        return {};
    }
    const auto columns = row(at).subspan(static_cast<std::size_t>(familyColumn), record_columns);
    // Column 23 holds record word 22, because the length comes first. The name is worked out from
    // the words there and the record length.
    return qvx_dbo_ProgNameLC(columns.data() + 23, columns[0]);
}

// Tells whether a value type makes sense for a case. `e` is record word 0, `v` the raw cell and
// `f` the same bits read as a float, so each type must test the form its column holds. Types not
// listed count as available.
bool LcData::available(int at, int type, int e, Word v) {
    const float f = real(v);
    const auto word = [&](int w) { return recordWord(at, w).value_or(0); };
    switch (type) {
        case 2: case 3: case 4: case 5: return e <= 3 && v >= 89 && v <= 256;
        case 8: case 9: return word(3) != 0 || word(4) != 0;
        case 10: return v != 0;
        case 11: case 12: return (e == 0 || e == 1) && f > 0;
        case 13: case 14: return e == 4 && f > 0;
        case 15: case 16:
            // recordWord has to come first: it proves that the record columns are there before
            // familyColumn is used as an index.
            return recordWord(at, 0) &&
                   !qvx_dbo_LCTypeText(db->getIndex(), row(at)[std::size_t(familyColumn)], word(22), word(1)).isEmpty();
        case 17: return e != 5 && f != 0;
        case 18: case 19: case 20: case 22: case 23: case 24: return f != 0;
        case 21: return e == 5;
        // Types 25 to 27 and 29 to 31 exclude each other: the program name decides which of the
        // two groups a case can show.
        case 25: case 26: case 27: return f != 0 && !programName(at).contains("FENRO");
        case 29: case 30: case 31: return f != 0 && programName(at).contains("FENRO");
        case 51: case 52: case 57: return f >= 0;
        case 53: case 54: case 55: case 56: return e != 4 && f > 0;
        default: return true;
    }
}

QString kind_text(int e, bool english) {
    struct Kind {
        int kind;
        const char* en;
        const char* de;
    };
    static constexpr Kind kinds[] = {
        {0, "linear", "linear"},
        {1, "nonlinear", "nichtlinear"},
        {2, "superposition", "Überlagerung"},
        {3, "influence line", "Einflusslinie"},
        {4, "natural frequency", "Eigenform Dynamik"},
        {5, "buckling mode", "Stabilität Eigenform"},
        {6, "design case", "Bemessungsfall"},
        {7, "trainload definition", "Lastzugdefinition"},
        {9, "PELVO-load case", "PELVO-Lastfall"},
    };
    for (const Kind& kind : kinds) {
        if (kind.kind == e) {
            return QString::fromUtf8(english ? kind.en : kind.de);
        }
    }
    // Kinds missing from the table, such as 8 or 12, give a dash. A negative one, including the
    // sentinel for an unread record, gives the text for illegal.
    return e < 0 ? QString::fromUtf8(english ? "illegal" : "unzulässig") : QStringLiteral("-");
}

std::optional<QString> order_text(int v, bool english) {
    static constexpr std::array<std::array<const char*, 2>, 4> orders = {{
        {"first order", "I.Ordnung"},
        {"2nd order", "II.Ordnung"},
        {"3rd order", "III.Ordnung"},
        {"updated lagrangian", "IV.Ordnung"},
    }};
    // An order outside 0 to 3 has no text, and valueOf answers it as unavailable.
    if (v < 0 || v > 3) {
        return std::nullopt;
    }
    return QString::fromUtf8(orders[static_cast<std::size_t>(v)][english ? 0 : 1]);
}

// Answers one cell as a value type. The checks run in a fixed order: a null `out` returns 2, a
// cell outside the table is unavailable, and then `available` judges the type. Only after that is
// the value converted, or left to the base class.
int LcData::valueOf(int at, int position, int type, dboReadVal* out, int language) {
    if (!out) {
        return 2;
    }
    if (!inTable(at, position)) {
        return unavailable(out);
    }
    const int column = position % 1024;
    // Position 2053 gives column 5 and 3 words; the smallest result is 1, so there is room for at
    // least one word.
    const int words = position / 1024 + 1;
    const bool english = language != 0;
    const int e = recordWord(at, 0).value_or(undefined);
    const Word v = row(at)[static_cast<std::size_t>(column)];
    // These types are answered even when the record columns were not read; the others need a kind
    // of 0 or more.
    const bool always = type < 2 || type == 28 || type == 999;
    if (!always && (e < 0 || !available(at, type, e, v))) {
        return unavailable(out);
    }
    // An empty text counts as no value, so it gives 256 and not an empty string with success.
    const auto text = [&](const QString& value) { return value.isEmpty() ? unavailable(out) : packed(value, words, out); };
    const auto word = [&](int w) { return recordWord(at, w).value_or(0); };
    switch (type) {
        case 1: return packed(kind_text(e, english), words, out);
        case 2: out->i = v; return 2;
        case 3: return text(qvx_dbo_getKOMBTypeLcTitleViaType(v, language, nullptr));
        case 4: return text(qvx_dbo_getKOMBTypeLcLitViaType(v, nullptr));
        case 5: return text(qvx_dbo_getKOMBTypeLcViaType(v));
        case 6:
            if (v < 0 || v > 3) return unavailable(out);
            out->i = v;
            return 2;
        case 7: {
            const auto order = order_text(v, english);
            return order ? packed(*order, words, out) : unavailable(out);
        }
        case 8: case 9:
            // Word 22 selects the pair: 0x1000000 takes words 3 and 4, while 0xFFFFFF and below
            // take 28 and 29. Type 8 shows the first of the pair, type 9 the second.
            out->i = word(22) > 0xFFFFFF ? word(type == 8 ? 3 : 4) : word(type == 8 ? 28 : 29);
            return 2;
        case 12: return packed(qvx_dbo_formatDuration(real(v)), words, out);
        case 13: out->f = real(v) * angular_to_frequency; return 2;
        case 15: {
            qvx::results::records::tagQDB_LC_ACT action{};
            const qdb::CurrentDatabase own(db->getIndex());
            qvx_dlib_lcact_info(v, &action);
            // One word is kept for the closing 0: with room for 5 words, 4 title words are copied
            // and the fifth ends the text. More than 17 are not taken from the title.
            const int count = std::clamp(words - 1, 0, title_words);
            auto* target = reinterpret_cast<Word*>(out);
            std::copy_n(action.title, count, target);
            target[count] = 0;
            return 2;
        }
        case 16: return text(qvx_dbo_LCTypeText(db->getIndex(), row(at)[std::size_t(familyColumn)], word(22), word(1)));
        case 28: return packed(programName(at), words, out);
        default: break;
    }
    // Comes after the availability check, so a case whose kind is negative or unread gets no
    // answer here either.
    if (type > 1000) {
        return recordExists(at, type, out);
    }
    return QVX_DBO_ElemData::valueOf(at, position, type, out, language);
}

class DcData : public QVX_DBO_CaseData {
  public:
    explicit DcData(QVX_DBO_Qdb* db) : QVX_DBO_CaseData(db, -10000074, "406") {
        defaultBits = 0x1 | QVX_DBO_ElemDc::kinds_bit;
        allowedBits = defaultBits | 0x4000 | 0x8000 | 0x10000;
        watched = {{10, 0, -100000}};
        resetTable();
    }

    /// Every key the table reads: the system record and each case of every design kind.
    int refreshWatched() override {
        // Keeps the system record and drops the case keys of the last call, which would otherwise
        // pile up with each refresh. Returns 4 as soon as one kind cannot be watched.
        watched.resize(1);
        for (const int kind : design_kinds) {
            if (!watchKeys(kind, 1, INT_MAX)) {
                return 4;
            }
        }
        return QVX_DBO_ElemData::refreshWatched();
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_CaseData::layoutColumns(bits, length);
        if ((result & QVX_DBO_ElemDc::kinds_bit) && familyColumn == not_laid_out) {
            // A single word holds the bits of all design kinds.
            familyColumn = (*length)++;
        }
        return result;
    }

    int columnOf(unsigned bit, int k) const override {
        return bit == QVX_DBO_ElemDc::kinds_bit ? familyColumn : QVX_DBO_CaseData::columnOf(bit, k);
    }

    int readTable(unsigned bits) override {
        return readWith(bits, [this](Pass& pass) { return readCases(pass); });
    }

    int valueOf(int at, int position, int type, dboReadVal* out, int language) override {
        if (!out) {
            return 2;
        }
        if (!inTable(at, position)) {
            return unavailable(out);
        }
        return type > 1000 ? recordExists(at, type, out) : QVX_DBO_ElemData::valueOf(at, position, type, out, language);
    }

    QString title(int element);
    // The absolute value is the record kind the title comes from. Zero or a negative sign lets a
    // user title go first, so -12 means the user title, then the one in record 12.
    int nameKwh = -12;

  private:
    int readCases(Pass& pass);
    void fillCase(Pass& pass, std::span<Word> target, std::size_t kind, int number);
};

// A case number can occur under several kinds but gets one row. A full pass collects the rows in a
// map by number and appends them at the end, which also sorts them. Case 7 under 12 and 250
// becomes one row with kind bits 0 and 5, the value 33.
int DcData::readCases(Pass& pass) {
    std::map<int, std::vector<Word>> made;
    for (std::size_t kind = 0; kind < design_kinds.size(); ++kind) {
        pass.eachKeyLow(design_kinds[kind], 0, [&](std::int32_t low) {
            std::span<Word> target;
            if (pass.full) {
                // Creates a zeroed row for a new number and returns the existing one for a number
                // that an earlier kind has added.
                auto [at, added] = made.try_emplace(low, static_cast<std::size_t>(rowLength), 0);
                target = at->second;
            } else if (const int at = firstRowOf(low, nullptr); at >= 0) {
                target = row(at);
            } else {
                return true;
            }
            fillCase(pass, target, kind, low);
            return true;
        });
        // Stops before the rows are appended, so a failed full pass adds none of the collected
        // ones.
        if (qdb::read_failed(pass.lastCode)) {
            return 0;
        }
    }
    for (const auto& [number, words] : made) {
        std::ranges::copy(words, pass.appendRow().begin());
    }
    return 0;
}

void DcData::fillCase(Pass& pass, std::span<Word> target, std::size_t kind, int number) {
    const auto put = [&](int column, Word value) { target[static_cast<std::size_t>(column)] = value; };
    if (pass.bits & 0x1) put(columnOf(0x1, 0), number);
    // Adds a bit to those of the kinds before, which relies on the column being 0 when the first
    // kind arrives.
    if (pass.bits & QVX_DBO_ElemDc::kinds_bit) target[std::size_t(familyColumn)] |= 1 << kind;
    if (pass.bits & 0x8000) put(columnOf(0x8000, 0), 0);
    // Update number and record title come from the records of kind 12 only. A case known just
    // under other kinds keeps its zeroed cells.
    if (design_kinds[kind] != loadcase_high) {
        return;
    }
    const int index = db->getIndex();
    if (pass.bits & 0x10000) put(columnOf(0x10000, 0), pass.updateNumber({loadcase_high, number}));
    if (qdb::read_failed(pass.lastCode)) {
        return;  // the update number could not be asked; the title read must not hide that
    }
    if (pass.bits & 0x4000) {
        std::array<Word, case_record_words> record{};
        const qdb::Fetch fetch = first_record(index, {loadcase_high, number}, record);
        ++pass.request.accessCount;
        pass.lastCode = fetch.code;
        // Only the kinds 2 and 6, superposition and design case in kind_text, give their record
        // title to a design case.
        if (fetch.read() && (record[0] == 2 || record[0] == 6)) {
            copy_title(record, fetch.bytes(),
                       target.subspan(static_cast<std::size_t>(columnOf(0x4000, 0)), title_words));
        }
    }
}

/// Where the title of a case lies in the records of a design kind: the record must be longer than the offset.
std::optional<int> title_offset_of(int kind) {
    switch (kind) {
        case 12: return 120;
        case 106: case 146: case 156: case 166: case 251: return 68;
        case 250: return 64;
        case 260: return 336;
        case 261: return 340;
        default: return std::nullopt;
    }
}

// Tries the user title if nameKwh allows it, then the title in the record of the chosen kind, and
// last the title kept in the table. An unknown element or an unread title column gives an empty
// text.
QString DcData::title(int element) {
    const int at = rowOfElement(element);
    if (at < 0 || !(readBits & 0x4000)) {
        return {};
    }
    if (nameKwh < 1) {
        if (QString own = userTitleOf(at); !own.isEmpty()) {
            return own;
        }
    }
    const int kind = std::abs(nameKwh);
    if (const auto offset = title_offset_of(kind)) {
        // 102 words are 408 bytes: the largest offset, 340, plus a full title of 68 bytes.
        std::array<Word, 102> record{};
        const int number = row(at)[static_cast<std::size_t>(columnOf(0x1, 0))];
        const qdb::Fetch fetch = first_record(db->getIndex(), {kind, number}, record);
        // A stored record can be longer than the buffer, and the word count below must not reach
        // past what was read.
        const int bytes = std::min(fetch.bytes(), static_cast<int>(record.size() * sizeof(Word)));
        if (fetch.read() && bytes > *offset && (kind != 12 || record[0] == 2 || record[0] == 6)) {
            QString text;
            // A record of kind 106 with 100 bytes has (100 - 68) / 4 = 8 title words.
            const int words = std::min(title_words, (bytes - *offset) / 4);
            qvx_lib_ps2qs(record.data() + *offset / 4, &text, words);
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return titleOf(at, -1);
}

}  // namespace

QVX_DBO_ElemLc::QVX_DBO_ElemLc(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<LcData>(db)) {}

// A user title wins in any language; the language matters only for the title taken from the table.
// An element without a row is passed on as it is, with no check here.
QString QVX_DBO_ElemLc::getTitle(int element, int language) {
    auto& cases = *static_cast<LcData*>(data());
    const int at = cases.rowOfElement(element);
    const QString own = cases.userTitleOf(at);
    return own.isEmpty() ? cases.titleOf(at, language) : own;
}

int QVX_DBO_ElemLc::rename(int element, QString title) {
    return static_cast<LcData*>(data())->rename(element, title);
}

int QVX_DBO_ElemLc::getVal(int row, int position, int type, dboReadVal* out, int language) {
    return data()->valueOf(row, position, type, out, language);
}

// Returns record word 3 and puts word 4 into `second`. The failures are -2 for a row beyond the
// end, -3 for an element without a row and -1 for record columns that were not read; `second` is
// -1 in these cases.
int QVX_DBO_ElemLc::getCS(int element, int* second) {
    auto& cases = *static_cast<LcData*>(data());
    if (second) {
        *second = -1;
    }
    if (names_row_beyond(element, cases.rowCount)) {
        return -2;
    }
    const int at = cases.rowOfElement(element);
    if (at < 0) {
        return -3;
    }
    const auto word3 = cases.recordWord(at, 3);
    if (!word3) {
        return -1;
    }
    // Word 4 lies in the same block as word 3, so it is present once word 3 was found.
    if (second) {
        *second = *cases.recordWord(at, 4);
    }
    return *word3;
}

QVX_DBO_ElemDc::QVX_DBO_ElemDc(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<DcData>(db)) {}

// The language is ignored: title() asks for its fallback with a fixed -1.
QString QVX_DBO_ElemDc::getTitle(int element, int) {
    return static_cast<DcData*>(data())->title(element);
}

int QVX_DBO_ElemDc::rename(int element, QString title) {
    return static_cast<DcData*>(data())->rename(element, title);
}

int QVX_DBO_ElemDc::getVal(int row, int position, int type, dboReadVal* out, int language) {
    return data()->valueOf(row, position, type, out, language);
}

// The sign counts: 250 takes the title from the records of kind 250, and -250 prefers a user
// title. With 0 no record is read, leaving the user title and the table's own.
void QVX_DBO_ElemDc::setNameKwh(int kwh) {
    static_cast<DcData*>(data())->nameKwh = kwh;
}

// Storey levels: whole records of key 87/0 in number order, answered word by word.

#include <qvx/dbo/elem_slvl.h>

#include "database/qdb_calls.h"
#include "elements/elem_data.h"

#include <qvx/q/qt_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
using Word = qdb::Word;

constexpr qdb::Key level_key{87, 0};
// The most that is kept of a record, 160 bytes; a longer one is cut to this.
constexpr std::size_t level_words = 40;
constexpr unsigned busy_bit = 0x1000000;
constexpr unsigned read_bit = 0x100000;
// The widest range of level numbers that gets a lookup table with one entry per number. Beyond it,
// numbers are found by binary search.
constexpr long long direct_index_limit = 1'000'000;
constexpr float undefined = -99999.0F;

/// A stored word and the record length it needs to be answered, in bytes.
struct Field {
    std::size_t word;
    int bytes;
};
// The two ends of an extent share one limit, so x_min and x_max are answered or withheld together,
// and so are y_min and y_max.
constexpr Field creator{5, 20}, z_level{6, 24}, height{7, 28}, x_min{8, 32}, x_max{9, 32}, y_min{10, 40},
    y_max{11, 40}, mass{12, 48}, stiffness_x{16, 64}, stiffness_y{17, 68}, capacity_x{21, 84}, capacity_y{22, 88};
constexpr std::size_t com_word = 13, cor_word = 18, title_word = 23;
// Word 23 starts at byte 92, so the title is answered only when at least one byte of it was
// stored.
constexpr int com_bytes = 52, cor_bytes = 72, title_bytes = 93;

// Keeps the stored length beside the words, because a cleared word of a short record would
// otherwise look like a stored zero.
struct Level {
    std::array<Word, level_words> words{};
    int bytes = 0;

    std::optional<float> real(Field field) const {
        if (bytes < field.bytes) {
            return std::nullopt;
        }
        return std::bit_cast<float>(words[field.word]);
    }
};

}  // namespace

// Keeps whole records sorted by number instead of the base table's columns. readTable fills them,
// buildIndex sorts them and prepares the lookup, and both getVal and the single getters reach a
// record through level(). The float getters use the same value codes as getVal, so a changed code
// must be changed in both.
class QVX_DBO_ElemSlvlData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemSlvlData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000078) {
        watched = {{10, 0, -100000}, {level_key.high, level_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = busy_bit;
        elementBit = busy_bit;
        defaultBits = 0x1 | 0x4 | 0x4000 | read_bit;
        allowedBits = defaultBits | 0x8000;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        levels.clear();
    }

    int buildIndex() override;
    QString titleOf(int row, int language) const override;
    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    int readTable(unsigned bits) override;
    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;

    int indexOf(int number) const;
    /// The level of an element argument, or null.
    const Level* level(int element) const;
    // A positive argument is a level number; zero or a negative one names a row, so callers that
    // hold a row pass it negated. The result may be a negative code or lie past the end and has to
    // be checked before use.
    int findIndex(int element) const { return element > 0 ? indexOf(element) : qvx::dbo::row_of_negative(element); }

    std::vector<Level> levels;

  private:
    int valueOfLevel(const Level& level, int c, int words, int type, dboReadVal* out);
};

namespace {

QString creator_text(const Level& level) {
    if (level.bytes < creator.bytes) {
        return {};
    }
    switch (level.words[creator.word]) {
        case 0: return QStringLiteral("Trelkc");
        case 1: return QStringLiteral("Zudo");
        default: return {};
    }
}

QString title_text(const Level& level) {
    if (level.bytes < title_bytes) {
        return {};
    }
    QString text;
    qvx_lib_ps2qs(level.words.data() + title_word, &text, static_cast<int>(level_words - title_word));
    return text;
}

// Each further coordinate needs four more bytes: for the point at word 13, k = 2 reads word 15 and
// asks for 60 bytes. A record that ends in between answers only its first coordinates.
std::optional<float> point(const Level& level, std::size_t first, int bytes, int k) {
    if (k < 0 || k > 2) {
        return std::nullopt;
    }
    return level.real({first + static_cast<std::size_t>(k), bytes + 4 * k});
}

/// The extent from `low` to `high`; none when the record lacks either, undefined when either is undefined.
std::optional<float> span(const Level& level, Field low, Field high) {
    const auto a = level.real(low);
    const auto b = level.real(high);
    if (!a || !b) {
        return std::nullopt;
    }
    // Without this test an undefined end would pass as a number: from 2 to -99999 would give an
    // extent of -100001.
    return *a == undefined || *b == undefined ? undefined : *b - *a;
}

/// The float answer of a level value, by its code.
std::optional<float> real_value(const Level& level, int c) {
    // Codes 0 to 2 are no floats and are answered in valueOfLevel; here they give none, like every
    // code above 17.
    switch (c) {
        case 3: return level.real(z_level);
        case 4: return level.real(height);
        case 5: return span(level, x_min, x_max);
        case 6: return span(level, y_min, y_max);
        case 7: return level.real(mass);
        case 8: case 9: case 10: return point(level, com_word, com_bytes, c - 8);
        case 11: return level.real(stiffness_x);
        case 12: return level.real(stiffness_y);
        case 13: case 14: case 15: return point(level, cor_word, cor_bytes, c - 13);
        case 16: return level.real(capacity_x);
        case 17: return level.real(capacity_y);
        default: return std::nullopt;
    }
}

// `out` must have room for `words` integers, as the text is packed straight into it. An empty text
// is answered as 0 with code 256, a text with code 2.
int packed(const QString& text, int words, dboReadVal* out) {
    if (text.isEmpty()) {
        out->i = 0;
        return 256;
    }
    qvx_lib_qs2ps(text, reinterpret_cast<int*>(out), words);
    return 2;
}

// Zero counts as a value; only a negative word is answered as missing, and it is then replaced by
// 0.
int integer(Word value, dboReadVal* out) {
    if (value < 0) {
        out->i = 0;
        return 256;
    }
    out->i = value;
    return 2;
}

}  // namespace

int QVX_DBO_ElemSlvlData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & busy_bit)) {
        return 1;
    }
    int length = 0;
    const unsigned toRead = layoutColumns(bits, &length);
    if (toRead == 0) {
        return 0;
    }
    // Marks the database as busy while the records are fetched. Nothing returns between here and
    // the clearing of the bit after the loop; an early return added there would leave later reads
    // refused with 1.
    db->setInUse(db->getInUse() | static_cast<int>(busy_bit));
    // Records are fetched whole, so a call for even one new bit drops all levels and reads them
    // again.
    resetTable();
    strcDBO_Qdb_Get request;
    request.index = db->getIndex();
    request.kwh = level_key.high;
    request.kwl = level_key.low;
    Level read;
    // The first fetch asks with position 0, all later ones with 1.
    for (int position = 0;; position = 1) {
        // Every read clears the words behind a short record.
        const qdb::Fetch fetch = qdb::get(request.index, level_key, read.words, position);
        ++request.accessCount;
        request.rc = fetch.code;
        // The end of the key and a failed read both leave the loop here; the code kept in the
        // request tells them apart afterwards.
        if (!fetch.read()) {
            break;
        }
        // Keeps only positive numbers, which the element arguments rely on: zero and below mean a
        // row there.
        if (read.words[0] >= 1) {
            read.bytes = std::min(fetch.bytes(), static_cast<int>(level_words * sizeof(Word)));
            levels.push_back(read);
        }
    }
    db->setInUse(db->getInUse() & ~static_cast<int>(busy_bit));
    db->cdfree(request);
    if (qdb::read_failed(request.rc)) {
        return 3;
    }
    rowCount = static_cast<int>(levels.size());
    buildIndex();
    readBits |= toRead;
    return -rowCount;
}

// Must run after each change of the levels, since sorting moves the rows that the lookup points
// to. Returns -1 without levels, 3 when the number range is too wide for a lookup table, and 0
// otherwise.
int QVX_DBO_ElemSlvlData::buildIndex() {
    if (levels.empty()) {
        return -1;
    }
    const auto byNumber = [](const Level& a, const Level& b) { return a.words[0] < b.words[0]; };
    if (!std::is_sorted(levels.begin(), levels.end(), byNumber)) {
        std::sort(levels.begin(), levels.end(), byNumber);
    }
    minNumber = levels.front().words[0];
    maxNumber = levels.back().words[0];
    uniqueCount = 0;
    directIndex.clear();
    numberCounts.clear();
    // Two levels numbered 1 and 2000000 would need two million entries. The table then stays
    // empty, which is the sign for indexOf to search the sorted levels instead.
    if (static_cast<long long>(maxNumber) - minNumber + 1 > direct_index_limit) {
        return 3;
    }
    // Gaps hold -1: levels 3, 5 and 6 give the entries 0, -1, 1, 2.
    directIndex.assign(static_cast<std::size_t>(maxNumber - minNumber + 1), -1);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        directIndex[static_cast<std::size_t>(levels[i].words[0] - minNumber)] = static_cast<int>(i);
    }
    uniqueCount = static_cast<int>(levels.size());
    return 0;
}

// Answers -3 when there are no levels at all and -1 when the number isn't among them.
int QVX_DBO_ElemSlvlData::indexOf(int number) const {
    if (levels.empty()) {
        return -3;
    }
    // Also guards the direct index below, which covers just the range from the lowest to the
    // highest number.
    if (number < minNumber || number > maxNumber) {
        return -1;
    }
    if (!directIndex.empty()) {
        return directIndex[static_cast<std::size_t>(number - minNumber)];
    }
    const auto found = std::lower_bound(levels.begin(), levels.end(), number,
                                        [](const Level& level, int n) { return level.words[0] < n; });
    return found != levels.end() && found->words[0] == number ? static_cast<int>(found - levels.begin()) : -1;
}

const Level* QVX_DBO_ElemSlvlData::level(int element) const {
    const int index = findIndex(element);
    return index >= 0 && index < static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(index)] : nullptr;
}

QString QVX_DBO_ElemSlvlData::titleOf(int row, int) const {
    const Level* found = level(-row);
    // The row is passed on negated, so a negative row would turn into a level number; the test on
    // `row` keeps such a lookup from being answered.
    return row >= 0 && found ? title_text(*found) : QString();
}

// The length stays 0 because no words are laid out in the base table; the result is just the
// allowed bits that haven't been read yet.
unsigned QVX_DBO_ElemSlvlData::layoutColumns(unsigned bits, int* length) {
    *length = 0;
    return bits & allowedBits & ~readBits;
}

int QVX_DBO_ElemSlvlData::columnOf(unsigned bit, int k) const {
    switch (bit) {
        case 0x1:
        case 0x4000: return 0;
        case 0x4:
        case read_bit: return k;
        default: return -1;
    }
}

int QVX_DBO_ElemSlvlData::valueOf(int row, int position, int type, dboReadVal* out, int) {
    if (!out) {
        return 2;
    }
    // Checked before the negation for the same reason as in titleOf: row -5 would otherwise answer
    // for level 5.
    const Level* found = row >= 0 ? level(-row) : nullptr;
    if (!found) {
        out->i = 0;
        return 256;
    }
    // The position packs two things: the remainder by 1024 is the value code, the quotient plus
    // one the room for text in words. Position 2050 asks for code 2 with 3 words; a negative one
    // counts as 0.
    const int c = position > 0 ? position % 1024 : 0;
    const int words = std::max(position, 0) / 1024 + 1;
    return valueOfLevel(*found, c, words, type, out);
}

int QVX_DBO_ElemSlvlData::valueOfLevel(const Level& level, int c, int words, int type, dboReadVal* out) {
    switch (type) {
        case 1: return integer(level.words[0], out);
        case 999: return packed(title_text(level), words, out);
        case 1000:
            // Only words 1 and 2 can be asked for here, the same two that getNode answers. The
            // code comes from valueOf and can't be negative.
            if (c > 1) {
                out->i = 0;
                return 256;
            }
            return integer(level.words[1 + static_cast<std::size_t>(c)], out);
        case 989: break;
        default: out->i = 0; return 256;
    }
    switch (c) {
        case 0: return integer(level.words[3], out);
        case 1: return integer(level.words[4], out);
        case 2: return packed(creator_text(level), words, out);
        default: break;
    }
    if (c > 17) {
        out->i = 0;
        return 256;
    }
    const auto value = real_value(level, c);
    // A value the record is too short for and a stored -99999 are answered alike, as an undefined
    // float with code 256.
    if (!value || *value == undefined) {
        out->f = undefined;
        return 256;
    }
    out->f = *value;
    return 2;
}

QVX_DBO_ElemSlvl::QVX_DBO_ElemSlvl(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemSlvlData>(db)) {}

QVX_DBO_ElemSlvlData& QVX_DBO_ElemSlvl::levels() const {
    return *static_cast<QVX_DBO_ElemSlvlData*>(data());
}

// A level has a single row and no stations, so the count is 0 even when the level is found.
int QVX_DBO_ElemSlvl::getInr(int number, int* count) const {
    if (count) {
        *count = 0;
    }
    return levels().indexOf(number);
}

QString QVX_DBO_ElemSlvl::getTitle(int element, int) {
    const Level* found = levels().level(element);
    return found ? title_text(*found) : QString();
}

int QVX_DBO_ElemSlvl::getVal(int row, int position, int type, dboReadVal* out, int language) {
    return levels().valueOf(row, position, type, out, language);
}

// Levels have no position along them, so count and x get fixed values and the row follows from the
// element number of the request alone.
int QVX_DBO_ElemSlvl::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    count = 0;
    x = -0.0001F;
    return getInr(getErgEnr(request), nullptr);
}

// Takes only rows, as 0, -1, -2 and so on; a positive argument would be looked up as a number and
// is refused with -1.
int QVX_DBO_ElemSlvl::getNr(int row) const {
    if (row > 0) {
        return -1;
    }
    const Level* found = levels().level(row);
    return found ? found->words[0] : -1;
}

// A missing level is reported before a wrong k: -1 for an unknown number, -3 for a row out of
// range, and -2 for a k other than 0 or 1.
int QVX_DBO_ElemSlvl::getNode(int element, int k) const {
    const int index = levels().findIndex(element);
    if (element > 0 && index < 0) {
        return -1;
    }
    if (index < 0 || index >= static_cast<int>(levels().levels.size())) {
        return -3;
    }
    if (k != 0 && k != 1) {
        return -2;
    }
    return levels().levels[static_cast<std::size_t>(index)].words[1 + static_cast<std::size_t>(k)];
}

namespace {

// A stored negative word comes back unchanged here, while getVal turns it into 0 with code 256.
int word_or_none(const Level* level, std::size_t word) {
    return level ? level->words[word] : -1;
}

// The caller can't tell a missing level from a record that is too short; both give -99999.
float real_or_undefined(const Level* level, int c) {
    const auto value = level ? real_value(*level, c) : std::nullopt;
    return value ? *value : undefined;
}

}  // namespace

// Word 4 here and word 3 in the next getter are the same words that getVal answers for type 989
// with codes 1 and 0.
int QVX_DBO_ElemSlvl::getNrCom(int element) const { return word_or_none(levels().level(element), 4); }
int QVX_DBO_ElemSlvl::getNrCor(int element) const { return word_or_none(levels().level(element), 3); }
QString QVX_DBO_ElemSlvl::getCreator(int element) const {
    const Level* found = levels().level(element);
    return found ? creator_text(*found) : QString();
}
float QVX_DBO_ElemSlvl::getZlevel(int element) const { return real_or_undefined(levels().level(element), 3); }
float QVX_DBO_ElemSlvl::getHeight(int element) const { return real_or_undefined(levels().level(element), 4); }
float QVX_DBO_ElemSlvl::getDimensionX(int element) const { return real_or_undefined(levels().level(element), 5); }
float QVX_DBO_ElemSlvl::getDimensionY(int element) const { return real_or_undefined(levels().level(element), 6); }
float QVX_DBO_ElemSlvl::getMass(int element) const { return real_or_undefined(levels().level(element), 7); }
float QVX_DBO_ElemSlvl::getStiffnessX(int element) const { return real_or_undefined(levels().level(element), 11); }
float QVX_DBO_ElemSlvl::getStiffnessY(int element) const { return real_or_undefined(levels().level(element), 12); }
float QVX_DBO_ElemSlvl::getCapacityX(int element) const { return real_or_undefined(levels().level(element), 16); }
float QVX_DBO_ElemSlvl::getCapacityY(int element) const { return real_or_undefined(levels().level(element), 17); }
float QVX_DBO_ElemSlvl::getXyzCom(int element, int k) const {
    // The range check keeps k inside the point's own codes: k = 3 would give code 11, which is the
    // stiffness in x.
    return k >= 0 && k <= 2 ? real_or_undefined(levels().level(element), 8 + k) : undefined;
}
float QVX_DBO_ElemSlvl::getXyzCor(int element, int k) const {
    // Here k = -1 would give code 12, the stiffness in y, and k = 3 code 16, the capacity in x.
    return k >= 0 && k <= 2 ? real_or_undefined(levels().level(element), 13 + k) : undefined;
}

#pragma once

// The element table behind every element reader: rows of 32-bit words whose columns are laid out by
// information bits, the number index over them, and the one read skeleton that every family's read fills in.

#include "database/qdb_calls.h"

#include <qvx/dbo/elem.h>
#include <qvx/dbo/qdb.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QVX_DBO_ElemGrup;
class QVX_DBO_ElemMain;

namespace qvx::dbo {
/// The row that an element argument of 0 or below names, row -`element`; -1 for the lowest integer, which has
/// no negation and names no row.
constexpr int row_of_negative(int element) {
    return element == INT_MIN ? -1 : -element;
}
}  // namespace qvx::dbo
class QVX_DBO_ElemNode;

class QVX_DBO_ElemData {
  public:
    using Word = std::int32_t;

    QVX_DBO_ElemData(QVX_DBO_Qdb* db, int kwlId);
    virtual ~QVX_DBO_ElemData();
    QVX_DBO_ElemData(const QVX_DBO_ElemData&) = delete;
    QVX_DBO_ElemData& operator=(const QVX_DBO_ElemData&) = delete;

    /// Lives as long as the table: an iterator bound to the table keeps a weak reference to it and so knows
    /// when the table went.
    const std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);

    /// Forgets the rows, the index and what was read; the family's constants and watched keys stay.
    virtual void clearTable();
    virtual void resetTable();
    /// Asks the database for the update number of every watched key: 0, or 4 when a key cannot be asked.
    virtual int refreshWatched();
    /// Sorts the rows by number when they are not in order and builds the direct index: 0, 1 or 2 when
    /// memory ran out, 2 when there is no index to build, 3 when the numbers span more than a million or
    /// cannot be sorted.
    virtual int buildIndex();
    virtual QString titleOf(int row, int language) const;
    /// Lays out the columns of the requested bits not yet read, growing `length`; answers the bits to read.
    virtual unsigned layoutColumns(unsigned bits, int* length);
    /// The word position of `bit`'s column (k a word inside it), -1 for an unknown bit, -99999 not laid out.
    virtual int columnOf(unsigned bit, int k) const;
    /// Reads what is missing of `bits`: -(rows) once read, 0 nothing to read, above 0 a failure.
    virtual int ensureRead(unsigned bits);
    /// The family's read of `bits`; the base reads nothing.
    virtual int readTable(unsigned bits);
    /// A value of `row` at `position` (first word mod 1024, words - 1 = position / 1024) as a class, see
    /// `QVX_DBO_Elem::getVal`: types 990 to 998 the rotation entries, 999 the name, 1000 a node reference, any
    /// other the words themselves.
    virtual int valueOf(int row, int position, int type, dboReadVal* out, int language);
    virtual int nodesPerRowOf(int row) const;
    virtual int initIterator(QVX_DBO_Iter* iterator, int mode);

    /// Rebuilds the watched keys: the first `fixed` entries stay, then one entry per key low of `kwh` from
    /// `first` to `last` that holds records; then refreshes them (the result of `refreshWatched`, 4 also when
    /// the key lows cannot be listed).
    int watchKeyRange(int kwh, int first, int last, int fixed);
    /// Appends one watched entry per key low of `kwh` from `first` to `last` that holds records; false, with
    /// nothing appended, when the key lows cannot be listed.
    bool watchKeys(int kwh, int first, int last);

    // The table.
    int rowCountOf() const { return rowCount; }
    bool validRow(int row) const { return row >= 0 && row < rowCount; }
    std::span<Word> row(int index) { return {words.data() + std::size_t(index) * rowLength, std::size_t(rowLength)}; }
    std::span<const Word> row(int index) const {
        return {words.data() + std::size_t(index) * rowLength, std::size_t(rowLength)};
    }
    /// The row of an element argument (number above 0, -row else), -1 when not found.
    int rowOfElement(int element) const;
    /// The word of `row` at a column position, or none when the column is not laid out.
    std::optional<Word> wordAt(int row, int position) const;
    /// The first row carrying `number` and how many rows carry it.
    virtual int firstRowOf(int number, int* count) const;

    /// One family read: the skeleton opens the request, prepares the rows and closes everything again.
    struct Pass {
        QVX_DBO_ElemData& table;
        strcDBO_Qdb_Get& request;
        unsigned bits;   ///< the bits to read
        bool full;       ///< rows are appended (full) or looked up and widened (incremental)
        int lastCode = 0;  ///< the last core read code; above 3 fails the read
        /// A new zero row of the new length (full read).
        std::span<Word> appendRow();
        /// Makes room for `rows` rows; for a large room, at most as many as `key` holds records.
        void reserveRows(long long rows, qvx::dbo::qdb::Key key);
        /// The row of the next record of element `number` (incremental read): the rows of a number are taken
        /// in turn, in the order the records came at the full read; -1 when the number has no further row.
        int nextRowOf(int number);
        /// The update number of `key`, -99999 (undefined) where it holds no records. Where the database cannot be
        /// asked, the read fails (`lastCode`) and the number is undefined.
        int updateNumber(qvx::dbo::qdb::Key key);
        std::map<int, int> taken;  ///< rows of each number handed out so far

        /// Reads the records of `key` one after another into `buffer` (zeros behind a short record) and hands
        /// each read to `use`, until the key ends, a read fails (`lastCode` above 3) or `use` answers false.
        template <class Use>
        void eachRecord(qvx::dbo::qdb::Key key, std::span<Word> buffer, Use&& use) {
            request.kwh = key.high;
            request.kwl = key.low;
            qvx::dbo::qdb::KeyReader reader(request.index, key);
            bool more = true;
            while (more) {
                const auto fetch = reader.next(buffer);
                ++request.accessCount;
                if (!fetch) {
                    break;
                }
                more = use(*fetch);
            }
            if (reader.failed() || !qvx::dbo::qdb::read_failed(lastCode)) {
                lastCode = reader.last_code();
            }
        }

        /// Hands the key lows of `high` after `after` to `use` in ascending order, until the key high ends, `use`
        /// answers false or a read failed (`lastCode` above 3). A key step that failed is a read failure too, never
        /// the end of the key high.
        template <class Use>
        void eachKeyLow(std::int32_t high, std::int32_t after, Use&& use) {
            qvx::dbo::qdb::KeyWalk walk(request.index, high, after);
            while (const auto low = walk.next()) {
                if (!use(*low) || qvx::dbo::qdb::read_failed(lastCode)) {
                    return;
                }
            }
            if (walk.failure() != 0) {
                lastCode = walk.failure();
            }
        }
    };
    /// The tables an element family reads against.
    struct MeshTables {
        QVX_DBO_ElemMain* main = nullptr;
        QVX_DBO_ElemGrup* groups = nullptr;
        QVX_DBO_ElemNode* nodes = nullptr;
    };
    /// Makes the main data, the groups (`groupBits`) and the nodes (`nodeBits`) read. False when the family's
    /// read ends here; `answer` then receives its answer: 1 without main data, 0 without groups or nodes, the
    /// main data's failure, or what the groups or nodes answered when they have no rows or failed.
    bool readMesh(unsigned groupBits, unsigned nodeBits, MeshTables& tables, int& answer);

    /// Whether the next read of this table reads it whole: nothing or not every default bit is read yet.
    bool needsFullRead() const { return readBits == 0 || rowLength == 0 || (defaultBits & ~readBits) != 0; }
    using RecordReader = std::function<int(Pass&)>;
    /// Runs a family read of `bits`: `read` reads the records and answers 0, or 2 when memory ran out (its
    /// `lastCode` above 3 is a read failure). `forceFull` adds the family's own reasons for a full read.
    int readWith(unsigned bits, const RecordReader& read, bool forceFull = false);

    QVX_DBO_Qdb* db = nullptr;
    std::vector<strcQdbUp> watched;
    int upHeaderSeen = -99999;
    unsigned allowedBits = 0;
    unsigned readBits = 0;
    unsigned defaultBits = 0;
    int kwlId = 0;
    int kwlId2 = 0;
    int nodesPerRow = 0;
    int familyWord = 0;
    int rowCount = 0;
    int rowLength = 0;
    int minNumber = 0;
    int maxNumber = 0;
    int uniqueCount = 0;
    unsigned inUseBit = 0;
    unsigned elementBit = 0;
    unsigned commonBits = 0;
    int familyWord1 = -1;
    int familyWord2 = 0;
    int familyWord3 = -99999;
    int titleLength = 0;
    int keyWord = -99999;
    std::vector<Word> words;              ///< the rows, `rowLength` words each
    std::vector<int> directIndex;         ///< first row of each number from `minNumber`, -1 none
    std::vector<int> numberCounts;        ///< rows per number, only when numbers repeat
    std::vector<int> atElements;          ///< what the at-element columns index into
    strcReadCurVal* curValues = nullptr;
    std::map<int, int> statusScan;
    char defaultText[4] = {0, 0, 0, 0};

  protected:
    /// Positions of the base columns: bit index 0 to 16, first word.
    std::map<unsigned, int> columns;

    /// Widens every row to `length` words, the added words 0: -1 when there is nothing to widen, 0 done.
    int widenRows(int length);

  private:
    bool sortRowsByNumber();
    int classOf(std::span<const Word> values) const;
    /// An entry of row `r`'s rotation matrix (types 990 to 998) as a float into `out`: 2, or 160 without one.
    int rotationEntry(int r, int type, dboReadVal* out) const;
    /// The answer for a value outside the row: 256, the first output word 0.
    static int outsideRow(dboReadVal* out);
    void endRequest(strcDBO_Qdb_Get& request);
};

namespace qvx::dbo {

/// Whether a word holds the undefined value as an int or as a float.
bool is_undefined(std::int32_t word);

/// The first row whose key word holds `key` in a table sorted by it, and (when `count` is given) how many
/// rows carry it: -1 none, -2 no key word, -3 an empty table.
int find_record_by_key(const QVX_DBO_ElemData& table, int key, int* count);

}  // namespace qvx::dbo

// The section layout along beams: one pass over 140/0 fills the beams and their section positions.

#include <qvx/dbo/elem_bsct.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <bit>

#include "elements/elem_data.h"
#include "elements/station_data.h"
#include "elements/transformations.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;
using Bsct = QVX_DBO_ElemBsct;

// Marks a column that has no place in the row yet. Being negative, it must be ruled out before a
// column number serves as an index.
constexpr int not_laid_out = -99999;
constexpr int beam_family = -10000022;
constexpr int position_family = -10000042;
constexpr qdb::Key layout_key{records::key_high::beam_sections, 0};
constexpr std::size_t record_words = sizeof(records::BeamSectionPositionRecord) / sizeof(Word);
constexpr unsigned busy_bit = 1024;
constexpr int beam_counter = 0;
constexpr int largest_group = 999;
constexpr int default_divisor = 1000;

/// The position table's own columns: its bit, width, and the record words it takes from.
struct PositionColumn {
    unsigned bit;
    int width;
    std::size_t first_word;
};
// Each entry copies `width` record words from `first_word` on, so 0x1000000 takes words 17 to 22.
// An entry must end within BeamSectionPositionRecord, because takePosition reads its words
// straight from a buffer of that size.
constexpr std::array<PositionColumn, 7> position_columns{{{0x100000, 1, 4},
                                                          {0x200000, 1, 2},
                                                          {0x400000, 1, 3},
                                                          {0x800000, 3, 14},
                                                          {0x1000000, 6, 17},
                                                          {0x2000000, 4, 23},
                                                          {0x4000000, 2, 27}}};

std::unique_ptr<QVX_DBO_ElemData> make_position_data(QVX_DBO_Qdb* db) {
    std::vector<QVX_DBO_ElemStationData::Column> own;
    for (const PositionColumn& c : position_columns) {
        own.push_back({c.bit, c.width, c.bit == 0x4000000});
    }
    auto data = std::make_unique<QVX_DBO_ElemStationData>(db, position_family, beam_family, Bsct::positions_bit, own);
    data->inUseBit = busy_bit;
    data->elementBit = busy_bit;
    data->defaultBits = 0x100043;
    // 0x7F00000 is the sum of the seven bits in position_columns, so a further column there needs
    // its bit here as well.
    data->allowedBits = 0x1 | 0x2 | 0x40 | 0x80 | 0x8000 | 0x7F00000;
    data->wanted = data->defaultBits;
    data->resetTable();
    return data;
}

}  // namespace

class QVX_DBO_ElemBsctData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemBsctData(QVX_DBO_Qdb* database) : QVX_DBO_ElemData(database, beam_family) {
        watched = {{10, 0, -100000}, {layout_key.high, layout_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = busy_bit;
        elementBit = busy_bit;
        defaultBits = 0x200001;
        allowedBits = 0x1 | 0x8 | 0x10 | 0x80 | 0x8000 | 0x200000;
        resetTable();
    }

    // The column has to be forgotten together with the base columns. Otherwise the next
    // layoutColumns would take it as placed, reserve no words for it and leave columnOf pointing
    // into the old layout.
    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        positionsColumn = not_laid_out;
    }

    // Puts the two position words behind whatever the base class has laid out: with a base length
    // of 5 they become columns 5 and 6 and the row grows to 7. A repeated call adds nothing,
    // because the column is then already set.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        if ((result & Bsct::positions_bit) && positionsColumn == not_laid_out) {
            positionsColumn = *length;
            *length += 2;
        }
        return result;
    }

    // For the positions bit, k = 0 is the number of positions of the beam and any other k the row
    // of its first position.
    int columnOf(unsigned bit, int k) const override {
        if (bit == Bsct::positions_bit) {
            return positionsColumn == not_laid_out ? not_laid_out : positionsColumn + (k != 0 ? 1 : 0);
        }
        return QVX_DBO_ElemData::columnOf(bit, k);
    }

    int readTable(unsigned bits) override;

  private:
    // State carried from one record to the next. A head record sets the beam, and the position
    // records behind it belong to that beam until the next head arrives.
    struct Reading {
        QVX_DBO_ElemStationData& positions;
        QVX_DBO_ElemGrup* groups = nullptr;  ///< null when the group table cannot be read
        int divisor = default_divisor;
        unsigned positionBits = 0;
        // True when the pass rebuilds the position rows, false when it only looks up existing ones
        // by beam and x.
        bool positionsFull = false;
        // Negative while no wanted beam is open; position records are then skipped.
        int beamRow = -1;
        int beam = 0;
        int counter = 0;
    };
    int readLayout(Pass& pass, Reading& reading);
    void startBeam(Pass& pass, Reading& reading, int r, const records::BeamSectionHeadRecord& head);
    /// Takes the position record held in `words`.
    void takePosition(Pass& pass, Reading& reading, std::span<const Word> words);
    // The column must be laid out, since the sentinel would turn into a huge index. Callers
    // therefore test the bit in pass.bits first.
    Word& at(int r, unsigned bit, int k = 0) { return row(r)[static_cast<std::size_t>(columnOf(bit, k))]; }

    int positionsColumn = not_laid_out;
};

// Fills the beam table and the position table in one go. The main and section tables have to
// validate first and their failure codes are passed on, while a group table that fails is simply
// not used.
int QVX_DBO_ElemBsctData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_Elem* positionTable = db->getElem(position_family);
    if (!positionTable) {
        return 0;
    }
    auto& positions = static_cast<QVX_DBO_ElemStationData&>(*positionTable->data());
    // The position rows come from the same records, so they must go stale on the same keys as the
    // beams.
    positions.watched = watched;
    QVX_DBO_ElemMain* main = db->getElemMain();
    if (!main) {
        return 1;
    }
    if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        return failed;
    }
    Reading reading{positions};
    // Without a group table the group comes from the number itself.
    QVX_DBO_ElemGrup* groups = db->getElemGrup();
    const unsigned groupBits = 0x900001u | (needsFullRead() ? 0x600000u : 0u);
    if (groups && groups->isValid(static_cast<int>(groupBits)) < 0) {
        reading.groups = groups;
    }
    reading.divisor = main->groupDivisor() > 0 ? main->groupDivisor() : default_divisor;
    QVX_DBO_ElemCros* sections = db->getElemCros();
    if (!sections) {
        return 0;
    }
    if (const int failed = sections->isValid(0x1); failed > 0) {
        return failed;
    }
    // `reading` lives outside the pass because the code below still needs to know whether the
    // position rows were rebuilt.
    const int result = readWith(bits, [&](Pass& pass) { return readLayout(pass, reading); });
    if (result == 2) {
        positions.resetTable();
    }
    if (result < 0 && reading.positionsFull) {
        positions.linkFirstRows(*this, Bsct::positions_bit);
    }
    return result;
}

// A first word above zero is a head record and zero is a position record; negative ones are passed
// over. Read failures are reported through pass.lastCode, not through the return value, which is 0
// in each case.
int QVX_DBO_ElemBsctData::readLayout(Pass& pass, Reading& reading) {
    QVX_DBO_ElemStationData& st = reading.positions;
    // A full pass rebuilds the rows, but keeps the columns asked for before.
    const unsigned readBefore = st.readBits;
    if (pass.full) {
        st.readBits = 0;
        if (reading.groups) {
            pass.reserveRows(reading.groups->numberOfElements(beam_counter), layout_key);
        }
    }
    const unsigned asked =
        static_cast<unsigned>(db->getElemShouldBit(position_family)) | st.wanted | readBefore | st.defaultBits;
    int length = st.rowLength;
    // This first call only finds out whether a column is missing. If one is, the table is emptied
    // and all asked columns are laid out again from 0, so that old and new ones share one row
    // length.
    unsigned granted = st.layoutColumns(asked, &length);
    // Every position bit but the number lays the position rows out afresh.
    if (granted != 0) {
        st.resetTable();
        length = 0;
        granted = st.layoutColumns(asked, &length);
        st.rowLength = length;
    }
    reading.positionBits = granted;
    reading.positionsFull = granted != 0;
    std::array<Word, record_words> buffer{};
    pass.eachRecord(layout_key, buffer, [&](const qdb::Fetch&) {
        if (buffer[0] > 0) {
            const auto head = records::from_bytes<records::BeamSectionHeadRecord>(buffer.data(), sizeof buffer);
            // In a full pass rowCount is the index of the row appended just below. In a partial
            // pass a beam without a row gives a negative index, which also makes its position
            // records be skipped.
            reading.beamRow = pass.full ? rowCount : pass.nextRowOf(head.beam);
            if (reading.beamRow < 0) {
                return true;
            }
            if (pass.full) {
                pass.appendRow();
            }
            startBeam(pass, reading, reading.beamRow, head);
        } else if (buffer[0] == 0 && reading.beamRow >= 0) {
            takePosition(pass, reading, buffer);
        }
        return true;
    });
    // Only a complete read marks the granted bits as read. The row count follows from the words:
    // 40 words at a row length of 5 are 8 rows.
    if (!qdb::read_failed(pass.lastCode) && reading.positionsFull) {
        st.rowCount = st.rowLength > 0 ? static_cast<int>(st.words.size() / static_cast<std::size_t>(st.rowLength)) : 0;
        st.buildIndex();
        st.readBits |= granted;
    }
    return 0;
}

void QVX_DBO_ElemBsctData::startBeam(Pass& pass, Reading& reading, int r, const records::BeamSectionHeadRecord& head) {
    const unsigned b = pass.bits;
    reading.beam = head.beam;
    reading.counter = 0;
    if (b & 0x1)
        at(r, 0x1) = head.beam;
    if (b & 0x8) {
        // Without a group table, beam 12034 with divisor 1000 falls into group 12, and 1500000
        // would give 1500 and is capped at 999.
        at(r, 0x8) =
            reading.groups ? reading.groups->getGrup(head.beam) : std::min(head.beam / reading.divisor, largest_group);
    }
    if (b & 0x10)
        at(r, 0x10) = std::bit_cast<Word>(head.value);
    if (b & 0x80)
        at(r, 0x80) = 0;
    if (b & 0x8000)
        at(r, 0x8000) = 0;
    // While positions are rebuilt, rowCount is the row the next position will get, hence the first
    // row of this beam. A beam without position records keeps the count 0.
    if (b & Bsct::positions_bit) {
        at(r, Bsct::positions_bit, 0) = 0;
        at(r, Bsct::positions_bit, 1) = reading.positions.rowCount;
    }
}

void QVX_DBO_ElemBsctData::takePosition(Pass& pass, Reading& reading, std::span<const Word> words) {
    const auto p = records::from_bytes<records::BeamSectionPositionRecord>(words.data(), words.size_bytes());
    QVX_DBO_ElemStationData& st = reading.positions;
    int pr = -1;
    if (reading.positionsFull) {
        // Appends one zeroed row, so columns that are not written below read as 0. Growing may
        // move the words, which is why `put` asks for the row each time.
        st.words.resize(st.words.size() + static_cast<std::size_t>(st.rowLength), 0);
        pr = st.rowCount++;
    } else {
        // A position with no existing row leaves before the counter moves, so it takes no index.
        pr = st.stationAt(reading.beam, p.x, nullptr);
        if (pr < 0) {
            return;
        }
    }
    const int index = reading.counter++;
    QVX_Trans frame;
    std::copy_n(p.local, 9, frame.m);
    // The record supplies only the first nine values; the other three must be set, as the whole
    // frame is handed on.
    frame.m[9] = frame.m[10] = frame.m[11] = 0;
    // Worked out only if one of the two tables wants it. The -1 is not stored, because both places
    // that write it test the same bits.
    const int frameIndex =
        (reading.positionBits & 0x80) || (pass.bits & 0x80) ? qvx::dbo::transformation_index(frame) : -1;
    if (reading.positionsFull) {
        const auto put = [&](unsigned bit, int k, Word value) {
            if (reading.positionBits & bit) {
                st.row(pr)[static_cast<std::size_t>(st.columnOf(bit, k))] = value;
            }
        };
        put(0x1, 0, reading.beam);
        put(0x2, 0, index);
        put(0x40, 0, p.section);
        put(0x80, 0, frameIndex);
        put(0x8000, 0, 0);
        for (const PositionColumn& c : position_columns) {
            for (int k = 0; k < c.width; ++k) {
                put(c.bit, k, words[c.first_word + static_cast<std::size_t>(k)]);
            }
        }
    }
    // Rewritten after each position, so three positions leave 1, 2 and finally 3.
    if (pass.full && (pass.bits & Bsct::positions_bit)) {
        at(reading.beamRow, Bsct::positions_bit, 0) = reading.counter;
    }
    // The beam row shows the frame of its first position only.
    if ((pass.bits & 0x80) && index < 1) {
        at(reading.beamRow, 0x80) = frameIndex;
    }
}

// The faces.

QVX_DBO_ElemBsct::QVX_DBO_ElemBsct(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBsctData>(db)) {}

namespace {

// The cast holds because QVX_DBO_ElemBsctX is built from make_position_data, which creates exactly
// this type.
const QVX_DBO_ElemStationData& positions_of(const QVX_DBO_Elem& elem) {
    return static_cast<const QVX_DBO_ElemStationData&>(*elem.data());
}

}  // namespace

QVX_DBO_ElemBsctX::QVX_DBO_ElemBsctX(QVX_DBO_Qdb* db) : QVX_DBO_Elem(make_position_data(db)) {}

int QVX_DBO_ElemBsctX::getInr(int number, float x, int* count) const {
    return positions_of(*this).stationAt(number, x, count);
}

// The argument type picks the overload: 2 asks for the position with index 2, 2.0F for the one at
// x = 2. A double is ambiguous and does not compile.
int QVX_DBO_ElemBsctX::getInr(int number, int index, int* count) const {
    return positions_of(*this).stationByIndex(number, index, count);
}

float QVX_DBO_ElemBsctX::getX(int row) const {
    return positions_of(*this).positionOf(row);
}

int QVX_DBO_ElemBsctX::getSectionNo(int number, float x) const {
    return positions_of(*this).sectionAt(number, x);
}

QVX_Trans QVX_DBO_ElemBsctX::getTran(int number, float x) {
    return positions_of(*this).transformationAt(number, x);
}

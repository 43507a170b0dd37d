// The beam stations laid out along the reference lines: built from the structural lines and the beams'
// station table, never read from the database itself.

#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/qdb.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <list>
#include <new>

#include "elements/elem_data.h"
#include "elements/station_data.h"

namespace {

using Word = qvx::dbo::qdb::Word;

// Both bits are tested together, so a read is refused as soon as either of them is set in the
// database's in-use mask.
constexpr unsigned busy_bits = 0x2001;
/// The relative step that puts a beam's first station just beyond the last station of the beam before it.
constexpr float joint_step = 0.0000001F;

}  // namespace

// Derives its rows from two other readers. readTable first brings both of them up to date, build
// walks from reference line to structural lines to beams, layOutBeam turns each beam into running
// stations, and append stores one row per station. The reader's getters at the end of the file
// then look up these rows.
class QVX_DBO_ElemSlnBeamXData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemSlnBeamXData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000026) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {100, 0, -100000}};
        inUseBit = busy_bits;
        elementBit = busy_bits;
        defaultBits = 0x700001;
        allowedBits = 0x708001;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        own_.clear();
    }

    // The base columns come first and each own column is then placed at the current end of the
    // row. A column that already has a place keeps it, so a repeated call doesn't lengthen the row
    // for it.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        for (const auto& [bit, width] : widths) {
            if ((result & bit) && !own_.contains(bit)) {
                own_[bit] = *length;
                *length += width;
            }
        }
        return result;
    }

    int columnOf(unsigned bit, int k) const override {
        if (bit < QVX_DBO_ElemSlnBeamX::station_bit) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        const auto found = own_.find(bit);
        if (found == own_.end()) {
            // A known bit whose column isn't laid out is told apart from a value that is no single
            // column bit, which gives -1.
            return bit <= QVX_DBO_ElemSlnBeamX::beam_bit && std::has_single_bit(bit) ? qvx_dbo_undefined : -1;
        }
        // With the line column at offset 5, k = 1 gives 6 and any other k gives 5. The station
        // column is one word wide and ignores k.
        return found->second + (bit != QVX_DBO_ElemSlnBeamX::station_bit && k == 1 ? 1 : 0);
    }

    int readTable(unsigned bits) override;

    /// A float of an own column; -99999 when the row or the column is missing.
    float realAt(int r, unsigned bit, int k) const {
        // Floats are kept as bit patterns in integer words, so they must be cast back bit by bit
        // and not converted.
        const auto word = wordAt(r, columnOf(bit, k));
        return word ? std::bit_cast<float>(*word) : -99999.0F;
    }

  private:
    // The order here is the order of the own columns in a row. The two-word columns hold a number
    // followed by a float position.
    static constexpr std::array<std::pair<unsigned, int>, 3> widths = {{{QVX_DBO_ElemSlnBeamX::station_bit, 1},
                                                                        {QVX_DBO_ElemSlnBeamX::line_bit, 2},
                                                                        {QVX_DBO_ElemSlnBeamX::beam_bit, 2}}};

    // The running state of the walk as well as the content of the next row: s goes on along the
    // whole reference line, lineStation along one structural line.
    struct Station {
        int reference;
        float s;
        int line;
        float lineStation;
        int beam;
        float x;
    };
    void build(const QVX_DBO_ElemSln& lines, const QVX_DBO_ElemBeamX& stations);
    void layOutBeam(const QVX_DBO_ElemBeamX& stations, int beam, Station& at);
    void append(const Station& station);
    std::map<unsigned, int> own_;
};

int QVX_DBO_ElemSlnBeamXData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & busy_bits)) {
        return 1;
    }
    // A trial layout on a copy of the row length, which finds out whether anything is left to read
    // before the table is thrown away.
    int length = rowLength;
    if (layoutColumns(bits, &length) == 0) {
        return 0;
    }
    QVX_DBO_ElemBeamX* stations = db->getElemBeamX();
    QVX_DBO_ElemSln* lines = db->getElemSln();
    if (!stations || !lines) {
        return 0;
    }
    // A result of 0 or more from a source ends the read and is handed on as it is; only a negative
    // one lets the build go on. The bits a source already holds are part of the request.
    if (const int read = stations->isValid(stations->getIsRead() | 0x100001); read >= 0) {
        return read;
    }
    if (const int read = lines->isValid(lines->getIsRead() | 0x200001); read >= 0) {
        return read;
    }
    resetTable();
    length = 0;
    const unsigned toRead = layoutColumns(bits, &length);
    rowLength = length;
    try {
        // Only an estimate of the size: a beam listed under several lines adds its stations once
        // for each, and the words then grow in append.
        words.reserve(static_cast<std::size_t>(stations->getAnz()) * static_cast<std::size_t>(rowLength));
        build(*lines, *stations);
    } catch (const std::bad_alloc&) {
        // Drops the rows built so far, so that no half-filled table stays behind.
        resetTable();
        return 2;
    }
    buildIndex();
    refreshWatched();
    readBits |= toRead;
    return -rowCount;
}

void QVX_DBO_ElemSlnBeamXData::build(const QVX_DBO_ElemSln& lines, const QVX_DBO_ElemBeamX& stations) {
    std::list<int> members;
    std::list<int> beams;
    // Reference lines are asked for by position, as 0, -1, -2 and so on, and the first number that
    // isn't positive ends the walk. The fresh station in each pass starts s at 0 again.
    for (int k = 0;; ++k) {
        Station at{};
        at.reference = lines.getRefSln(-k, members);
        if (at.reference <= 0) {
            return;
        }
        for (const int line : members) {
            at.line = line;
            // Only the station within the line restarts here; s carries on from the line before. A
            // line without beams is skipped and doesn't move s.
            at.lineStation = 0;
            if (lines.getRefElem(line, 100, beams) <= 0) {
                continue;
            }
            for (const int beam : beams) {
                layOutBeam(stations, beam, at);
            }
        }
    }
}

// The sign of the beam number gives its direction along the line. A beam with x at 0, 2 and 5 that
// starts at s = 10 gets about 10.000001, 12 and 15; as a negative number it is walked from x = 5
// back to 0 and gets about 10.000001, 13 and 15.
void QVX_DBO_ElemSlnBeamXData::layOutBeam(const QVX_DBO_ElemBeamX& stations, int beam, Station& at) {
    // A damaged list can name 2^31, which comes as the lowest integer: it has no magnitude and is no beam.
    if (beam == INT_MIN) {
        return;
    }
    int count = 0;
    const int first = stations.getInr(std::abs(beam), &count);
    if (first < 0) {
        return;
    }
    // The step is relative so that it still changes a float at large stations. At s = 0 it is
    // zero, and the first beam starts exactly at 0.
    const float stepS = std::abs(at.s) * joint_step;
    const float stepLine = std::abs(at.lineStation) * joint_step;
    at.s += stepS;
    at.lineStation += stepLine;
    at.beam = std::abs(beam);
    float before = 0;
    for (int i = 0; i < count; ++i) {
        // Only the first station carries the joint step; it comes off again before the second, so
        // that the beam's length is added to the true start.
        if (i == 1) {
            at.s -= stepS;
            at.lineStation -= stepLine;
        }
        // Walking backwards with first = 20 and count = 3 takes the rows 22, 21 and 20.
        at.x = stations.getX(beam > 0 ? first + i : first + count - 1 - i);
        if (i > 0) {
            // Backwards x falls from row to row, so the difference is turned round to let the
            // stations still grow.
            const float step = beam > 0 ? at.x - before : before - at.x;
            at.s += step;
            at.lineStation += step;
        }
        before = at.x;
        append(at);
    }
}

void QVX_DBO_ElemSlnBeamXData::append(const Station& station) {
    words.resize(words.size() + static_cast<std::size_t>(rowLength), 0);
    ++rowCount;
    // Taken after the resize, which may move the words and would leave an earlier span dangling.
    const std::span<Word> target = row(rowCount - 1);
    const auto put = [&](unsigned bit, int k, Word value) {
        if (const int column = columnOf(bit, k); column > 0) {
            target[static_cast<std::size_t>(column)] = value;
        }
    };
    // The reference line number serves as the element number of the row, so all stations of one
    // reference line share it.
    target[static_cast<std::size_t>(QVX_DBO_ElemData::columnOf(0x1, 0))] = station.reference;
    put(QVX_DBO_ElemSlnBeamX::station_bit, 0, std::bit_cast<Word>(station.s));
    put(QVX_DBO_ElemSlnBeamX::line_bit, 0, station.line);
    put(QVX_DBO_ElemSlnBeamX::line_bit, 1, std::bit_cast<Word>(station.lineStation));
    put(QVX_DBO_ElemSlnBeamX::beam_bit, 0, station.beam);
    put(QVX_DBO_ElemSlnBeamX::beam_bit, 1, std::bit_cast<Word>(station.x));
}

// The reader.

namespace {

const QVX_DBO_ElemSlnBeamXData& stations_of(QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemSlnBeamXData*>(data);
}

}  // namespace

QVX_DBO_ElemSlnBeamX::QVX_DBO_ElemSlnBeamX(QVX_DBO_Qdb* db)
    : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemSlnBeamXData>(db)) {}

float QVX_DBO_ElemSlnBeamX::getS(int element) const {
    const auto& table = stations_of(data());
    return table.realAt(table.rowOfElement(element), station_bit, 0);
}

float QVX_DBO_ElemSlnBeamX::getSubS(int element) const {
    const auto& table = stations_of(data());
    return table.realAt(table.rowOfElement(element), line_bit, 1);
}

// A positive element is a reference line searched at x; zero or a negative one names a row
// directly, and x is then ignored. The beam comes back without its direction sign, and 0 means
// none was found.
int QVX_DBO_ElemSlnBeamX::getBeam(int element, float x, float* xInBeam) const {
    if (xInBeam) {
        *xInBeam = -99999.0F;
    }
    const auto& table = stations_of(data());
    const int r = element > 0 ? getInr(element, x, nullptr) : qvx::dbo::row_of_negative(element);
    const auto beam = table.wordAt(r, table.columnOf(beam_bit, 0));
    if (!beam) {
        return 0;
    }
    if (xInBeam) {
        *xInBeam = table.realAt(r, beam_bit, 1);
    }
    return *beam;
}

int QVX_DBO_ElemSlnBeamX::getInrOfSubSln(int line, int* count) const {
    if (count) {
        *count = 0;
    }
    const auto& table = stations_of(data());
    const int column = table.columnOf(line_bit, 0);
    if (line < 0 || column < 0 || table.rowCount == 0) {
        return -1;
    }
    for (int r = 0; r < table.rowCount; ++r) {
        if (table.wordAt(r, column) != line) {
            continue;
        }
        if (count) {
            int same = 1;
            while (r + same < table.rowCount && table.wordAt(r + same, column) == line) {
                ++same;
            }
            *count = same;
        }
        return r;
    }
    return -2;
}

// Narrows the table to the rows of one reference line and searches these by s. Where two beams
// meet away from s = 0, the joint step gives their rows different stations, so the search can tell
// them apart.
int QVX_DBO_ElemSlnBeamX::getInr(int number, float x, int* count) const {
    if (count) {
        *count = 0;
    }
    const auto& table = stations_of(data());
    int rows = 0;
    const int first = table.firstRowOf(number, &rows);
    if (first < 0) {
        return -2;
    }
    return qvx::dbo::station_search(
        first, rows, [&](int r) { return table.realAt(r, station_bit, 0); }, x, count);
}

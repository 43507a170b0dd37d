// The tables built on the axes: the structural lines on each axis, the beam stations along an axis and
// the placements of an axis.

#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/record_functions.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "database/qdb_calls.h"
#include "elements/axis_data.h"

namespace {

using Word = qvx::dbo::qdb::Word;

// Builds three tables from data that other readers hold: lines grouped by axis from the references
// of the structural lines, beam stations from those grouped lines and the beams along each line,
// and placements from the axis rows plus a database call. Each readTable first makes its sources
// valid and then has rebuild lay out, fill and index the rows. The order in which rows are
// appended matters, since the lookups scan the run of one number and rely on how secondary numbers
// or stations follow each other. In the first two tables a result of -(10 + row) names the nearest
// row before the one asked for.
constexpr std::int32_t axis_high = 3;
constexpr std::int32_t line_high = 31;
// An absolute difference, used for both beam stations and placements, and still a match when
// exactly equal to it.
constexpr float tolerance = 0.0001F;
// Compared with == as a marker, so stations from the source tables must carry exactly this value
// when they are missing.
constexpr float undefined_real = -99999.0F;
constexpr int axis_kwl = -10000007;
constexpr int axis_lines_kwl = -10000027;
/// The relative step that separates an axis station from the same station of the line before.
constexpr float line_step = 1e-7F;
constexpr int placement_record_bytes = 188;

Word bits_of(float value) {
    // Keeps the bit pattern instead of converting the value, so ownReal gets the same float back.
    return std::bit_cast<Word>(value);
}

/// The row an element argument stands for: a positive number through `lookup`, else the row -element.
template <class Lookup>
int row_of(int element, Lookup&& lookup) {
    // The lookup runs only for a positive element. Its negative codes, including -(10 + row), pass
    // through as rows that do not exist, so callers end up with their value for a missing row.
    return element > 0 ? lookup() : qvx::dbo::row_of_negative(element);
}

}  // namespace

// Lines on axes.

class QVX_DBO_ElemAxisSlnData : public QVX_DBO_ElemAxisTableData {
  public:
    using Self = QVX_DBO_ElemAxisSln;
    // The line column is three words wide: the line number, then the stations of its start and end
    // on the axis.
    explicit QVX_DBO_ElemAxisSlnData(QVX_DBO_Qdb* db)
        : QVX_DBO_ElemAxisTableData(db, axis_lines_kwl, Self::secondary_bit,
                                    {{Self::secondary_bit, 1}, {Self::line_bit, 3}}) {
        allowedBits = 0x308001;
        defaultBits = 0x300001;
        inUseBit = elementBit = 0x402000;
        familyWord = 1;
        resetTable();
    }

    /// The axes and the lines, which the table is made of.
    int refreshWatched() override {
        // The list is emptied first, or each refresh would add the same key ranges again. A range
        // that cannot be watched ends with code 4.
        watched.clear();
        if (!watchKeys(axis_high, 0, INT_MAX) || !watchKeys(line_high, 0, INT_MAX)) {
            return 4;
        }
        return QVX_DBO_ElemData::refreshWatched();
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        // The secondary number is laid out and reported as read even when not asked for, because
        // lookup compares it in every row it visits.
        unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length) | Self::secondary_bit;
        layOut(Self::secondary_bit, length);
        if (result & Self::line_bit) {
            result |= Self::secondary_bit | Self::line_bit;
            layOut(Self::line_bit, length);
        }
        return result;
    }

    int readTable(unsigned bits) override {
        if (!db) {
            return 1;
        }
        QVX_DBO_ElemSln* lines = db->getElemSln();
        if (!lines) {
            return 0;
        }
        // The bits already read are asked for again so that the source table keeps its columns. An
        // answer of 0 or more is returned as it is, before rebuild has reset this table.
        if (const int read = lines->isValid(lines->getIsRead() | 0x200001); read >= 0) {
            return read;
        }
        return rebuild(bits, [&] {
            build(*lines);
            return 0;
        });
    }

    int lookup(int number, int secondary, int* count) const;

  private:
    void build(const QVX_DBO_ElemSln& lines) {
        // Each line gives at most one row, so this reserve covers the whole table.
        words.reserve(static_cast<std::size_t>(lines.getAnz()) * static_cast<std::size_t>(rowLength));
        // The nested maps sort by axis number, then secondary number, then line number. This keeps
        // the rows of one axis together and its secondary numbers ascending, which lookup needs.
        std::map<std::pair<int, int>, std::map<int, std::pair<float, float>>> onAxes;
        for (int i = 0; i < lines.getAnz(); ++i) {
            int axis = 0;
            int secondary = 0;
            float station1 = 0;
            float station2 = 0;
            lines.getReferences(-i, &axis, &secondary, &station1, &station2);
            // A line that refers to no axis gets no row.
            if (axis > 0) {
                // If a line number occurs twice on the same axis, the later stations replace the
                // earlier ones.
                onAxes[{axis, secondary}][lines.getNr(-i)] = {station1, station2};
            }
        }
        for (const auto& [axis, onAxis] : onAxes) {
            for (const auto& [line, stations] : onAxis) {
                appendRow(axis.first, {{Self::secondary_bit, 0, axis.second},
                                       {Self::line_bit, 0, line},
                                       {Self::line_bit, 1, bits_of(stations.first)},
                                       {Self::line_bit, 2, bits_of(stations.second)}});
            }
        }
    }
};

// Finds the first row of an axis and how many rows share it. With rows 4 and 5 on secondary 0 and
// row 6 on secondary 2, asking for 0 gives 4 with a count of 2. Asking for 1 gives -15, that is
// -(10 + 5), the last row with a smaller secondary number. An unknown number gives -2, and -1
// means that no row has a smaller or equal secondary number.
int QVX_DBO_ElemAxisSlnData::lookup(int number, int secondary, int* count) const {
    if (count) {
        *count = 0;
    }
    int run = 0;
    const int first = firstRowOf(number, &run);
    if (first < 0) {
        return -2;
    }
    if (run == 0) {
        return -1;
    }
    int provisional = -1;
    for (int r = first; r < first + run; ++r) {
        const int at = secondaryOf(r);
        if (at == secondary) {
            if (count) {
                int same = 1;
                // The bound is tested before the row is read, so the count cannot run into the
                // next axis.
                while (r + same < first + run && secondaryOf(r + same) == secondary) {
                    ++same;
                }
                *count = same;
            }
            return r;
        }
        if (at < secondary) {
            // Starting at 10 keeps these results apart from the codes -1 and -2: row 0 becomes
            // -10. Later rows overwrite earlier ones, so the last smaller one remains.
            provisional = -(10 + r);
        }
    }
    if (provisional <= -10 && count) {
        *count = 1;
    }
    return provisional;
}

namespace {

const QVX_DBO_ElemAxisSlnData& lines_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemAxisSlnData*>(data);
}

}  // namespace

QVX_DBO_ElemAxisSln::QVX_DBO_ElemAxisSln(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemAxisTable(std::make_unique<QVX_DBO_ElemAxisSlnData>(db)) {}

int QVX_DBO_ElemAxisSln::getInr(int number, int secondary, int* count) const {
    return lines_of(data()).lookup(number, secondary, count);
}

int QVX_DBO_ElemAxisSln::getInr(const QString& identifier) const {
    return byIdentifier(identifier, [this](int number, int secondary) { return getInr(number, secondary, nullptr); });
}

QString QVX_DBO_ElemAxisSln::getAxisId(int element, int secondary) const {
    return identifierOf(row_of(element, [&] { return getInr(element, secondary, nullptr); }));
}

int QVX_DBO_ElemAxisSln::getSln(int element, int secondary) const {
    // For a row the secondary argument is ignored. For a number the answer is the first line of
    // that axis, which is the one with the smallest line number.
    const int r = row_of(element, [&] { return getInr(element, secondary, nullptr); });
    return lines_of(data()).ownWord(r, line_bit, 0).value_or(qvx_dbo_undefined);
}

float QVX_DBO_ElemAxisSln::getS(int element, int secondary, float* station2) const {
    const auto& table = lines_of(data());
    // Only an exact axis gives stations; otherwise both the result and station2 are -99999.
    const int r = row_of(element, [&] { return getInr(element, secondary, nullptr); });
    if (station2) {
        *station2 = table.ownReal(r, line_bit, 2).value_or(undefined_real);
    }
    return table.ownReal(r, line_bit, 1).value_or(undefined_real);
}

// Beam stations along axes.

class QVX_DBO_ElemAxisBeamXData : public QVX_DBO_ElemAxisTableData {
  public:
    using Self = QVX_DBO_ElemAxisBeamX;
    // The beam column holds two words, the beam number and the place within that beam; the station
    // along the axis has a column of its own.
    explicit QVX_DBO_ElemAxisBeamXData(QVX_DBO_Qdb* db)
        : QVX_DBO_ElemAxisTableData(db, -10000028, Self::secondary_bit,
                                    {{Self::secondary_bit, 1}, {Self::station_bit, 1}, {Self::beam_bit, 2}}) {
        // These three entries must stay at the front, because refreshWatched cuts the list back to
        // them by count.
        watched = {{10, 0, -100000}, {20, 0, -100000}, {100, 0, -100000}};
        allowedBits = 0x708001;
        defaultBits = 0x700001;
        inUseBit = elementBit = 0x400001;
        familyWord = 1;
        resetTable();
    }

    /// The system, nodes and beams it starts from, then the axes and the lines the stations lie on.
    int refreshWatched() override {
        // Drops the axis and line ranges of the last refresh but keeps the fixed entries. Taking
        // the smaller size means that a shorter list is not padded with blank entries.
        watched.resize(std::min(watched.size(), fixed_keys));
        if (!watchKeys(axis_high, 0, INT_MAX) || !watchKeys(line_high, 0, INT_MAX)) {
            return 4;
        }
        return QVX_DBO_ElemData::refreshWatched();
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        layOut(Self::secondary_bit, length);
        if (result & Self::station_bit) {
            result |= Self::secondary_bit | Self::station_bit;
            layOut(Self::station_bit, length);
        } else {
            // Either way the secondary number counts as read, since it was laid out above without
            // being asked for.
            result |= Self::secondary_bit;
        }
        // Without this column a row keeps its station, and appendRow drops the two beam cells.
        if (result & Self::beam_bit) {
            layOut(Self::beam_bit, length);
        }
        return result;
    }

    int readTable(unsigned bits) override {
        if (!db) {
            return 1;
        }
        QVX_DBO_ElemSlnBeamX* stations = db->getElemSlnBeamX();
        auto* onAxes = static_cast<QVX_DBO_ElemAxisSln*>(db->getElem(axis_lines_kwl));
        if (!stations || !onAxes) {
            return 0;
        }
        // Both sources have to be read before build runs, as it joins them by line number. The
        // first one that does not answer with a negative value ends the read with its answer.
        if (const int read = stations->isValid(stations->getIsRead() | 0x700001); read >= 0) {
            return read;
        }
        if (const int read = onAxes->isValid(onAxes->getIsRead() | 0x300001); read >= 0) {
            return read;
        }
        return rebuild(bits, [&] {
            build(*stations, *onAxes);
            return 0;
        });
    }

    int lookup(int number, int secondary, float x, int* count) const;
    float stationOf(int r) const { return ownReal(r, Self::station_bit, 0).value_or(undefined_real); }

  private:
    static constexpr std::size_t fixed_keys = 3;
    void build(const QVX_DBO_ElemSlnBeamX& stations, const QVX_DBO_ElemAxisSln& onAxes);
};

void QVX_DBO_ElemAxisBeamXData::build(const QVX_DBO_ElemSlnBeamX& stations, const QVX_DBO_ElemAxisSln& onAxes) {
    // This is an estimate that saves copying; appendRow grows the words further if more rows turn
    // up.
    words.reserve(static_cast<std::size_t>(stations.getAnz()) * static_cast<std::size_t>(rowLength));
    // Walking the lines table in its row order passes that order on: the rows of one axis stay
    // together and their secondary numbers ascend.
    for (int i = 0; i < onAxes.getAnz(); ++i) {
        const int axis = onAxes.getNr(-i);
        const int line = onAxes.getSln(-i, 0);
        const float start = onAxes.getS(-i, 0, nullptr);
        if (axis <= 0 || line <= 0 || start == undefined_real) {
            continue;
        }
        int count = 0;
        // The number is tried as a whole line first and then as a part of a line. The choice also
        // decides which station is read below, since the two are measured differently.
        int first = stations.getInr(line, &count);
        const bool wholeLine = first >= 0;
        if (!wholeLine) {
            first = stations.getInrOfSubSln(line, &count);
        }
        bool firstSection = true;
        // The test on first skips the loop when neither lookup found the line.
        for (int j = first; first >= 0 && j < first + count; ++j) {
            const float along = wholeLine ? stations.getS(-j) : stations.getSubS(-j);
            if (along == undefined_real) {
                continue;
            }
            // The station on the axis is the line's start plus the distance along the line: a
            // start of 10 and a distance of 2.5 give 12.5.
            float at = start + along;
            if (firstSection) {
                // The first section with a station is moved slightly forward, by 0.0001 for a
                // start of 1000 before rounding to float. A line that starts at 0 is not moved.
                at += std::abs(start) * line_step;
                firstSection = false;
            }
            float x = 0;
            const int beam = stations.getBeam(-j, 0, &x);
            // Sections without a beam get no row, although such a section can already have used up
            // the shift of the first one.
            if (beam > 0) {
                appendRow(axis, {{Self::secondary_bit, 0, onAxes.getIds(-i)},
                                 {Self::station_bit, 0, bits_of(at)},
                                 {Self::beam_bit, 0, beam},
                                 {Self::beam_bit, 1, bits_of(x)}});
            }
        }
    }
}

// Finds the row at station x on an axis. If rows 4 to 6 stand at 0, 2.5 and 5, then x = 2.5 gives
// row 5, and x = 3 gives -15, which is -(10 + 5) for the last row at or before x. With x = -1 the
// answer is -1, as the axis exists but no station lies before x. Without rows for the secondary
// number it is -2, and for an unknown number -3.
int QVX_DBO_ElemAxisBeamXData::lookup(int number, int secondary, float x, int* count) const {
    if (count) {
        *count = 0;
    }
    int run = 0;
    const int first = firstRowOf(number, &run);
    if (first < 0) {
        return -3;
    }
    int result = -2;
    // Secondary numbers ascend within a number, so the first larger one ends the search.
    for (int r = first; r < first + run && secondaryOf(r) <= secondary; ++r) {
        if (secondaryOf(r) != secondary) {
            continue;
        }
        // The axis is now known to exist. Only the starting value is replaced, so a row noted
        // earlier in the loop is kept.
        result = result == -2 ? -1 : result;
        const float at = stationOf(r);
        if (std::abs(at - x) <= tolerance) {
            if (count) {
                int same = 1;
                // Counts the neighbouring rows at the same station, as where several beams meet.
                // Testing for <= is enough here, because no smaller secondary number can follow.
                while (r + same < first + run && secondaryOf(r + same) <= secondary &&
                       std::abs(stationOf(r + same) - x) <= tolerance) {
                    ++same;
                }
                *count = same;
            }
            return r;
        }
        if (x >= at) {
            // The loop goes on after this, so a later row within the tolerance still wins over the
            // noted one.
            result = -(10 + r);
        }
    }
    if (result <= -10 && count) {
        *count = 1;
    }
    return result;
}

namespace {

const QVX_DBO_ElemAxisBeamXData& beams_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemAxisBeamXData*>(data);
}

}  // namespace

QVX_DBO_ElemAxisBeamX::QVX_DBO_ElemAxisBeamX(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemAxisTable(std::make_unique<QVX_DBO_ElemAxisBeamXData>(db)) {}

int QVX_DBO_ElemAxisBeamX::getInr(int number, int secondary, float x, int* count) const {
    return beams_of(data()).lookup(number, secondary, x, count);
}

int QVX_DBO_ElemAxisBeamX::getInr(const QString& identifier) const {
    // An identifier carries no station, so the search is for station 0. On an axis whose first row
    // lies further along, the answer is negative.
    return byIdentifier(identifier,
                        [this](int number, int secondary) { return getInr(number, secondary, 0, nullptr); });
}

QString QVX_DBO_ElemAxisBeamX::getAxisId(int element, int secondary, float x) const {
    return identifierOf(row_of(element, [&] { return getInr(element, secondary, x, nullptr); }));
}

float QVX_DBO_ElemAxisBeamX::getS(int element) const {
    // Takes rows only; a number alone does not say which station is meant.
    return element > 0 ? undefined_real : beams_of(data()).stationOf(qvx::dbo::row_of_negative(element));
}

int QVX_DBO_ElemAxisBeamX::getBeam(int element, int secondary, float x, float* xInBeam) const {
    const auto& table = beams_of(data());
    // Between two stations the lookup gives no real row, so the beam is 0 and xInBeam is -99999. A
    // caller who wants the beam before x calls getInr, turns for example -15 into row 5 and passes
    // -5 here.
    const int r = row_of(element, [&] { return getInr(element, secondary, x, nullptr); });
    if (xInBeam) {
        *xInBeam = table.ownReal(r, beam_bit, 1).value_or(undefined_real);
    }
    return table.ownWord(r, beam_bit, 0).value_or(0);
}

// Placements of axes.

namespace {

/// The letters of the placement flags, in their order.
constexpr std::pair<Word, char> flag_letters[] = {{1, 'S'}, {2, 'J'}, {4, 'A'}, {8, 'E'}, {0x80, 'H'}};

}  // namespace

class QVX_DBO_ElemAxisPlacementData : public QVX_DBO_ElemAxisTableData {
  public:
    using Self = QVX_DBO_ElemAxisPlacement;
    explicit QVX_DBO_ElemAxisPlacementData(QVX_DBO_Qdb* db)
        : QVX_DBO_ElemAxisTableData(db, -10000029, Self::placement_bit, {{Self::placement_bit, 4}}) {
        allowedBits = 0x108001;
        defaultBits = 0x100001;
        inUseBit = elementBit = 0x400000;
        familyWord = 1;
        resetTable();
    }

    int refreshWatched() override { return watchKeyRange(axis_high, 0, INT_MAX, 0); }

    unsigned layoutColumns(unsigned bits, int* length) override {
        // The one own column holds everything this table offers, so it is laid out whatever bits
        // are asked for.
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length) | Self::placement_bit;
        layOut(Self::placement_bit, length);
        return result;
    }

    int readTable(unsigned bits) override;
    int valueOf(int r, int position, int type, dboReadVal* out, int language) override;

    int lookup(int number, int secondary, float x) const;
    float stationOf(int r) const { return ownReal(r, Self::placement_bit, 1).value_or(undefined_real); }

  private:
    int build(const QVX_DBO_Elem& axes);
    // Clears this table's bit alone; bits that other readers have set stay as they are.
    void endRead() { db->setInUse(db->getInUse() & ~static_cast<int>(inUseBit)); }
};

int QVX_DBO_ElemAxisPlacementData::readTable(unsigned bits) {
    // A set bit means that such a read is already under way, so a nested call is turned away with
    // 1.
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_Elem* axes = db->getElem(axis_kwl);
    if (!axes) {
        return 0;
    }
    if (const int read = axes->isValid(axes->getIsRead() | 0x200001); read >= 0) {
        return read;
    }
    // Set only after the axes have been read, so the early returns above have nothing to undo. A
    // failure code from build, or running out of memory, comes back from rebuild as an answer, and
    // endRead still follows.
    db->setInUse(db->getInUse() | static_cast<int>(inUseBit));
    const int answer = rebuild(bits, [&] { return build(*axes); });
    endRead();
    return answer;
}

int QVX_DBO_ElemAxisPlacementData::build(const QVX_DBO_Elem& axes) {
    std::vector<tagQDB_AXIS_PLC> placements;
    int code = 0;
    int previous = 0;
    for (int i = 0; i < axes.getAnz(); ++i) {
        const int number = axes.getNr(-i);
        if (number <= 0) {
            continue;
        }
        // A negative answer becomes 0, so a row without a secondary number is treated as the main
        // axis.
        const int secondary = std::max(0, static_cast<const QVX_DBO_ElemAxisTable&>(axes).getIds(-i));
        // The rows of one axis number follow each other, so the database is asked once per number
        // and the result is reused for its secondary axes.
        if (number != previous) {
            placements.clear();
            code = qvx_dbo_getAxisPlacementVector(db->getIndex(), number, -1, placements, placement_record_bytes);
            previous = number;
            // A failed read stops the build with 3, and rebuild then empties the table so that no
            // partial result remains.
            if (qvx::dbo::qdb::read_failed(code)) {
                return 3;
            }
        }
        // A code that is neither 0 nor a failure contributes no rows, and the walk goes on with
        // the next axis.
        for (const tagQDB_AXIS_PLC& placement : code == 0 ? placements : std::vector<tagQDB_AXIS_PLC>{}) {
            const Word selector = placement.selector;
            // A placement belongs to one secondary number, with -1 to every row of the axis, or
            // with -2 to the secondary axes only. With rows for 0, 1 and 2, a selector of -2 adds
            // placements for 1 and 2.
            if (selector == secondary || selector == -1 || (selector == -2 && secondary > 0)) {
                appendRow(number, {{Self::placement_bit, 0, secondary},
                                   {Self::placement_bit, 1, bits_of(placement.station)},
                                   {Self::placement_bit, 2, placement.number},
                                   {Self::placement_bit, 3, placement.marks}});
            }
        }
    }
    return 0;
}

int QVX_DBO_ElemAxisPlacementData::valueOf(int r, int position, int type, dboReadVal* out, int language) {
    if (type != QVX_DBO_ElemAxisTable::flags_type || !out) {
        return QVX_DBO_ElemAxisTableData::valueOf(r, position, type, out, language);
    }
    QString letters;
    // A missing row reads as no flags, so the text is empty and packText answers 256.
    const Word flags = ownWord(r, Self::placement_bit, 3).value_or(0);
    for (const auto& [bit, letter] : flag_letters) {
        // Letters follow the order of the table above: flags 5 are 1 and 4 and give "SA", and 0x82
        // gives "JH".
        if (flags & bit) {
            letters += QChar(letter);
        }
    }
    return packText(letters, position, out);
}

// Finds the row whose station lies within the tolerance of x. Unlike the beam lookup it offers no
// nearest row: any failure is a plain negative code that must not be turned back into a row.
int QVX_DBO_ElemAxisPlacementData::lookup(int number, int secondary, float x) const {
    int run = 0;
    const int first = firstRowOf(number, &run);
    if (first < 0) {
        return -2;
    }
    int result = -2;
    for (int r = first; r < first + run; ++r) {
        if (secondaryOf(r) != secondary) {
            result = -2;
            continue;
        }
        result = -1;
        const float at = stationOf(r);
        if (std::abs(at - x) <= tolerance) {
            return r;
        }
        // This relies on ascending stations within a secondary number: with 0, 4 and 8 and x = 5,
        // the row at 8 ends the search with -1.
        if (at > x + tolerance) {
            return -1;
        }
    }
    return result;
}

namespace {

const QVX_DBO_ElemAxisPlacementData& placements_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemAxisPlacementData*>(data);
}

}  // namespace

QVX_DBO_ElemAxisPlacement::QVX_DBO_ElemAxisPlacement(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemAxisTable(std::make_unique<QVX_DBO_ElemAxisPlacementData>(db)) {}

int QVX_DBO_ElemAxisPlacement::getInr(int number, int secondary, float x) const {
    return placements_of(data()).lookup(number, secondary, x);
}

int QVX_DBO_ElemAxisPlacement::getInr(const QString& identifier) const {
    // As no station is given, this finds a placement at station 0 only.
    return byIdentifier(identifier, [this](int number, int secondary) { return getInr(number, secondary, 0); });
}

QString QVX_DBO_ElemAxisPlacement::getAxisId(int element, int secondary, float x) const {
    return identifierOf(row_of(element, [&] { return getInr(element, secondary, x); }));
}

float QVX_DBO_ElemAxisPlacement::getS(int element) const {
    // A number alone would not single out a placement, so a positive element gives -99999.
    return element > 0 ? undefined_real : placements_of(data()).stationOf(qvx::dbo::row_of_negative(element));
}

int QVX_DBO_ElemAxisPlacement::getIdp(int element, int secondary, float x) const {
    const int r = row_of(element, [&] { return getInr(element, secondary, x); });
    return placements_of(data()).ownWord(r, placement_bit, 2).value_or(qvx_dbo_undefined);
}

int QVX_DBO_ElemAxisPlacement::getType(int element, int secondary, float x) const {
    const int r = row_of(element, [&] { return getInr(element, secondary, x); });
    // Returns the marks as raw bits, the same word that valueOf spells out as letters.
    return placements_of(data()).ownWord(r, placement_bit, 3).value_or(qvx_dbo_undefined);
}

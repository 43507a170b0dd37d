// Beams and their result stations: one pass over 100/0 fills both tables.

#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/q/qt_text.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "elements/elem_data.h"
#include "elements/station_data.h"
#include "elements/transformations.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;
using Beam = QVX_DBO_ElemBeam;

constexpr int not_laid_out = -99999;
constexpr int beam_family = -10000015;
constexpr int station_family = -10000041;
constexpr qdb::Key beam_key{records::key_high::beams, 0};
constexpr qdb::Key completion_key{records::key_high::beams, 1};
constexpr std::size_t beam_words = sizeof(records::BeamRecord) / sizeof(Word);
constexpr std::size_t completion_words = sizeof(records::BeamCompletionRecord) / sizeof(Word);
constexpr int beam_counter = 0;
constexpr unsigned busy_bit = 1;
constexpr unsigned station_defaults = 0x300047;
/// Station bits whose columns are laid out afresh when asked.
constexpr unsigned station_reset_bits = 0x4 | 0x40 | 0x8000 | 0x200000;
constexpr int at_node = 0x20;
constexpr int hinge_mask = 0x7F;
constexpr int hinge_shift = 7;
/// The main data's marks: some beam has record word 3 above 0; some station has a hinge.
constexpr int word3_element_bit = 0x800;
constexpr int hinge_property_bit = 0x400;

/// The own columns of a beam row and their widths, in layout order.
constexpr std::array<std::pair<unsigned, int>, 6> beam_columns{{{Beam::hinge_bit, 1},
                                                                {Beam::station_position_bit, 2},
                                                                {Beam::word3_bit, 1},
                                                                {Beam::stations_bit, 2},
                                                                {Beam::eccentricity_bit, 6},
                                                                {Beam::reference_bit, 3}}};

float real(Word w) {
    return std::bit_cast<float>(w);
}

}  // namespace

class QVX_DBO_ElemBeamData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemBeamData(QVX_DBO_Qdb* database) : QVX_DBO_ElemData(database, beam_family) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {beam_key.high, beam_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = busy_bit;
        elementBit = 1;
        defaultBits = 0x2800009;
        allowedBits = 0x1 | 0x4 | 0x8 | 0x10 | 0x80 | 0x8000 | 0x3F00000;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        own.clear();
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        for (const auto& [bit, width] : beam_columns) {
            if ((result & bit) && !own.contains(bit)) {
                own[bit] = *length;
                *length += width;
            }
        }
        return result;
    }

    int columnOf(unsigned bit, int k) const override {
        const auto column = std::ranges::find(beam_columns, bit, &std::pair<unsigned, int>::first);
        if (column == beam_columns.end()) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        const auto found = own.find(bit);
        if (found == own.end()) {
            return not_laid_out;
        }
        const int width = column->second;
        if (width == 2) {
            return found->second + (k != 0 ? 1 : 0);
        }
        return found->second + (k > 0 && k < width ? k : 0);
    }

    int readTable(unsigned bits) override;

    /// A float column word of an element, or `missing`.
    float realAt(int element, unsigned bit, int k, float missing) const {
        const auto word = wordAt(rowOfElement(element), columnOf(bit, k));
        return word ? real(*word) : missing;
    }

    std::map<unsigned, int> own;

  private:
    struct StationPass;
    int readBeams(Pass& pass, StationPass& both);
    void startBeam(Pass& pass, StationPass& both, int r, const records::BeamRecord& beam, int bytes);
    void takeStation(Pass& pass, StationPass& both, const records::BeamStationRecord& station);
    Word& at(int r, unsigned bit, int k = 0) { return row(r)[static_cast<std::size_t>(columnOf(bit, k))]; }
};

/// What the one pass over the beam key keeps besides the beam table's pass.
struct QVX_DBO_ElemBeamData::StationPass {
    MeshTables mesh;
    QVX_DBO_ElemStationData& stations;
    unsigned stationBits = 0;
    bool stationsFull = false;
    // The beam being read.
    int beamRow = -1;
    int beamNumber = 0;
    records::BeamRecord beam{};
    int stationCounter = 0;
    bool nodeStationSeen = false;
    /// The running sum that decides which later station gives the second station position.
    float positionSum = 0;
};

int QVX_DBO_ElemBeamData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    auto* stationTable = db->getElem(station_family);
    if (!stationTable) {
        return 0;
    }
    auto& stations = static_cast<QVX_DBO_ElemStationData&>(*stationTable->data());
    stations.watched = watched;
    const bool full = needsFullRead();
    StationPass both{{}, stations};
    int answer = 0;
    if (!readMesh(0x900001u | (full ? 0x600000u : 0u), 0x1, both.mesh, answer)) {
        return answer;
    }
    QVX_DBO_ElemCros* sections = db->getElemCros();
    if (!sections) {
        return 0;
    }
    if (const int failed = sections->isValid(0x1); failed >= 0) {
        return failed;
    }
    const int result = readWith(bits, [&](Pass& pass) { return readBeams(pass, both); });
    if (result == 2) {
        // Without memory for the beams the stations they were filling go too.
        stations.resetTable();
    }
    if (result < 0 && both.stationsFull) {
        stations.linkFirstRows(*this, Beam::stations_bit);
    }
    return result;
}

namespace {

/// Completes a short beam record from the records of 100/1, read forward in step with the beams.
class Completion {
  public:
    explicit Completion(int db) : reader_(db, completion_key) {}

    /// False when 100/1 holds no record of the beam: the beam is then skipped.
    bool complete(records::BeamRecord& beam) {
        while (!ended_ && (!have_ || buffer_[0] < beam.number)) {
            have_ = reader_.next(buffer_).has_value();
            ended_ = !have_;
        }
        if (!have_ || buffer_[0] != beam.number) {
            return false;
        }
        const auto completion = records::from_bytes<records::BeamCompletionRecord>(buffer_.data(), sizeof buffer_);
        beam.length = completion.length;
        std::copy_n(completion.local, 3, beam.local_x);
        std::copy_n(completion.local + 3, 3, beam.local_y);
        std::copy_n(completion.local + 6, 3, beam.local_z);
        return true;
    }
    int lastCode() const { return reader_.last_code(); }

  private:
    qdb::KeyReader reader_;
    std::array<Word, completion_words> buffer_{};
    bool have_ = false;
    bool ended_ = false;
};

}  // namespace

int QVX_DBO_ElemBeamData::readBeams(Pass& pass, StationPass& both) {
    QVX_DBO_ElemStationData& st = both.stations;
    // A full pass rebuilds the rows, but keeps the columns asked for before.
    const unsigned readBefore = st.readBits;
    if (pass.full) {
        st.readBits = 0;
        pass.reserveRows(both.mesh.groups->numberOfElements(beam_counter), beam_key);
    }
    const unsigned asked =
        static_cast<unsigned>(db->getElemShouldBit(station_family)) | st.wanted | readBefore | station_defaults;
    int stationLength = st.rowLength;
    unsigned granted = st.layoutColumns(asked, &stationLength);
    if (granted & (st.defaultBits | station_reset_bits)) {
        st.resetTable();
        stationLength = 0;
        granted = st.layoutColumns(asked | st.readBits, &stationLength);
    }
    both.stationsFull = (granted & st.defaultBits) != 0;
    both.stationBits = granted;
    if (both.stationsFull) {
        st.rowLength = stationLength;
        const long long beams = std::max(both.mesh.groups->numberOfElements(beam_counter), 0);
        const long long rows = std::min(2 * beams, qdb::record_count(pass.request.index, beam_key));
        st.words.reserve(static_cast<std::size_t>(std::max(rows, 0LL)) * static_cast<std::size_t>(stationLength));
    }
    Completion completion(pass.request.index);
    std::array<Word, beam_words> buffer{};
    pass.eachRecord(beam_key, buffer, [&](const qdb::Fetch& fetch) {
        const Word first = buffer[0];
        if (first > 0) {
            auto beam = records::from_bytes<records::BeamRecord>(buffer.data(), sizeof buffer);
            both.beamRow = -1;
            if (static_cast<std::size_t>(fetch.bytes()) < records::beam_complete_bytes && !completion.complete(beam)) {
                return true;
            }
            const int r = pass.full ? rowCount : pass.nextRowOf(beam.number);
            if (r < 0) {
                return true;
            }
            if (pass.full) {
                pass.appendRow();
            }
            startBeam(pass, both, r, beam, fetch.bytes());
        } else if (first == 0 && both.beamRow >= 0) {
            takeStation(pass, both, records::from_bytes<records::BeamStationRecord>(buffer.data(), sizeof buffer));
        }
        return true;
    });
    if (completion.lastCode() > 3) {
        pass.lastCode = completion.lastCode();
    }
    if (!qdb::read_failed(pass.lastCode) && both.stationsFull) {
        st.rowCount = st.rowLength > 0 ? static_cast<int>(st.words.size() / static_cast<std::size_t>(st.rowLength)) : 0;
        st.buildIndex();
    }
    if (!qdb::read_failed(pass.lastCode)) {
        st.readBits |= granted;
    }
    return 0;
}

void QVX_DBO_ElemBeamData::startBeam(Pass& pass, StationPass& both, int r, const records::BeamRecord& beam, int bytes) {
    const unsigned b = pass.bits;
    both.beamRow = r;
    both.beamNumber = beam.number;
    both.beam = beam;
    both.stationCounter = 0;
    both.nodeStationSeen = false;
    QVX_DBO_ElemNode& nodes = *both.mesh.nodes;
    if (b & 0x1)
        at(r, 0x1) = beam.number;
    if (b & 0x4) {
        at(r, 0x4, 0) = nodes.getInr(beam.node0, nullptr);
        at(r, 0x4, 1) = nodes.getInr(beam.node1, nullptr);
    }
    if (b & 0x8)
        at(r, 0x8) = both.mesh.groups->getGrup(beam.number);
    if (b & 0x10) {
        at(r, 0x10) = std::bit_cast<Word>(beam.length);
        both.positionSum = beam.length;
    }
    if (b & 0x80) {
        QVX_Trans frame;
        std::copy_n(beam.local_x, 3, frame.m);
        std::copy_n(beam.local_y, 3, frame.m + 3);
        std::copy_n(beam.local_z, 3, frame.m + 6);
        frame.m[9] = frame.m[10] = frame.m[11] = 0;
        at(r, 0x80) = qvx::dbo::transformation_index(frame);
    }
    if (b & 0x8000)
        at(r, 0x8000) = 0;
    if (b & Beam::word3_bit)
        at(r, Beam::word3_bit) = beam.reference;
    if (beam.reference > 0) {
        both.mesh.main->addBitElem(word3_element_bit);
    }
    if (b & Beam::stations_bit) {
        at(r, Beam::stations_bit, 0) = 0;
        at(r, Beam::stations_bit, 1) =
            both.stations.rowLength > 0
                ? static_cast<int>(both.stations.words.size() / static_cast<std::size_t>(both.stations.rowLength))
                : 0;
    }
    if (b & Beam::eccentricity_bit) {
        for (int k = 0; k < 6; ++k) {
            at(r, Beam::eccentricity_bit, k) = 0;
        }
        // A triple is given only by a record that holds it and not as three zeros.
        for (int end = 0; end < 2; ++end) {
            const float* e = beam.eccentricity + 3 * end;
            const bool given = bytes >= static_cast<int>(offsetof(records::BeamRecord, line)) &&
                               (e[0] != 0.0F || e[1] != 0.0F || e[2] != 0.0F);
            for (int k = 0; given && k < 3; ++k) {
                at(r, Beam::eccentricity_bit, 3 * end + k) = std::bit_cast<Word>(e[k]);
            }
        }
    }
    if (b & Beam::reference_bit) {
        for (int k = 0; k < 3; ++k) {
            at(r, Beam::reference_bit, k) = 0;
        }
        if (bytes >= static_cast<int>(offsetof(records::BeamRecord, station0))) {
            at(r, Beam::reference_bit, 0) = beam.line;
        }
        if (bytes >= static_cast<int>(offsetof(records::BeamRecord, unused_92_to_104))) {
            at(r, Beam::reference_bit, 1) = std::bit_cast<Word>(beam.station0);
            at(r, Beam::reference_bit, 2) = std::bit_cast<Word>(beam.station1);
        }
    }
}

void QVX_DBO_ElemBeamData::takeStation(Pass& pass, StationPass& both, const records::BeamStationRecord& station) {
    QVX_DBO_ElemStationData& st = both.stations;
    int sr = -1;
    if (both.stationsFull) {
        st.words.resize(st.words.size() + static_cast<std::size_t>(st.rowLength), 0);
        sr = static_cast<int>(st.words.size() / static_cast<std::size_t>(st.rowLength)) - 1;
        st.rowCount = sr + 1;
    } else {
        sr = st.stationAt(both.beamNumber, station.x, nullptr);
        if (sr < 0) {
            return;
        }
    }
    const int index = both.stationCounter++;
    // Only a station pass in full fills station columns; otherwise the stations only complete their beam.
    const unsigned sb = both.stationsFull ? both.stationBits : 0;
    const auto put = [&](unsigned bit, int k, Word value) {
        if (sb & bit) {
            st.row(sr)[static_cast<std::size_t>(st.columnOf(bit, k))] = value;
        }
    };
    const bool node = (station.flags & at_node) != 0;
    const bool firstAtNode = node && !both.nodeStationSeen;
    both.nodeStationSeen = both.nodeStationSeen || node;
    put(0x1, 0, both.beamNumber);
    put(0x2, 0, index);
    int nodeRow = qvx_dbo_undefined;
    if (node) {
        nodeRow = both.mesh.nodes->getInr(firstAtNode ? both.beam.node0 : both.beam.node1, nullptr);
    }
    put(0x4, 0, nodeRow);
    put(0x40, 0, station.section);
    put(0x8000, 0, 0);
    put(QVX_DBO_ElemBeamX::position_bit, 0, std::bit_cast<Word>(station.x));
    const Word flags = node ? (firstAtNode ? station.flags & ~1 : station.flags | 1) : station.flags;
    put(QVX_DBO_ElemBeamX::flags_bit, 0, flags);
    put(QVX_DBO_ElemBeamX::flags_bit, 1, station.hinges);
    if (both.stationsFull && (pass.bits & Beam::stations_bit)) {
        at(both.beamRow, Beam::stations_bit, 0) = both.stationCounter;
    }
    const int hinges = station.hinges & hinge_mask;
    if (pass.bits & Beam::hinge_bit) {
        Word& code = at(both.beamRow, Beam::hinge_bit);
        code = index == 0 ? hinges : code | (hinges << hinge_shift);
        if (hinges != 0) {
            both.mesh.main->addPropertyBits(hinge_property_bit);
        }
    }
    if (pass.bits & Beam::station_position_bit) {
        if (index == 0) {
            at(both.beamRow, Beam::station_position_bit, 0) = std::bit_cast<Word>(station.x);
            if (station.x > 0) {
                both.positionSum += station.x;
            }
        } else if (station.x > both.positionSum) {
            at(both.beamRow, Beam::station_position_bit, 1) = std::bit_cast<Word>(station.x);
        }
    }
}

// The beam table's face.

QVX_DBO_ElemBeam::QVX_DBO_ElemBeam(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBeamData>(db)) {}

namespace {

const QVX_DBO_ElemBeamData& beam_data(const QVX_DBO_Elem& elem) {
    return static_cast<const QVX_DBO_ElemBeamData&>(*elem.data());
}

QVX_Point3d eccentricity(const QVX_DBO_Elem& elem, int element, int first) {
    const auto& d = beam_data(elem);
    if (d.rowOfElement(element) < 0) {
        return {0, 0, 0};
    }
    return {d.realAt(element, Beam::eccentricity_bit, first, 0),
            d.realAt(element, Beam::eccentricity_bit, first + 1, 0),
            d.realAt(element, Beam::eccentricity_bit, first + 2, 0)};
}

}  // namespace

QVX_Point3d QVX_DBO_ElemBeam::getEccentricityAtStart(int element) const {
    return eccentricity(*this, element, 0);
}

QVX_Point3d QVX_DBO_ElemBeam::getEccentricityAtEnd(int element) const {
    return eccentricity(*this, element, 3);
}

int QVX_DBO_ElemBeam::getReference(int element) const {
    const auto& d = beam_data(*this);
    return d.wordAt(d.rowOfElement(element), d.columnOf(reference_bit, 0)).value_or(0);
}

float QVX_DBO_ElemBeam::getSparAtBegin(int element) const {
    return beam_data(*this).realAt(element, reference_bit, 1, -99999.0F);
}

float QVX_DBO_ElemBeam::getSparAtEnd(int element) const {
    return beam_data(*this).realAt(element, reference_bit, 2, -99999.0F);
}

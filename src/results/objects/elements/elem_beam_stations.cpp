// The result stations of beams: lookups by position and index, sections between stations and the texts of a
// station.

#include <qvx/dbo/elem_beam.h>
#include <qvx/q/qt_text.h>

#include <bit>

#include "elements/station_data.h"

namespace {

constexpr int station_family = -10000041;
constexpr int beam_family = -10000015;
// Tested on the first word of the flags column: at_node decides whether a station has a position
// text, at_end which of the two texts it is.
constexpr int at_node = 0x20;
constexpr int at_end = 1;
constexpr int hinge_mask = 0x7F;
/// The variant of the station texts in the text catalogue.
constexpr int text_variant = 3;
constexpr int undefined_bits = static_cast<int>(0xC7C34F80u);

// The cast is unchecked. It holds because the constructor below installs the data that
// make_station_data builds.
QVX_DBO_ElemStationData& stations_of(const QVX_DBO_Elem& elem) {
    return static_cast<QVX_DBO_ElemStationData&>(*elem.data());
}

// The position takes one word per row and the flags two: getPos reads flag word 0, getHinge flag
// word 1.
std::unique_ptr<QVX_DBO_ElemData> make_station_data(QVX_DBO_Qdb* db) {
    auto data = std::make_unique<QVX_DBO_ElemStationData>(
        db, station_family, beam_family, 0x800000,
        std::vector<QVX_DBO_ElemStationData::Column>{{QVX_DBO_ElemBeamX::position_bit, 1},
                                                     {QVX_DBO_ElemBeamX::flags_bit, 2}});
    data->nodesPerRow = 1;
    data->inUseBit = 1;
    data->elementBit = 1;
    data->defaultBits = 0x300047;
    data->allowedBits = 0x1 | 0x2 | 0x4 | 0x40 | 0x8000 | 0x100000 | 0x200000;
    data->wanted = data->defaultBits;
    data->resetTable();
    return data;
}

// Language and variant share one number: language 2 asks for 2 * 10 + 3 = 23.
QString catalogue_text(int language, const char* code) {
    QString text;
    qvx_lib_qconvtext(language * 10 + text_variant, code, &text);
    return text;
}

/// Puts a station text: its length in characters / 2 + 1, 0 for none; the packed text into `dst`.
int give_text(const QString& text, int* dst, int len) {
    // Cleared before the empty check, so a caller who gets 0 back finds no old text in the buffer.
    if (dst && len > 0) {
        dst[0] = 0;
    }
    if (text.isEmpty()) {
        return 0;
    }
    if (dst && len > 0) {
        qvx_lib_qs2ps(text, dst, len);
    }
    // Counted from the text and not from `len`: 3 characters give 2, even with a null `dst`, so
    // the result can exceed the room offered.
    return static_cast<int>(text.size()) / 2 + 1;
}

}  // namespace

QVX_DBO_ElemBeamX::QVX_DBO_ElemBeamX(QVX_DBO_Qdb* db) : QVX_DBO_Elem(make_station_data(db)) {}

float QVX_DBO_ElemBeamX::getErgX(strcDBO_Qdb_Get& request) const {
    return request.buffer ? std::bit_cast<float>(static_cast<const std::int32_t*>(request.buffer)[1]) : -99999.0F;
}

int QVX_DBO_ElemBeamX::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    const int found = stations_of(*this).stationAt(getErgEnr(request), getErgX(request), &count);
    // A position between two stations (the first two as well) is read at the station before it.
    if (found <= -10) {
        count = 1;
        // The row is packed into the negative result: -10 is row 0, -13 is row 3. Results from -9
        // to -1 carry no row and go back unchanged below.
        return -found - 10;
    }
    return found;
}

int QVX_DBO_ElemBeamX::getInr(int number, float x, int* count) const {
    return stations_of(*this).stationAt(number, x, count);
}

int QVX_DBO_ElemBeamX::getInr(int number, int index, int* count) const {
    return stations_of(*this).stationByIndex(number, index, count);
}

float QVX_DBO_ElemBeamX::getX(int row) const {
    return stations_of(*this).positionOf(row);
}

int QVX_DBO_ElemBeamX::getSectionNo(int number, float x) const {
    return stations_of(*this).sectionAt(number, x);
}

QVX_Trans QVX_DBO_ElemBeamX::getTran(int number, float x) {
    return stations_of(*this).transformationAt(number, x);
}

// Negative results name the step that failed: -1 no flags column, -2 no row for the position, -3 a
// row past the table. 0 is a station without a text, and a positive result is the length from
// give_text. getHinge answers in the same way.
int QVX_DBO_ElemBeamX::getPos(int number, float x, int* dst, int len, int language) const {
    const auto& d = stations_of(*this);
    const int column = d.columnOf(flags_bit, 0);
    if (column < 0) {
        return -1;
    }
    const int row = d.rowAt(number, x);
    if (row < 0) {
        return -2;
    }
    if (row >= d.rowCount) {
        return -3;
    }
    const int flags = d.row(row)[static_cast<std::size_t>(column)];
    if (!(flags & at_node)) {
        return give_text({}, dst, len);
    }
    // Flags 0x21 give D41 and 0x20 gives D40; 0x01 alone has already left above with an empty
    // text.
    return give_text(catalogue_text(language, (flags & at_end) ? "D41" : "D40"), dst, len);
}

int QVX_DBO_ElemBeamX::getHinge(int number, float x, int* dst, int len, int language) const {
    const auto& d = stations_of(*this);
    const int column = d.columnOf(flags_bit, 1);
    if (column < 0) {
        return -1;
    }
    const int row = d.rowAt(number, x);
    if (row < 0) {
        return -2;
    }
    if (row >= d.rowCount) {
        return -3;
    }
    // The mask keeps the seven bits that have a code below. A value of 0x05 joins the texts of D4A
    // and D4C, in bit order and without a separator.
    const int hinges = d.row(row)[static_cast<std::size_t>(column)] & hinge_mask;
    constexpr const char* codes[] = {"D4A", "D4B", "D4C", "D4D", "D4E", "D4F", "D4G"};
    QString text;
    for (int bit = 0; bit < 7; ++bit) {
        if (hinges & (1 << bit)) {
            text += catalogue_text(language, codes[bit]);
        }
    }
    return give_text(text, dst, len);
}

// Answers 2 for a delivered value, 128 for an undefined one and 256 for a row or position out of
// range. A null `out` answers 2 with nothing written.
int QVX_DBO_ElemBeamX::getVal(int row, int position, int type, dboReadVal* out, int language) {
    const auto& d = stations_of(*this);
    if (!out) {
        return 2;
    }
    auto* words = reinterpret_cast<int*>(out);
    if (!d.validRow(row) || position < 0) {
        words[0] = 0;
        return 256;
    }
    if (type == position_text_type || type == hinge_text_type) {
        // For texts, `position` carries the room in the buffer: 0 allows 1 word, 2048 allows 3.
        const int length = position / 1024 + 1;
        const int given = type == position_text_type ? getPos(-row, 0, words, length, language)
                                                     : getHinge(-row, 0, words, length, language);
        if (given > 0) {
            // An empty text (0) and the negative errors end alike as undefined, and the first word
            // is overwritten with the marker.
            return 2;
        }
        words[0] = undefined_bits;
        return 128;
    }
    const int answer = QVX_DBO_Elem::getVal(row, position, type, out, language);
    if (answer == 128) {
        words[0] = undefined_bits;
    } else if (answer != 2) {
        words[0] = 0;
    }
    return answer;
}

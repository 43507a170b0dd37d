// The cross-section reader's queries over its rows and its detail model.

#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/qt_text.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "sections/elem_cros_data.h"

namespace {

namespace sections = qvx::dbo::sections;
using Word = QVX_DBO_ElemData::Word;
using Elem = QVX_DBO_ElemCros;

// Written by the queries below wherever a section, stage or header has no value, so callers
// compare against it exactly.
constexpr float undefined = sections::undefined_value;
/// A stored face word of this magnitude or more is an angle in degrees.
constexpr int first_face_angle = 5;
// Used in getFace alone, where this problem number makes a section without a stored face answer -1
// instead of 1.
constexpr int problem_without_face = 19;

// The downcast holds because the constructor below hands the base class a QVX_DBO_ElemCrosData and
// nothing else. It gives a mutable reference even from a const element.
QVX_DBO_ElemCrosData& data_of(const QVX_DBO_Elem& elem) {
    return static_cast<QVX_DBO_ElemCrosData&>(*elem.data());
}

/// Why a row word could not be had.
enum class Miss { none, no_rows, not_laid_out, bad_row };

// The value stays 0 whenever miss is not none. Queries that look only at some of the misses rely
// on this and answer 0 for the rest.
struct Cell {
    Miss miss = Miss::none;
    Word value = 0;
};

// The order of the tests decides the answer: an empty table reports no_rows even when the column
// is not laid out either. Any negative position counts as not laid out, both the -99999 of an
// unplaced column and the -1 that columnOf gives for an unknown channel.
Cell cell(const QVX_DBO_ElemCrosData& d, int row, int position) {
    if (d.rowCount <= 0) {
        return {Miss::no_rows};
    }
    if (position < 0) {
        return {Miss::not_laid_out};
    }
    const auto word = d.wordAt(row, position);
    return word ? Cell{Miss::none, *word} : Cell{Miss::bad_row};
}

// Row words are stored as integers, so a real is recovered from its bits and not by numeric
// conversion.
float real(Word w) {
    return std::bit_cast<float>(w);
}

/// Whether a row word of the geometry holds no value: the integer -99999, or the float -99999 that the
/// cleaning of a damaged record writes.
bool is_undefined(Word w) {
    // Both tests are needed. The bits of the integer -99999 form a NaN when read as a float, which
    // compares equal to nothing, so the float test alone would miss it.
    return w == qvx_dbo_undefined || real(w) == undefined;
}

/// The codes of the geometry queries: 0 ok, 1 undefined, 2 not laid out, 3 not read, 4 bad row.
int geometry_code(const Cell& c) {
    switch (c.miss) {
        case Miss::no_rows:
            return 3;
        case Miss::not_laid_out:
            return 2;
        case Miss::bad_row:
            return 4;
        case Miss::none:
            return is_undefined(c.value) ? 1 : 0;
    }
    return 4;
}

/// A stored face word as a face code and an angle.
struct Face {
    int code = 0;
    float angle = 0;
};

// Splits one word that holds either a face code or an angle. For example 3 gives code 3 with angle
// 0, -4 gives code -4 with angle 0, 30 gives code 1 with 30 degrees, and -30 gives code -1 with 30
// degrees.
Face face_of(Word stored) {
    const long long magnitude = std::llabs(stored);  // the least int has no absolute value as an int
    if (magnitude < first_face_angle) {
        return {stored, 0};
    }
    return {stored < 0 ? -1 : 1, static_cast<float>(magnitude)};
}

}  // namespace

QVX_DBO_ElemCros::QVX_DBO_ElemCros(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemCrosData>(db)) {}

int QVX_DBO_ElemCros::rowOf(int a) const {
    return data()->rowOfElement(a);
}

int QVX_DBO_ElemCros::getErgEnr(strcDBO_Qdb_Get& request) {
    return request.kwl;
}

// x gets the same fixed value for every request; only the count and the returned number come from
// getInr, with the request's kwl as the key.
int QVX_DBO_ElemCros::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    return getInr(getErgEnr(request), &count);
}

// The code is decided by the y word alone; z is read from the neighbouring column of the same row.
// The point may be null, and it is left untouched unless the result is 0. Its x is set to 0, as
// the section lies in the y-z plane.
int QVX_DBO_ElemCros::getPointCG(int a, QVX_Point3d* point) {
    const auto& d = data_of(*this);
    const int row = rowOf(a);
    const Cell y = cell(d, row, d.columnOf(centroid_bit, 0));
    if (const int code = geometry_code(y); code != 0) {
        return code;
    }
    if (point) {
        *point = {0, real(y.value), real(cell(d, row, d.columnOf(centroid_bit, 1)).value)};
    }
    return 0;
}

int QVX_DBO_ElemCros::getPointSC(int a, QVX_Point3d* point) {
    const auto& d = data_of(*this);
    const int row = rowOf(a);
    const Cell y = cell(d, row, d.columnOf(shear_centre_bit, 0));
    // An empty table answers 4 here, the same as a bad row, while getPointCG answers 3 for it. The
    // test must come before geometry_code, which would give 3.
    if (y.miss == Miss::no_rows) {
        return 4;
    }
    if (const int code = geometry_code(y); code != 0) {
        return code;
    }
    if (point) {
        *point = {0, real(y.value), real(cell(d, row, d.columnOf(shear_centre_bit, 1)).value)};
    }
    return 0;
}

namespace {

/// Two extent channels of a row: the geometry code and the values.
int extent_pair(const QVX_DBO_ElemCrosData& d, int row, int first, int second, float* a, float* b) {
    // Channels run low y, low z, high y, high z, so callers choose a corner with (0, 1) or (2, 3)
    // and a direction with (0, 2) or (1, 3).
    const Cell one = cell(d, row, d.columnOf(Elem::extent_bit, first));
    const Cell two = cell(d, row, d.columnOf(Elem::extent_bit, second));
    const int code = std::max(geometry_code(one), geometry_code(two));
    // Code 1 still writes both values, so one defined extent reaches the caller beside an
    // undefined one. Callers must look at the code before using either number.
    if (code == 0 || code == 1) {
        if (a)
            *a = real(one.value);
        if (b)
            *b = real(two.value);
    }
    // A miss of the first channel wins over one of the second. Without a miss the larger code
    // stands: 0 if both are defined, 1 if at least one is not.
    return one.miss != Miss::none ? geometry_code(one) : two.miss != Miss::none ? geometry_code(two) : code;
}

}  // namespace

namespace {

/// The centroid's coordinate plus the extents along y (channels 0 and 2) or z (1 and 3).
int centred_range(QVX_DBO_ElemCros& elem, int a, bool along_z, float* min, float* max) {
    // The stored extents are offsets from the centroid, so the centroid is fetched first and its
    // failure code is returned as it is. With a centroid y of 0.5 and extents of -0.3 and 0.3 the
    // range is 0.2 to 0.8. Nothing is written to min or max unless the result is 0.
    QVX_Point3d centre;
    if (const int code = elem.getPointCG(a, &centre); code != 0) {
        return code;
    }
    const int first = along_z ? 1 : 0;
    float low = 0;
    float high = 0;
    const int code = extent_pair(data_of(elem), elem.data()->rowOfElement(a), first, first + 2, &low, &high);
    if (code == 0) {
        const float at = along_z ? centre.z : centre.y;
        if (min)
            *min = at + low;
        if (max)
            *max = at + high;
    }
    return code;
}

}  // namespace

int QVX_DBO_ElemCros::getCoorY(int a, float* min, float* max) {
    return centred_range(*this, a, false, min, max);
}

int QVX_DBO_ElemCros::getCoorZ(int a, float* min, float* max) {
    return centred_range(*this, a, true, min, max);
}

// Gives the raw offsets from the centroid; getCoorY and getCoorZ give the same extents with the
// centroid added.
int QVX_DBO_ElemCros::getMinCoor(int a, float* y, float* z) {
    return extent_pair(data_of(*this), rowOf(a), 0, 1, y, z);
}

int QVX_DBO_ElemCros::getMaxCoor(int a, float* y, float* z) {
    const int code = extent_pair(data_of(*this), rowOf(a), 2, 3, y, z);
    // This query knows no "not laid out": it answers both as not read.
    switch (code) {
        case 2:
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return code;
    }
}

// The sign tells the direction: a negative size is the extent along y, a positive one that along
// z. An extent of 0.6 by 0.4 gives -0.6, 0.4 by 0.6 gives 0.6, and equal extents give the positive
// value.
int QVX_DBO_ElemCros::getMaxSize(int a, float* size) {
    float low[2] = {0, 0};
    float high[2] = {0, 0};
    const int lowCode = getMinCoor(a, &low[0], &low[1]);
    const int highCode = getMaxCoor(a, &high[0], &high[1]);
    // The two queries number their failures differently, but both keep 1 for undefined and use
    // larger codes for the rest, so one comparison covers every miss.
    if (lowCode > 1 || highCode > 1) {
        return 2;
    }
    if (lowCode == 1 || highCode == 1) {
        return 1;
    }
    const float y = std::abs(high[0] - low[0]);
    const float z = std::abs(high[1] - low[1]);
    if (size) {
        *size = y > z ? -y : z;
    }
    return 0;
}

// Each direction falls back to -1 to 1 on its own, so a section with a known y range and no z
// range still uses the y range. The order in the range is low y, high y, low z, high z, as
// correct_box expects.
void QVX_DBO_ElemCros::correctPoints(int a, QVX_Point3d& low, QVX_Point3d& high) {
    sections::SectionRange range{-1, 1, -1, 1};
    if (getCoorY(a, &range[0], &range[1]) != 0) {
        range[0] = -1;
        range[1] = 1;
    }
    if (getCoorZ(a, &range[2], &range[3]) != 0) {
        range[2] = -1;
        range[3] = 1;
    }
    sections::correct_box(low, high, range);
}

// A bad row answers 1. An empty table or a missing type column answers 0 through the default value
// of the cell, so 0 does not prove that a type was read.
int QVX_DBO_ElemCros::getSType(int a) const {
    const auto& d = data_of(*this);
    const Cell c = cell(d, rowOf(a), d.columnOf(type_bit, 0));
    return c.miss == Miss::bad_row ? 1 : c.value;
}

// Doubling the status word keeps the result for a real row even, which leaves 1 free to mean a bad
// row. Status bit 1 arrives as 2 and status bit 2 as 4, so a row with both set answers 6.
int QVX_DBO_ElemCros::isValidSection(int a) const {
    const auto& d = data_of(*this);
    const Cell c = cell(d, rowOf(a), d.columnOf(status_bit, 0));
    return c.miss == Miss::bad_row ? 1 : c.value * 2;
}

namespace {

// An empty table counts as success with unit -1, so callers must check the unit as well as the
// code. On codes 1 to 3 the unit is left as it was.
int unit_of(const QVX_DBO_ElemCrosData& d, int row, int channel, int* unit) {
    const Cell c = cell(d, row, d.columnOf(Elem::extent_bit, channel));
    switch (c.miss) {
        case Miss::no_rows:
            if (unit)
                *unit = -1;
            return 0;
        case Miss::not_laid_out:
            return 2;
        case Miss::bad_row:
            return 3;
        case Miss::none:
            break;
    }
    // The integer test is enough here: the units come from word 2 of a setting block, and the
    // cleaning only writes its float -99999 from word 3 on.
    if (c.value == qvx_dbo_undefined) {
        return 1;
    }
    if (unit)
        *unit = c.value;
    return 0;
}

}  // namespace

int QVX_DBO_ElemCros::getInputUnit(int a, int* unit) const {
    return unit_of(data_of(*this), rowOf(a), input_unit_channel, unit);
}

int QVX_DBO_ElemCros::getOutputUnit(int a, int* unit) const {
    return unit_of(data_of(*this), rowOf(a), output_unit_channel, unit);
}

// With an empty table the result is 0 although neither output is written; getFace therefore tests
// the row count itself before calling.
int QVX_DBO_ElemCros::getStoredFace(int a, int* face, float* angle) const {
    const auto& d = data_of(*this);
    const Cell c = cell(d, rowOf(a), d.columnOf(extent_bit, face_channel));
    switch (c.miss) {
        case Miss::no_rows:
            return 0;
        case Miss::not_laid_out:
            return 2;
        case Miss::bad_row:
            return 3;
        case Miss::none:
            break;
    }
    // A stored 0 means no face, just as -99999 does, so a result of 0 from a filled table comes
    // with a nonzero face code.
    if (c.value == 0 || c.value == qvx_dbo_undefined) {
        return 1;
    }
    const Face f = face_of(c.value);
    if (face)
        *face = f.code;
    if (angle)
        *angle = f.angle;
    return 0;
}

// Returns 0 only for an empty table. With rows the result is the stored face, or a default of 1 or
// -1 when none can be had. The angle is zeroed first because getStoredFace writes it only when it
// finds a face.
int QVX_DBO_ElemCros::getFace(int a, float* angle) {
    if (angle) {
        *angle = 0;
    }
    if (data_of(*this).rowCount <= 0) {
        return 0;
    }
    int face = 0;
    if (getStoredFace(a, &face, angle) != 0) {
        QVX_DBO_Qdb* db = getQdbPt();
        return db && db->getIprob() == problem_without_face ? -1 : 1;
    }
    return face;
}

// Builds the matrix row by row, nine values with three to a row. An empty table gives face 0,
// which counts as the positive side with no turn.
QVX_Trans QVX_DBO_ElemCros::getFaceTran(int a) {
    float angle = 0;
    const int face = data_of(*this).rowCount > 0 ? getFace(a, &angle) : 0;
    const float side = face >= 0 ? 1.0F : -1.0F;
    // The third row is x along the face side; the first is (0, 0, 1) crossed with it, the second their cross.
    const std::array<float, 3> third{side, 0, 0};
    const std::array<float, 3> first{0, side, 0};
    const std::array<float, 3> second{0, 0, 1};
    QVX_Trans t;
    for (std::size_t c = 0; c < 3; ++c) {
        t.m[c] = first[c];
        t.m[3 + c] = second[c];
        t.m[6 + c] = third[c];
    }
    const int magnitude = std::abs(face);
    // Codes 2, 3 and 4 stand for quarter turns of 90, 180 and 270 degrees, and the sign of the
    // face affects only the side. Face -3 thus gives side -1 and a turn of 180 degrees. Codes 1
    // and -1 turn by the stored angle alone.
    const float degrees = magnitude >= 2 && magnitude <= 4 ? angle + static_cast<float>((magnitude - 1) * 90) : angle;
    if (degrees != 0) {
        const double radians = degrees * std::numbers::pi / 180.0;
        const auto c = static_cast<float>(std::cos(radians));
        const auto s = static_cast<float>(std::sin(radians));
        // R transposed times T, with R the turn about the third axis.
        const float r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
        // The product goes into a second matrix because each of the first two new rows mixes both
        // old ones; writing in place would spoil the second. At 90 degrees the new first row is
        // the old second row, and the new second row is the old first row negated. The third row
        // stays.
        QVX_Trans turned = t;
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) {
                turned.m[3 * i + j] = r[i][0] * t.m[j] + r[i][1] * t.m[3 + j] + r[i][2] * t.m[6 + j];
            }
        }
        t = turned;
    }
    return t;
}

// Returns the number of matching layers, or -2 or -3 when the row cannot be read. The list is
// emptied before anything can fail, so it holds no layers of an earlier call. A negative kind
// matches every kind.
int QVX_DBO_ElemCros::getLayerList(int a, std::vector<int>* layers, int kind) const {
    if (layers) {
        layers->clear();
    }
    const auto& d = data_of(*this);
    const int row = rowOf(a);
    const Cell first = cell(d, row, d.columnOf(layer_bit, 0));
    switch (first.miss) {
        case Miss::no_rows:
            return 0;
        case Miss::not_laid_out:
            return -2;
        case Miss::bad_row:
            return -3;
        case Miss::none:
            break;
    }
    int count = 0;
    for (int layer = 0; layer < 10; ++layer) {
        // No miss is tested here: the first layer's cell has shown that the row and the columns
        // exist, and all ten layers lie side by side.
        const int code = cell(d, row, d.columnOf(layer_bit, layer)).value;
        // A layer counts only if the last three digits of its word are above 0. This passes over
        // words of 0 and also negative ones, since -99999 % 1000 is -999.
        if (code % 1000 > 0 && (kind < 0 || code / 1000000 == kind)) {
            ++count;
            if (layers) {
                layers->push_back(layer);
            }
        }
    }
    return count;
}

// The result is the layer's kind if it is not negative; negative results name the reason for
// failure and leave both outputs untouched.
int QVX_DBO_ElemCros::getLayerProp(int a, int layer, int* first, int* second) const {
    const auto& d = data_of(*this);
    if (d.rowCount <= 0) {
        return -1;
    }
    if (layer < 0) {
        return -3;
    }
    // The range must be tested here because columnOf maps a layer beyond 9 to layer 0, so without
    // this layer 12 would answer with the values of layer 0.
    if (layer > 9) {
        return -2;
    }
    const Cell c = cell(d, rowOf(a), d.columnOf(layer_bit, layer));
    if (c.miss == Miss::not_laid_out) {
        return -5;
    }
    if (c.miss == Miss::bad_row) {
        return -4;
    }
    // The word packs three numbers in decimal digits: 2015003 gives 3 as first, 15 as second and 2
    // as the returned kind. takeRowValues does the packing.
    if (first)
        *first = c.value % 1000;
    if (second)
        *second = c.value / 1000 % 1000;
    return c.value / 1000000;
}

// The detail model.

namespace {

/// The number of a section argument: the number itself, or the number of row -a.
int number_of(const QVX_DBO_Elem& elem, int a) {
    // Zero also goes to getNr, as row 0.
    return a > 0 ? a : elem.getNr(a);
}

sections::StageFound stage_of(const QVX_DBO_Elem& elem, int a, int stage) {
    return sections::find_stage(data_of(elem).model, number_of(elem, a), stage);
}

/// Every stage entry of the section's detail, or none.
const sections::SectionDetail* detail_of(const QVX_DBO_Elem& elem, int a) {
    // Until the model has been read completely this gives null, so the queries over all stages
    // answer as if the section had no detail.
    const auto& d = data_of(elem);
    return d.model.read ? d.detailOf(number_of(elem, a)) : nullptr;
}

}  // namespace

// Three failures are kept apart: -3 if the detail has not been read, -2 if the section is not in
// it, -1 if it is listed but has no detail.
int QVX_DBO_ElemCros::getNumberCS(int a) const {
    const auto& d = data_of(*this);
    if (!d.model.read) {
        return -3;
    }
    const auto found = d.model.details.find(number_of(*this, a));
    if (found == d.model.details.end()) {
        return -2;
    }
    return found->second ? found->second->stage_count() : -1;
}

// The end is written only if an entry was found; the result comes straight from the stage search.
int QVX_DBO_ElemCros::getStartCS(int a, int stage, int* end) const {
    const sections::StageFound found = stage_of(*this, a, stage);
    if (end && found.entry) {
        *end = found.to;
    }
    return found.result;
}

// A missing entry and an entry without a header both give an empty string, so the two cannot be
// told from an entry with a blank title.
QString QVX_DBO_ElemCros::getNameCS(int a, int stage) const {
    const sections::StageFound found = stage_of(*this, a, stage);
    if (!found.entry || !found.entry->header) {
        return {};
    }
    QString title;
    qvx_lib_ps2qs(found.entry->header->title.data(), &title, static_cast<int>(sections::title_words));
    return title.trimmed();
}

// Asks for the detail first and gives 0 if that fails, the same answer as for stage 0 or a section
// without detail. An unknown section gives -2.
int QVX_DBO_ElemCros::getCSinternal(int number, int stage) {
    if (!initInformation(detail_bit)) {
        return 0;
    }
    const auto& d = data_of(*this);
    const auto found = d.model.details.find(number_of(*this, number));
    if (found == d.model.details.end()) {
        return -2;
    }
    if (!found->second || stage == 0) {
        return 0;
    }
    const sections::SectionDetail& detail = *found->second;
    if (stage < 0) {
        // A negative stage is a direct reference and comes back unchanged if it is within the
        // count: with 4 stages -3 stays -3, with 2 it becomes -1.
        return stage >= -detail.stage_count() ? stage : -1;
    }
    int position = -1;
    int at = 0;
    for (const auto& [key, entry] : detail.stages) {
        // The first entry is passed over, and the last later one that starts at or before the
        // stage wins. With starts 0, 10 and 20, stage 15 gives position 1, stage 25 gives 2 and
        // stage 5 gives -1.
        if (at > 0 && key.from <= stage) {
            position = at;
        }
        ++at;
    }
    return position;
}

namespace {

/// The largest of a header value over the stage entries, -99999 when no entry has one.
template <class Value>
float largest(const sections::SectionDetail* detail, Value value) {
    float result = undefined;
    if (!detail) {
        return result;
    }
    for (const auto& [key, entry] : detail->stages) {
        if (!entry.header) {
            continue;
        }
        const float v = value(*entry.header);
        // The first defined value replaces the -99999 that stands for none yet; undefined values
        // are passed over and cannot win.
        if (v != undefined && (result == undefined || v > result)) {
            result = v;
        }
    }
    return result;
}

// The pointer leads into the detail model and must not be kept across a read, which empties the
// model.
const sections::StageHeader* header_of(const QVX_DBO_Elem& elem, int a, int stage) {
    const sections::StageFound found = stage_of(elem, a, stage);
    return found.entry && found.entry->header ? &*found.entry->header : nullptr;
}

}  // namespace

float QVX_DBO_ElemCros::getMaxTemperature(int a) const {
    return largest(detail_of(*this, a), [](const sections::StageHeader& h) { return h.highest_temperature; });
}

// With stage lows of 20 and 300 the result is 300, not 20.
float QVX_DBO_ElemCros::getMinTemperature(int a) const {
    // The largest of the stages' lowest temperatures, as the programs that read it expect.
    return largest(detail_of(*this, a), [](const sections::StageHeader& h) { return h.lowest_temperature; });
}

float QVX_DBO_ElemCros::getMaxTemperatureCS(int a, int stage) const {
    const auto* header = header_of(*this, a, stage);
    return header ? header->highest_temperature : undefined;
}

float QVX_DBO_ElemCros::getMinTemperatureCS(int a, int stage) const {
    const auto* header = header_of(*this, a, stage);
    return header ? header->lowest_temperature : undefined;
}

// Joins the polygon kinds of every stage bit by bit, so kinds 1 and 4 in two stages give 5.
// Without detail the result is 0, whereas getTypePolyCS answers undefined for a stage without a
// header.
int QVX_DBO_ElemCros::getTypePoly(int a) const {
    int bits = 0;
    if (const auto* detail = detail_of(*this, a)) {
        for (const auto& [key, entry] : detail->stages) {
            bits |= entry.header ? entry.header->polygon_kinds : 0;
        }
    }
    return bits;
}

int QVX_DBO_ElemCros::getTypePolyCS(int a, int stage) const {
    const auto* header = header_of(*this, a, stage);
    return header ? header->polygon_kinds : qvx_dbo_undefined;
}

bool QVX_DBO_ElemCros::hasShearResistance(int a) const {
    const auto* detail = detail_of(*this, a);
    if (!detail) {
        return false;
    }
    return std::ranges::any_of(detail->stages,
                               [](const auto& e) { return e.second.header && e.second.header->shear_resistance; });
}

bool QVX_DBO_ElemCros::hasShearResistanceCS(int a, int stage) const {
    const auto* header = header_of(*this, a, stage);
    return header && header->shear_resistance;
}

// A null pointer asks for the whole table, which gives -1 after the table is cleared and 0 after a
// read without detail. For one section -1 means not found and -2 listed without detail.
int QVX_DBO_ElemCros::getSumMrf(int* a) const {
    const auto& d = data_of(*this);
    if (!a) {
        return d.summaryKindBits;
    }
    const int number = number_of(*this, *a);
    const auto found = d.model.details.find(number);
    if (number <= 0 || found == d.model.details.end()) {
        return -1;
    }
    return found->second ? found->second->kind_bits : -2;
}

int QVX_DBO_ElemCros::id2matRefBit(int kind, int number, int flags) const {
    return sections::kind_bit(kind, number, flags);
}

int QVX_DBO_ElemCros::id2matRef(int bit) const {
    return sections::group_class(bit);
}

// Gives the same result as passing the bit from id2matRefBit to the one-argument form.
int QVX_DBO_ElemCros::id2matRef(int kind, int number, int flags) const {
    return sections::group_class(sections::kind_bit(kind, number, flags));
}

// With bits of 0 or less only the row itself is tested. Otherwise the section must have at least
// one of the wanted kinds, not all of them.
bool QVX_DBO_ElemCros::validKwl(int row, int bits) const {
    const auto& d = data_of(*this);
    if (!d.validRow(row)) {
        return false;
    }
    if (bits <= 0) {
        return true;
    }
    if (row >= static_cast<int>(d.model.details.size())) {
        return false;
    }
    // The row doubles as a position in the details, which rests on rows and details holding the
    // same sections in the same order. The size test before it keeps the step from running past
    // the end.
    const auto& detail = std::next(d.model.details.begin(), row)->second;
    return detail && (detail->kind_bits & bits) != 0;
}

// Subtracting a second steel list from the open one, so that the report shows what the open list holds
// beyond it: each bar, mesh, spacer and mount part of the second list takes its count from the first equal
// entry of the document, and entries that reach nothing are removed.

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "qvx/qt/plain_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/line_reader.h"
#include "reader/merge_index.h"
#include "reader/record_fields.h"
#include "reader/record_lines.h"
#include "reader/unread_list.h"
#include "reader/value_limits.h"

namespace {

using namespace kolt::fields;

constexpr int differenceTitleText = 10;
/// Lengths, widths, segment values and point coordinates within this many metres count as equal.
constexpr double tolerance = 0.01;

/// The values are stored as floats, in which 4.99 and 5.00 lie a little more than 0.01 apart: the tolerance takes the
/// few roundings that floats of their size hold, so that values written a centimetre apart match however they store.
bool near(double a, double b) {
    const double rounding = 4 * std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= tolerance + rounding;
}

/// Running lengths and quantities are taken off in the decimals they were written in, held as doubles: each line
/// leaves at most a unit in their sixteenth digit, and 100,000 lines taking off one amount leave a billionth of it.
constexpr double decimalRounding = 1e-8;

/// Whether nothing is left of a running length or a quantity `before` once `left` remains of it: none where only
/// the rounding of the decimals remains, as where 1 less ten times 0.1 leaves 1.4e-16, but a centimetre of 25 km.
bool nothingLeft(double left, double before) {
    return left <= decimalRounding * std::max(1.0, std::abs(before));
}

/// The digits of the amounts a running length or a quantity is worked out from that their decimals leave sure; the
/// sixteenth holds what taking one off the other rounds.
constexpr int decimalsDigits = 15;

/// `left`, what taking `taken` off `before` leaves, both worked out from decimals, without the rounding that taking off
/// leaves in the last digit of the larger: 10 x 0.35 m less 9 x 0.35 m is 0.34999999999999964 in binary, and 13 x
/// 711.9865 m less 10 x 885.3903 m is 401.92149999999856, whose half millimetre would be rounded down.
double asItsDecimals(double left, double before, double taken) {
    const double largest = std::max(std::abs(before), std::abs(taken));
    const int magnitude = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
    // Amounts from a millionth up need no more decimals than these.
    constexpr int mostDecimals = 20;
    const int decimals = std::clamp(decimalsDigits - 1 - magnitude, 0, mostDecimals);
    return QString::number(left, 'f', decimals).toDouble();
}

template <class T>
const T* entryAt(const std::vector<T>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(index)] : nullptr;
}

bool sameElement(const VERB_ELEM& a, const VERB_ELEM& b) {
    return a.end == b.end && a.kind == b.kind && a.description == b.description && a.material == b.material;
}

/// A bar line takes the first bar of its mark, diameter and length mode whose length is near its own.
kolt::MergeKey barKey(const SM_POS& bar) {
    return kolt::MergeKey().text(bar.mark).number(bar.diameter).whole(bar.lengthMode);
}

/// A mesh line takes the first mesh of its mark, type, grade and edge kind whose width and length are near its own.
kolt::MergeKey meshKey(const SM_POS& mesh) {
    return kolt::MergeKey().text(mesh.mark).text(mesh.typeText).text(mesh.grade).whole(mesh.lengthMode);
}

kolt::MergeKey spacerKey(const ABSTANDHALTER& spacer) {
    return kolt::MergeKey().text(spacer.name).text(spacer.type).number(spacer.weightPerPiece);
}

/// Mount parts are the same in position, material, unit and description.
kolt::MergeKey mountPartKey(const EINBAUTEIL& part) {
    return kolt::MergeKey().text(part.position).text(part.material).text(part.unit).text(part.description);
}

/// In a segment's list the appendix, which names the segment, counts too.
kolt::MergeKey segmentPartKey(const EINBAUTEIL& part) { return mountPartKey(part).text(part.appendix); }

/// The tables of the document that subtracting changes, kept to be put back when the second list is refused
/// half-way.
struct SubtractedTables {
    explicit SubtractedTables(const CKoltDoc& doc)
        : bars(doc.m_BarPositions),
          meshes(doc.m_MeshPositions),
          spacers(doc.m_Spacers),
          mountParts(doc.m_MountParts),
          connectors(doc.m_Connectors),
          variants(doc.m_Variants),
          members(doc.m_Members) {}
    void restore(CKoltDoc& doc) const {
        doc.m_BarPositions = bars;
        doc.m_MeshPositions = meshes;
        doc.m_Spacers = spacers;
        doc.m_MountParts = mountParts;
        doc.m_Connectors = connectors;
        doc.m_Variants = variants;
        doc.m_Members = members;
    }

    std::vector<SM_POS> bars, meshes;
    std::vector<ABSTANDHALTER> spacers;
    std::vector<EINBAUTEIL> mountParts;
    std::vector<VERB_ELEM> connectors;
    std::vector<VARL> variants;
    std::vector<MEMBER> members;
};

class DifferenceReader {
  public:
    DifferenceReader(CKoltDoc& document, kolt::LineReader lines)
        : doc_(document),
          lines_(std::move(lines)),
          bars_(document.m_BarPositions, barKey),
          meshes_(document.m_MeshPositions, meshKey),
          spacers_(document.m_Spacers, spacerKey),
          mountParts_(document.m_MountParts, document.m_SegmentName.isEmpty() ? mountPartKey : segmentPartKey) {}

    enum class Outcome { subtracted, otherProgram, refused };
    /// Reads the whole file. A file of another program leaves the document unchanged; a line with a value that a
    /// list cannot have is named in a message and stops the reading half-way.
    Outcome read();

  private:
    enum class Kind { none, bar, mesh };
    using Handler = void (DifferenceReader::*)(QString& fields);
    struct Record {
        const char* key;
        Handler handler;
        /// Read only when the document has bending shapes. Connecting elements are read in every list, as the
        /// list read first reads them, or bars with them could never be subtracted.
        bool needsShapes;
    };
    static const Record records[];

    void readLine(const QString& line);
    void member(QString& fields);
    void bar(QString& fields);
    void mesh(QString& fields);
    void varying(QString& fields);
    void variantLine(QString& fields) { variant(false, fields); }
    void namedVariant(QString& fields) { variant(true, fields); }
    void variant(bool named, QString& fields);
    void connector(QString& fields);
    void shape(QString& fields);
    void point(QString& fields);
    void angles(QString& fields);
    void listMesh(QString& fields);
    void spacer(QString& fields);
    void mountPart(QString& fields);

    void startPosition();
    void finishPosition();
    void subtractBar(std::size_t at);
    void subtractMesh(std::size_t at);
    bool connectorsEqual(const SM_POS& known) const;
    bool shapesEqual(const SM_POS& known, const SM_POS& subtracted, bool bar) const;
    bool pointsEqual(const BIEGEFORM& known) const;
    /// The counts left of the variants of `known` once the subtracted bar's are taken off; none where the variants
    /// are not the same, or where the rests above nothing differ between them.
    std::optional<std::vector<int>> remainingVariantCounts(const SM_POS& known) const;
    /// Whether the variant counts `left` (none where the subtracted bar gives no variants) fit in what the bar
    /// `known` keeps: variants that added up to the bar must still add up to it, and variants that fitted in it must
    /// still fit, or the difference cannot tell which pieces are gone.
    bool variantsFitTheRest(const SM_POS& known, const std::vector<int>& left) const;
    /// Lowers the connecting elements of the position `known`, and those its list prints, by the subtracted bar's.
    void lowerConnectors(SM_POS& known);
    int multiplier() const;

    /// A line of the file with its number, from 1.
    struct Line {
        int number = 0;
        QString text;
    };

    CKoltDoc& doc_;
    kolt::LineReader lines_;
    /// The entries of the document's tables by their keys: a line looks at those of its own key alone, and the
    /// entries it takes off leave the tables once the whole list is read.
    kolt::KeyedEntries bars_, meshes_, spacers_, mountParts_;
    Line current_;
    /// The line that began the position being read; its subtraction is made when the next one begins.
    Line positionAt_;
    /// Where a refused subtraction began, to be named instead of the line read when it was made.
    std::optional<Line> refusedAt_;
    bool programSeen_ = false;
    bool otherProgram_ = false;
    Kind last_ = Kind::none;
    SM_POS bar_, mesh_;
    std::optional<std::size_t> matchedBar_, matchedMesh_;
    int currentMember_ = kolt::none;
    kolt::MemberNames memberNames_;
    std::vector<VERB_ELEM> connectors_;  ///< the subtracted bar's connecting elements, keyed but not stored
    std::vector<VARL> variants_;
    std::vector<XABSCHN> points_;
    std::vector<CKoltDoc::VaryingValue> varying_;
    std::vector<float> pendingLegs_;
    std::size_t legsTaken_ = 0;
    VARL variant_;
};

const DifferenceReader::Record DifferenceReader::records[] = {
    {"MEMB", &DifferenceReader::member, false},      {"P", &DifferenceReader::bar, false},
    {"M", &DifferenceReader::mesh, false},           {"VAX", &DifferenceReader::varying, true},
    {"VAXL", &DifferenceReader::variantLine, true},  {"VAXA", &DifferenceReader::namedVariant, true},
    {"VERB", &DifferenceReader::connector, false},    {"BGFM", &DifferenceReader::shape, true},
    {"BGKO", &DifferenceReader::point, true},        {"BGKW", &DifferenceReader::angles, true},
    {"LILR", &DifferenceReader::listMesh, true},     {"A", &DifferenceReader::spacer, false},
    {"EBT", &DifferenceReader::mountPart, false},
};

DifferenceReader::Outcome DifferenceReader::read() {
    try {
        while (!otherProgram_) {
            std::optional<QString> next = lines_.line();
            if (!next)
                break;
            current_ = {lines_.lineNumber(), std::move(*next)};
            kolt::fields::nameLineCutAtCarriageReturn(lines_.textAfterCarriageReturn(), current_.number);
            if (!current_.text.isEmpty())
                readLine(current_.text);
        }
        // A file without the program line is no steel list, as the list's own reader holds too.
        if (otherProgram_ || !programSeen_)
            return Outcome::otherProgram;
        finishPosition();
        bars_.removeTakenOff(doc_.m_BarPositions);
        meshes_.removeTakenOff(doc_.m_MeshPositions);
        spacers_.removeTakenOff(doc_.m_Spacers);
        mountParts_.removeTakenOff(doc_.m_MountParts);
        return Outcome::subtracted;
    } catch (const kolt::UnusableValue& unusable) {
        const Line& refused = refusedAt_ ? *refusedAt_ : current_;
        kolt::showUnusableValue(unusable, kolt::RefusedList::differenceList, refused.number, refused.text);
        return Outcome::refused;
    }
}

void DifferenceReader::readLine(const QString& line) {
    if (!programSeen_) {
        QString fields = line.toUpper();
        if (token(fields) != QLatin1String("PROG")) return;
        kolt::nameWordsCutAtNul(line, current_.number);
        programSeen_ = token(fields) == QLatin1String("KOLT");
        otherProgram_ = !programSeen_;
        return;
    }
    static const std::unordered_map<QString, const Record*> byKey = [] {
        std::unordered_map<QString, const Record*> table;
        for (const Record& record : records) table.emplace(QString::fromLatin1(record.key), &record);
        return table;
    }();
    // A key that goes on past a NUL is read up to it, as every other word is; one cut to no key of a line leaves
    // the line out.
    kolt::fields::nameWordCutAtNul(line, 0, current_.number);
    QString fields = line;
    const QString key = token(fields).toUpper();
    const auto found = byKey.find(key);
    if (found == byKey.end())
        kolt::fields::nameKeyWithControl(key, line, current_.number);
    if (found == byKey.end() || (found->second->needsShapes && !doc_.m_ShapesPresent))
        return;
    (this->*found->second->handler)(fields);
}

int DifferenceReader::multiplier() const {
    const MEMBER* member = entryAt(doc_.m_Members, currentMember_);
    return member ? std::max(1, member->multiplier) : 1;
}

void DifferenceReader::member(QString& fields) {
    kolt::nameWordsCutAtNul(fields, current_.number);
    currentMember_ = memberNames_.take(fields, doc_.m_Members);
}

void DifferenceReader::startPosition() {
    finishPosition();
    positionAt_ = current_;
    doc_.ResetCurrentShape();
    points_.clear();
    pendingLegs_.clear();
    legsTaken_ = 0;
}

void DifferenceReader::bar(QString& fields) {
    startPosition();
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    bar_ = kolt::parseBarLine(fields, doc_.m_DefaultBarGrade, multiplier()).position;
    kolt::requireUsable(bar_);
    if (markCut)
        nameMarkCutAtNul(bar_.mark, current_.number);
    kolt::nameWordsAfterTheMarkCutAtNul(fields, current_.number);
    connectors_.clear();
    variants_.clear();
    varying_.clear();
    last_ = Kind::bar;
    const auto& bars = doc_.m_BarPositions;
    matchedBar_ = bars_.first(barKey(bar_), [&](std::size_t at) {
        return bar_.lengthMode == kolt::runningMetres || near(bars[at].length, bar_.length);
    });
    if (matchedBar_) bar_.typeIndex = bars[*matchedBar_].typeIndex;
}

void DifferenceReader::mesh(QString& fields) {
    startPosition();
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    mesh_ = kolt::parseMeshLine(fields, doc_.m_DefaultMeshGrade, multiplier(),
                                QVX_KoltGlobals::instance()->fileFormatVersion);
    kolt::requireUsable(mesh_);
    if (markCut)
        nameMarkCutAtNul(mesh_.mark, current_.number);
    kolt::nameWordsAfterTheMarkCutAtNul(fields, current_.number);
    last_ = Kind::mesh;
    const auto& meshes = doc_.m_MeshPositions;
    matchedMesh_ = meshes_.first(meshKey(mesh_), [&](std::size_t at) {
        return near(meshes[at].width, mesh_.width) && near(meshes[at].length, mesh_.length);
    });
}

void DifferenceReader::varying(QString& fields) {
    kolt::nameWordsCutAtNul(fields, current_.number);
    doc_.ReadVaryingDimensions(fields, doc_.m_CurrentShape, varying_);
}

void DifferenceReader::variant(bool named, QString& fields) {
    kolt::nameWordsCutAtNul(fields, current_.number);
    doc_.ReadVariableLengthLine(named, fields, doc_.m_CurrentShape, varying_, variant_);
    kolt::requireUsable(variant_);
    variants_.push_back(variant_);
    bar_.variantCount = static_cast<int>(variants_.size());
    if (variants_.size() > 1) return;
    bar_.firstVariant = 0;
    doc_.ApplyFirstVariant(doc_.m_CurrentShape, bar_, varying_, variant_, pendingLegs_);
}

void DifferenceReader::connector(QString& fields) {
    if (last_ != Kind::bar || !matchedBar_) return;
    kolt::nameWordsCutAtNul(fields, current_.number);
    VERB_ELEM element = kolt::parseConnectorLine(fields, bar_.count);
    doc_.KeyConnectingElement(element, bar_);
    connectors_.push_back(element);
    const int index = static_cast<int>(connectors_.size()) - 1;
    bar_.connectorCount = index + 1;
    if (index == 0) bar_.firstConnector = index;
    if (index == 1) bar_.secondConnector = index;
}

void DifferenceReader::shape(QString& fields) {
    SM_POS& position = last_ == Kind::bar ? bar_ : mesh_;
    const std::optional<std::size_t>& matched = last_ == Kind::bar ? matchedBar_ : matchedMesh_;
    if (last_ == Kind::none || !matched) return;
    const auto& table = last_ == Kind::bar ? doc_.m_BarPositions : doc_.m_MeshPositions;
    const float length = table[*matched].length;
    kolt::nameWordsCutAtNul(fields, current_.number);
    doc_.ReadShapeLine(fields, doc_.m_CurrentShape, variant_, pendingLegs_);
    kolt::requireUsable(doc_.m_CurrentShape);
    for (const float leg : pendingLegs_)
        kolt::requireSize(leg);
    doc_.ComputeLengthCorrection(doc_.m_CurrentShape, length);
    position.shapeIndex = 0;
}

void DifferenceReader::point(QString& fields) {
    kolt::nameWordsCutAtNul(fields, current_.number);
    XABSCHN point;
    doc_.ReadLegLine(fields, point, doc_.m_CurrentShape.shapeNumber);
    point.laenge = legsTaken_ < pendingLegs_.size() ? pendingLegs_[legsTaken_++] : 0.0f;
    kolt::requireUsable(point);
    if (!points_.empty())
        kolt::requireUsableArc(points_.back(), point);
    points_.push_back(point);
    if (points_.size() == 1) doc_.m_CurrentShape.values[0] = 0;
    doc_.m_CurrentShape.values[1] = static_cast<float>(points_.size());
}

void DifferenceReader::angles(QString& fields) {
    kolt::nameWordsCutAtNul(fields, current_.number);
    doc_.ReadShapeAngles(fields, doc_.m_CurrentShape.angle1, doc_.m_CurrentShape.angle2);
    kolt::requireUsable(doc_.m_CurrentShape);
}

void DifferenceReader::listMesh(QString&) {
    // The list-mesh layout belongs to the mesh type, which subtracting leaves as it is; so does its transverse
    // line, where the layout has one.
    std::optional<QString> next = lines_.physicalLine();
    if (next && token(*next).toUpper() != QLatin1String("LIQU"))
        lines_.putBackPhysicalLine();
    else if (next)
        kolt::fields::nameLineCutAtCarriageReturn(lines_.textAfterCarriageReturn(), lines_.physicalLineNumber());
}

void DifferenceReader::spacer(QString& fields) {
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    const ABSTANDHALTER spacer = kolt::parseSpacerLine(fields);
    kolt::requireUsable(spacer);
    if (markCut)
        nameMarkCutAtNul(spacer.name, current_.number);
    kolt::nameWordsAfterTheMarkCutAtNul(fields, current_.number);
    const std::optional<std::size_t> at = spacers_.first(spacerKey(spacer), [](std::size_t) { return true; });
    if (!at) return;
    ABSTANDHALTER& equal = doc_.m_Spacers[*at];
    equal.count = kolt::mergedCount(equal.count, -spacer.count, equal.name);
    if (equal.count < 1) spacers_.takeOff(*at);
}

void DifferenceReader::mountPart(QString& fields) {
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    const EINBAUTEIL part = kolt::parseMountPartLine(fields);
    kolt::requireUsable(part);
    if (markCut)
        nameMarkCutAtNul(part.position, current_.number);
    kolt::nameWordsAfterTheMarkCutAtNul(fields, current_.number);
    const auto key = doc_.m_SegmentName.isEmpty() ? mountPartKey(part) : segmentPartKey(part);
    const std::optional<std::size_t> at = mountParts_.first(key, [](std::size_t) { return true; });
    if (!at) return;
    EINBAUTEIL& equal = doc_.m_MountParts[*at];
    const double before = equal.quantity;
    const double left = kolt::mergedQuantity(before, -part.quantity, equal.position);
    // Kept as its decimals, as a running length is: 1001.0005 less 1000 leaves 1.0004999999999882 in binary.
    equal.quantity = asItsDecimals(left, before, part.quantity);
    if (nothingLeft(left, before))
        mountParts_.takeOff(*at);
}

void DifferenceReader::finishPosition() {
    try {
        if (matchedBar_) subtractBar(*matchedBar_);
        if (matchedMesh_) subtractMesh(*matchedMesh_);
    } catch (const kolt::UnusableValue&) {
        refusedAt_ = positionAt_;
        throw;
    }
    matchedBar_.reset();
    matchedMesh_.reset();
}

void DifferenceReader::subtractBar(std::size_t at) {
    SM_POS& known = doc_.m_BarPositions[at];
    // The grade as read: the printed grade text carries the marks that the options append after reading. A line
    // without connecting elements is one that the list read first merged into the position whatever its
    // elements, so only a line that gives elements must give the position's.
    if (known.grade != bar_.grade) return;
    if (!connectors_.empty() && (known.connectorCount != bar_.connectorCount || !connectorsEqual(known))) return;
    if (!shapesEqual(known, bar_, true)) return;
    const std::optional<std::vector<int>> counts = remainingVariantCounts(known);
    if (!counts || !variantsFitTheRest(known, *counts)) return;
    for (std::size_t i = 0; i < counts->size(); ++i)
        doc_.m_Variants[static_cast<std::size_t>(known.firstVariant) + i].count = (*counts)[i];
    lowerConnectors(known);
    bool gone = false;
    if (known.lengthMode == kolt::runningMetres) {
        // In the decimals the lengths were written in, and kept so: their floats, taken off line by line, would add
        // up their roundings, and 7 m less 20 times 0.35 m would leave 1.25e-6 m; past 16 km a float of the rest is
        // up to a millimetre off.
        const double before = double(known.count) * kolt::writtenLength(known);
        const double taken = double(bar_.count) * kolt::writtenDecimal(bar_.length);
        const double left = kolt::mergedRunningMetres(before, -taken, known.mark);
        known.restInOneBar = known.restInOneBar || !near(left, kolt::writtenLength(known));
        known.restMetres = asItsDecimals(left, before, taken);
        known.length = static_cast<float>(*known.restMetres);
        known.count = 1;
        gone = nothingLeft(left, before);
    } else {
        known.count = kolt::mergedCount(known.count, -bar_.count, known.mark);
        // A line of no pieces takes none off, and leaves the variants as the list gave them.
        known.piecesTakenOff = known.piecesTakenOff || bar_.count != 0;
        gone = known.count < 1;
    }
    if (gone) bars_.takeOff(at);
}

void DifferenceReader::subtractMesh(std::size_t at) {
    SM_POS& known = doc_.m_MeshPositions[at];
    if (!shapesEqual(known, mesh_, false)) return;
    known.count = kolt::mergedCount(known.count, -mesh_.count, known.mark);
    if (known.count < 1) meshes_.takeOff(at);
}

bool DifferenceReader::connectorsEqual(const SM_POS& known) const {
    for (std::size_t k = 0; k < connectors_.size(); ++k) {
        const VERB_ELEM* element = entryAt(doc_.m_Connectors, k == 0 ? known.firstConnector : known.secondConnector);
        if (!element || !sameElement(*element, connectors_[k])) return false;
    }
    return true;
}

bool DifferenceReader::shapesEqual(const SM_POS& known, const SM_POS& subtracted, bool bar) const {
    const BIEGEFORM* stored = entryAt(doc_.m_Shapes, known.shapeIndex);
    if (subtracted.shapeIndex != 0 || !stored) return true;
    const BIEGEFORM& shape = doc_.m_CurrentShape;
    if (stored->shapeNumber != shape.shapeNumber || stored->startHookType != shape.startHookType ||
        stored->startHookSide != shape.startHookSide || stored->endHookSide != shape.endHookSide ||
        stored->mandrel != shape.mandrel)
        return false;
    const int number = stored->shapeNumber;
    if (number >= 34 && number <= (bar ? 37 : 36)) return pointsEqual(*stored);
    if (bar && number == 39) return true;
    for (int i = 0; i < kolt::segmentCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (stored->flags[at] != shape.flags[at] || !near(stored->values[at], shape.values[at])) return false;
    }
    return true;
}

bool DifferenceReader::pointsEqual(const BIEGEFORM& known) const {
    const int first = kolt::roundToInt(known.values[0]);
    const int count = kolt::roundToInt(known.values[1]);
    if (count == 0) return true;
    if (count != kolt::roundToInt(doc_.m_CurrentShape.values[1])) return false;
    for (int i = 0; i < count; ++i) {
        const XABSCHN* point = entryAt(doc_.m_Sections, first + i);
        const XABSCHN* subtracted = entryAt(points_, i);
        if (!point || !subtracted || !near(point->x, subtracted->x) || !near(point->y, subtracted->y) ||
            !near(point->bulge, subtracted->bulge))
            return false;
    }
    return true;
}

std::optional<std::vector<int>> DifferenceReader::remainingVariantCounts(const SM_POS& known) const {
    std::vector<int> counts;
    if (variants_.empty()) return counts;
    if (known.variantCount != static_cast<int>(variants_.size())) return std::nullopt;
    std::optional<int> commonDifference;
    for (std::size_t i = 0; i < variants_.size(); ++i) {
        const VARL* stored = entryAt(doc_.m_Variants, known.firstVariant + static_cast<int>(i));
        const VARL& subtracted = variants_[i];
        if (!stored) return std::nullopt;
        const int difference = kolt::mergedCount(stored->count, -subtracted.count, known.mark);
        if (difference > 0) {
            if (commonDifference && *commonDifference != difference) return std::nullopt;
            commonDifference = difference;
        }
        // A variant of which nothing is left counts no pieces, so that the variants add up to the bar that is left.
        const int count = std::max(difference, 0);
        if (!near(stored->length, subtracted.length)) return std::nullopt;
        for (const CKoltDoc::VaryingValue& entry : varying_) {
            const auto at = static_cast<std::size_t>(entry.number - 1);
            if (!near(stored->values[at], subtracted.values[at])) return std::nullopt;
        }
        counts.push_back(count);
    }
    return counts;
}

bool DifferenceReader::variantsFitTheRest(const SM_POS& known, const std::vector<int>& left) const {
    if (known.lengthMode == kolt::runningMetres || known.variantCount <= 0) return true;
    const int rest = kolt::mergedCount(known.count, -bar_.count, known.mark);
    if (rest < 1) return true;
    long long before = 0;
    for (int i = 0; i < known.variantCount; ++i) {
        if (const VARL* stored = entryAt(doc_.m_Variants, known.firstVariant + i)) before += stored->count;
    }
    // A subtracted bar that gives no variants leaves them as they are.
    const long long after = left.empty() ? before : std::accumulate(left.begin(), left.end(), 0LL);
    if (before > known.count) return true;
    return before == known.count ? after == rest : after <= rest;
}

void DifferenceReader::lowerConnectors(SM_POS& known) {
    for (const VERB_ELEM& element : connectors_) {
        const auto equal = doc_.FindConnectingElement(element);
        if (equal == doc_.m_Connectors.end()) continue;
        equal->count = std::max(0, kolt::mergedCount(equal->count, -element.count, known.mark));
        kolt::addConnectorUse(known, static_cast<int>(equal - doc_.m_Connectors.begin()), -element.count);
    }
}

}  // namespace

void CKoltDoc::AddHeadLine(const QString& line) {
    constexpr int headLineLimit = 10;
    constexpr int headLinesCutText = 157;
    if (m_HeadLines.size() < headLineLimit) {
        m_HeadLines.append(line);
        return;
    }
    // Lists have always kept their last line in the tenth place; the lines it replaces are lost, so say so once.
    if (!m_HeadLinesCut)
        qvx_t_userDialogs().message(koltMessage(headLinesCutText, QString::number(headLineLimit)),
                                    QVX_T_UserDialogs::Ok);
    m_HeadLinesCut = true;
    m_HeadLines.last() = line;
}

bool CKoltDoc::SubtractDifferenceList() {
    QVX_QT_Unopened met = QVX_QT_Unopened::missing;
    std::optional<kolt::LineReader> lines = kolt::LineReader::open(m_DifferenceFile, kolt::TextMode::unicode, &met);
    if (!lines) {
        kolt::showListNotRead(m_DifferenceFile, met);
        return false;
    }
    const SubtractedTables before(*this);
    switch (DifferenceReader(*this, std::move(*lines)).read()) {
        case DifferenceReader::Outcome::subtracted:
            break;
        case DifferenceReader::Outcome::otherProgram:
            if (QVX_KoltGlobals::instance()->batchSilence == 0)
                showMessage(notASteelList);
            return false;
        case DifferenceReader::Outcome::refused:
            before.restore(*this);
            return false;
    }
    const int separator = std::max(m_DifferenceFile.lastIndexOf(u'/'), m_DifferenceFile.lastIndexOf(u'\\'));
    const QString title = differenceTitleText < static_cast<int>(m_aLanguageTexts.size())
                              ? m_aLanguageTexts[differenceTitleText]
                              : QString();
    AddHeadLine(title + ":" + m_DifferenceFile.mid(std::max(separator, 0)));
    m_Options.m_RecomputeSketch = 1;
    return true;
}

void CKoltDoc::ReadDifferenceKlt() {
    if (SubtractDifferenceList()) RebuildReport();
}

#include "reader/value_limits.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

// The module's texts that name what a line holds, and the message around them.
constexpr int countText = 252;
constexpr int numberText = 253;
constexpr int weightText = 254;
constexpr int quantityText = 255;
constexpr int arcFactorText = 256;
constexpr int radiusText = 257;
constexpr int mergedCountText = 258;
constexpr int mergedLengthText = 266;
constexpr int mergedVariantsText = 248;
constexpr int planCopiesText = 268;
constexpr int lengthText = 274;
constexpr int memberMultiplierText = 275;
/// Of a steel list, of the list a difference list subtracts, of a summary file.
constexpr int refusedLineTexts[] = {250, 251, 269};

[[noreturn]] void refuse(const QString& what) {
    throw UnusableValue(what.toStdString());
}

/// Refuses `value`, named by the module's text `number` with "%1" in it.
template <typename Value>
[[noreturn]] void refuse(int number, Value value) {
    refuse(koltMessage(number, QStringLiteral("%1").arg(value)));
}

void requireSizes(std::initializer_list<double> values) {
    for (const double value : values)
        requireSize(value);
}

/// Refuses a length or width below zero: no bar or mesh has one, and it would take its weight off the totals.
void requireExtent(double value) {
    requireSize(value);
    if (value < 0)
        refuse(lengthText, value);
}

/// Whether `text`, blanks around it aside, is one decimal number, or holds no number at all; `value` is the number
/// read. A blank or tab inside it ("'6 25'", a quoted field) and a hexadecimal form ("0x10") go on past the decimal
/// number at its start.
bool endsWithItsNumber(const QString& text, double& value) {
    return readNumber(text, value) != NumberText::more;
}

/// Whether `text` is the number that its first digits give as `whole`: "nan", "inf", "1e308", "2e3", "2.5" and
/// "1e-3" are other numbers, which would read as none or a few; "2.0" is the same. So is a number whose digits go
/// on past it, as "1,000" and "2,5" do; a text that holds no number at all reads as 0, as an empty field does.
bool readsAsItsDigits(const QString& text, long long whole) {
    double value = 0;
    return endsWithItsNumber(text, value) && value == static_cast<double>(whole);
}

template <std::size_t n>
void requireSizes(const std::array<float, n>& values) {
    for (const float value : values)
        requireSize(value);
}

}  // namespace

void requireCount(long long count) {
    if (count > mostPieces || count < -mostPieces)
        refuse(countText, count);
}

int countOf(const QString& text) {
    const int count = leadingInt(text);
    // A count beyond the bound is refused by its bound, with the count it reads as.
    if (count < -mostPieces || count > mostPieces)
        return count;
    if (!readsAsItsDigits(text, count))
        refuse(countText, text.trimmed());
    return count;
}

int wholeOf(const QString& text) {
    const int whole = leadingInt(text);
    if (!readsAsItsDigits(text, whole))
        refuse(numberText, text.trimmed());
    return whole;
}

double decimalOf(const QString& text) {
    double value = 0;
    if (!endsWithItsNumber(text, value))
        refuse(numberText, text.trimmed());
    return value;
}

int requirePlanCopies(const QString& text) {
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?[0-9]+"));
    const QRegularExpressionMatch number = leadingNumber.match(text.trimmed());
    bool whole = false;
    const long long copies = number.hasMatch() ? number.captured().toLongLong(&whole) : -1;
    if (!whole || copies < 0 || copies > mostPlanCopies || !readsAsItsDigits(text, copies))
        refuse(planCopiesText, text.trimmed());
    return static_cast<int>(copies);
}

int requireMemberMultiplier(const QString& text) {
    const int multiplier = leadingInt(text);
    if (multiplier > mostPieces || !readsAsItsDigits(text, multiplier))
        refuse(memberMultiplierText, text.trimmed());
    return multiplier;
}

void requireUsableWeightRow(double weight, double quantity) {
    if (!(quantity >= 0 && quantity <= mostPlanCopies && quantity == std::floor(quantity)))
        refuse(quantityText, quantity);
    if (!(std::fabs(weight) <= heaviestWeightRow))
        refuse(weightText, weight);
}

void requireTotalQuantity(double quantity) {
    if (!(std::fabs(quantity) <= double(mostTotalPieces)))
        refuse(quantityText, quantity);
}

void requireTotalCount(long long count) {
    if (count > mostTotalPieces || count < -mostTotalPieces)
        refuse(countText, count);
}

void requireAngle(double radians) {
    if (!std::isfinite(radians))
        refuse(numberText, radians);
}

void requireListedCount(long long count) {
    if (count < 0)
        refuse(countText, count);
}

void requireListedQuantity(double quantity) {
    if (quantity < 0)
        refuse(quantityText, quantity);
}

void requireSize(double value) {
    if (!(std::fabs(value) <= largestSize))
        refuse(numberText, value);
}

void requireUsable(const SM_POS& position) {
    requireCount(position.count);
    requireSize(position.diameter);
    // A diameter below zero is no bar's; the BVBS file would send it, and a mandrel below zero, to the machine.
    if (position.diameter < 0)
        refuse(numberText, position.diameter);
    requireExtent(position.length);
    requireExtent(position.width);
    // A mesh line gives the weight per square metre, which is never below zero; a bar line none.
    if (!(position.weight >= 0 && position.weight <= largestSize))
        refuse(weightText, position.weight);
}

void requireUsable(const ABSTANDHALTER& spacer) {
    requireCount(spacer.count);
    // No spacer weighs less than nothing; such a weight would be taken off the spacers' sum.
    if (!(spacer.weightPerPiece >= 0 && spacer.weightPerPiece <= largestSize))
        refuse(weightText, spacer.weightPerPiece);
}

void requireUsable(const EINBAUTEIL& part) {
    if (!(std::fabs(part.quantity) <= mostPieces))
        refuse(quantityText, part.quantity);
}

bool isAngleValue(int shapeNumber, std::size_t index) {
    // The value of each shape that is an angle in degrees.
    constexpr std::pair<int, std::size_t> angleValues[] = {{12, 2}, {14, 4}, {16, 6}, {28, 3}, {29, 3}, {32, 1}};
    return std::find(std::begin(angleValues), std::end(angleValues), std::pair{shapeNumber, index}) !=
           std::end(angleValues);
}

bool drawsLegsOfItsValues(int shapeNumber) {
    return (shapeNumber >= 1 && shapeNumber < firstShapeOfNoValueLegs) || shapeNumber == radiusBendShape ||
           shapeNumber == roundStirrupShape;
}

void requireUsable(const BIEGEFORM& shape) {
    requireSizes(shape.values);
    // A leg is drawn, printed and sent as long as its value's size, so one below zero would be bent the other way.
    if (drawsLegsOfItsValues(shape.shapeNumber)) {
        for (std::size_t i = 0; i < shape.values.size(); ++i) {
            if (shape.flags[i] >= 0 && !isAngleValue(shape.shapeNumber, i))
                requireExtent(shape.values[i]);
        }
    }
    requireSizes({shape.mandrel, shape.angle1, shape.angle2, shape.extra1, shape.extra2, shape.extra3,
                  shape.startHookLength, shape.endHookLength});
}

void requireUsable(const XABSCHN& point) {
    requireSizes({point.x, point.y, point.z, point.laenge});
    if (!(std::fabs(point.bulge) <= largestBulge))
        refuse(arcFactorText, point.bulge);
}

void requireUsableArc(const XABSCHN& from, const XABSCHN& to) {
    if (from.bulge == 0)
        return;
    const double chord = std::hypot(double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z);
    const double bulge = std::fabs(double(from.bulge));
    const double radius = (bulge * bulge + 1) * chord / (4 * bulge);
    if (!(radius <= largestSize))
        refuse(radiusText, radius);
}

void requireUsable(const VARL& variant) {
    requireCount(variant.count);
    requireExtent(variant.length);
    requireSizes(variant.values);
    requireSizes(variant.radii);
}

void requireUsable(const DOZE& layout) {
    requireSizes({layout.ak, layout.lk, layout.innerDiameterL, layout.edgeDiameterL, layout.innerDiameterQ,
                  layout.edgeDiameterQ});
    // Spacings and overhangs in millimetres, and the counts of edge bars.
    for (const int whole : {layout.spacingL, layout.spacingQ, layout.overhangLeftL, layout.overhangRightL,
                            layout.overhangLeftQ, layout.overhangRightQ, layout.edgeBarsLeftL, layout.edgeBarsRightL,
                            layout.edgeBarsLeftQ, layout.edgeBarsRightQ})
        requireSize(whole / 1000.0);
}

bool sameVariant(const VARL& a, const VARL& b) {
    return a.name == b.name && a.length == b.length && a.values == b.values && a.radii == b.radii;
}

void refuseRepeatedVariants(const QString& mark) {
    refuse(koltMessage(mergedVariantsText, mark));
}

int mergedCount(int count, int added, const QString& mark) {
    const long long sum = static_cast<long long>(count) + added;
    if (sum > mostPieces || sum < -mostPieces)
        refuse(koltMessage(mergedCountText, QString::number(sum), mark));
    return static_cast<int>(sum);
}

double mergedQuantity(double quantity, double added, const QString& mark) {
    const double sum = quantity + added;
    if (!(std::fabs(sum) <= mostPieces))
        refuse(koltMessage(mergedCountText, QString::number(sum), mark));
    return sum;
}

double mergedRunningMetres(double metres, double added, const QString& mark) {
    const double sum = metres + added;
    if (!(std::fabs(sum) <= double(mostPieces) * largestSize))
        refuse(koltMessage(mergedLengthText, QString::number(sum, 'f', 2), mark));
    return sum;
}

void showUnusableValue(const UnusableValue& unusable, RefusedList list, int lineNumber, const QString& line) {
    // One arg() for all, so that a "%1" in a mark the value quotes is not filled in with the line number.
    qvx_t_userDialogs().message(koltMessage(refusedLineTexts[static_cast<int>(list)],
                                            QString::fromStdString(unusable.what()), QString::number(lineNumber), line),
                                QVX_T_UserDialogs::Ok);
}

}  // namespace kolt

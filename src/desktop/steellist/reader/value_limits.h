#pragma once
// The values of a steel list that the module can work with. A list from a damaged file can hold counts and
// sizes that no bending shop makes, or numbers that are no numbers at all; the reader refuses such a line
// before anything is sized by it (the cutting sketch makes one field per mesh piece, the BVBS records hold
// millimetres in 32 bits).

#include <cstddef>
#include <stdexcept>

#include "reader/records.h"

namespace kolt {

/// The most pieces of one position, also of equal lines merged into it: far more than one list of a drawing
/// holds, and few enough for the cutting sketch to place them all in moments.
inline constexpr int mostPieces = 100000;
/// The largest size in the list's units (metres; millimetres for a bar diameter); a kilometre is more than any
/// bar, mesh or leg.
inline constexpr double largestSize = 1000.0;
/// The largest arc factor of a free-form point (the tangent of a quarter of its angle), that of an arc of
/// 359.95 degrees.
inline constexpr double largestBulge = 4600.0;
/// The most identical copies of one plan: far more than a project builds of one drawing, and few enough that the
/// pieces of a position in all of them (`mostPieces` each) stay within a count.
inline constexpr int mostPlanCopies = 10000;
/// The heaviest weight row that one steel list stores in a project database, in kg: a million tonnes, more than
/// the reinforcement of any structure.
inline constexpr double heaviestWeightRow = 1e9;
/// The most pieces of a mount part or connecting element of one plan in a project total: every copy of the plan
/// holding the most pieces of a position. Within an int.
inline constexpr long long mostTotalPieces = static_cast<long long>(mostPieces) * mostPlanCopies;

/// A value that a list cannot have; `what()` names it in the words of the reader's message.
class UnusableValue : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Throws unless `count` has at most `mostPieces` pieces either way.
void requireCount(long long count);
/// The count that `text` gives, read as a whole number at its start (0 when none, beyond 32 bits the largest
/// one); throws when the text is a number other than that count, such as "nan", "inf", "1e308", "1e3", "2.5" or
/// "1,000", which would otherwise read as a few pieces or none.
int countOf(const QString& text);
/// The whole number that `text` gives, read at its start (0 when none), as a list mesh's spacings, overhangs and
/// edge bars are; throws when the text is another number ("nan", "1.5e2", "2.5", "2,00"), which would be printed
/// as its first digits.
int wholeOf(const QString& text);
/// The decimal number that `text` gives, read at its start (0 when none), as a length, diameter, weight, angle or
/// coordinate of a list is; throws when characters the list's numbers never hold go on past it, as a decimal comma
/// ("6,25"), a unit ("6.25m") or a blank and more ("6 25") does, which would be cut, drawn and sent as the number
/// before them, or when it is hexadecimal ("0x10").
double decimalOf(const QString& text);
/// Throws when a bar or mesh line, a variant or a spacer of the list being opened gives `count` below zero: no bar is
/// bent fewer than none times, the BVBS file would send the count to the machine, and the pieces and weight would come
/// off the totals. Only a list subtracted from it may.
void requireListedCount(long long count);
/// Throws when a mount part of the list being opened gives `quantity` below zero, which would come off the
/// totals. Only a list subtracted from it may.
void requireListedQuantity(double quantity);
/// Throws unless `radians` is a finite number: an angle of none would bend every hook of the list into no shape.
void requireAngle(double radians);
/// The copies of a plan that `text` gives, read as a whole number at its start; throws unless it starts with
/// one from 0 to `mostPlanCopies` and is no other number ("1e3").
int requirePlanCopies(const QString& text);
/// The multiplier of a member that `text` gives, read as a whole number at its start (0 when none); throws when
/// it is more than `mostPieces`: no position has that many pieces, so none would have a piece in each member; and
/// when the text is another number than its first digits ("nan", "1e308", "2.5").
int requireMemberMultiplier(const QString& text);
/// Throws unless a stored weight row's `weight` is finite and at most `heaviestWeightRow` either way, and its
/// `quantity`, the plan copies it stands for, a whole number from 0 to `mostPlanCopies`.
void requireUsableWeightRow(double weight, double quantity);
/// Throws unless the `quantity` of a mount part of one plan in a total is at most `mostTotalPieces` either way.
void requireTotalQuantity(double quantity);
/// Throws unless the `count` of a connecting element of one plan in a total is at most `mostTotalPieces` either
/// way.
void requireTotalCount(long long count);
/// Throws unless `value` is finite and at most `largestSize` either way.
void requireSize(double value);

void requireUsable(const SM_POS& position);
void requireUsable(const ABSTANDHALTER& spacer);
void requireUsable(const EINBAUTEIL& part);
void requireUsable(const BIEGEFORM& shape);
/// Shapes from this number on are spirals, free forms or have no legs drawn from their values, but two.
inline constexpr int firstShapeOfNoValueLegs = 30;
/// The bend on a radius between two legs, whose radius and legs are its values as well.
inline constexpr int radiusBendShape = 32;
/// The round stirrup, drawn as a circle of its first value's diameter that overlaps itself by its second.
inline constexpr int roundStirrupShape = 33;
/// Whether shape `shapeNumber` draws its legs from its values: every value in use is then a length, which is
/// never below zero, unless it is an angle.
bool drawsLegsOfItsValues(int shapeNumber);
/// Whether value `index` (from 0) of shape `shapeNumber` is an angle in degrees, which may turn either way.
bool isAngleValue(int shapeNumber, std::size_t index);
void requireUsable(const XABSCHN& point);
/// Throws unless the arc from `from` to `to`, when `from` starts one, has a radius of at most `largestSize`:
/// an arc factor all but 0 makes an arc of a radius no bending shop bends and no BVBS record holds.
void requireUsableArc(const XABSCHN& from, const XABSCHN& to);
void requireUsable(const VARL& variant);
void requireUsable(const DOZE& layout);

/// The list a refused line stands in.
enum class RefusedList { steelList, differenceList, summaryFile };

/// Tells the user which value of `line`, line `lineNumber` of the file of `list`, the file cannot have.
void showUnusableValue(const UnusableValue& unusable, RefusedList list, int lineNumber, const QString& line);

/// Whether two variants of one bar are the same but for their counts.
bool sameVariant(const VARL& a, const VARL& b);
/// Throws, naming `mark`, for a repeated line of a variant bar whose variants are not those of its first line:
/// its pieces could not be told apart by variant.
[[noreturn]] void refuseRepeatedVariants(const QString& mark);

/// The sum of two counts of one position; throws, naming `mark`, when it has more than `mostPieces` pieces.
int mergedCount(int count, int added, const QString& mark);
/// The sum of two quantities of one mount part; throws, naming `mark`, when it is more than `mostPieces`.
double mergedQuantity(double quantity, double added, const QString& mark);
/// The sum of two lengths of a position given in running metres; throws, naming `mark`, when it is more than
/// `mostPieces` bars of `largestSize` either way, the most that lines of a list add up to.
double mergedRunningMetres(double metres, double added, const QString& mark);

}  // namespace kolt

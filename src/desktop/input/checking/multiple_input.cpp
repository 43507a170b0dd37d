#include "multiple_input.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "decimal_steps.h"
#include "qvx/units/factor_scaling.h"

namespace qvx::h {
namespace {

// A loop value this close to TO, in increments, is TO itself.
constexpr double loop_end_tolerance = 1e-9;
// A two-part loop's first step lies beyond FROM by more than this part of the increment.
constexpr double first_step_margin = 1e-4;

// Read from the front only: the lists of groups nested without a close all end where the text ends, and a
// search from the back would cross the same white space there once for each of them.
bool blank(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Where one symbol of multiple input starts in the whole text, found once: the reader asks from every item and
// every group, and a search from each would cross the rest of the text again. An empty symbol occurs nowhere.
class Occurrences {
  public:
    Occurrences(QStringView text, const QString& symbol) : size_(static_cast<int>(symbol.size())) {
        if (symbol.isEmpty())
            return;
        for (qsizetype at = text.indexOf(symbol); at >= 0; at = text.indexOf(symbol, at + 1))
            starts_.push_back(static_cast<int>(at));
    }
    /// The first start at or after `from` whose symbol ends by `end`; -1 when there is none.
    int next(int from, int end) const {
        const auto found = std::lower_bound(starts_.begin(), starts_.end(), from);
        return found != starts_.end() && *found + size_ <= end ? *found : -1;
    }

  private:
    std::vector<int> starts_;
    int size_;
};

// The right brace that closes a left brace, nesting counted. One scan from a group's left brace finds the
// braces of every group inside it as well, so that nested groups are not scanned once for each level.
class BracePairs {
  public:
    BracePairs(QStringView text, const QString& left, const QString& right) : text_(text), left_(left), right_(right) {}

    /// The position of the right brace that closes the left brace at `open`, or `end` when none does before it.
    int close(int open, int end) {
        if (const auto known = known_.find(open); known != known_.end()) {
            const Pair& pair = known->second;
            if (pair.closed || end <= pair.close)
                return std::min(pair.close, end);
        }
        std::vector<int> unclosed;
        for (int at = open; at < end;) {
            if (symbolAt(at, end, left_)) {
                unclosed.push_back(at);
                at += static_cast<int>(left_.size());
            } else if (!unclosed.empty() && symbolAt(at, end, right_)) {
                known_[unclosed.back()] = {at, true};
                unclosed.pop_back();
                if (unclosed.empty())
                    return at;
                at += static_cast<int>(right_.size());
            } else {
                ++at;
            }
        }
        for (const int left : unclosed)
            known_[left] = {end, false};
        return end;
    }

  private:
    struct Pair {
        int close;  ///< the closing right brace, or where the scan ended without one
        bool closed;
    };
    bool symbolAt(int at, int end, const QString& symbol) const {
        return !symbol.isEmpty() && at + symbol.size() <= end && text_.mid(at, symbol.size()) == symbol;
    }

    QStringView text_;
    const QString& left_;
    const QString& right_;
    std::unordered_map<int, Pair> known_;
};

// One list of the text being read: its part of the whole text, where the next item starts, and how it fares.
// Positions are within the part unless named otherwise.
struct Frame {
    Frame(QStringView list, int at) : text(list), offset(at) {}
    QStringView text;
    int offset;  ///< where `text` starts in the whole text
    int itemStart = 0;
    bool firstItem = true;
    int running = codes::ok;
    bool done = false;
    // The group item waiting for its inner list, and where the inner list's values start.
    int groupBrace = -1;
    int groupClose = -1;
    std::size_t groupValues = 0;
};

struct Outcome {
    // A fault in the innermost list of `stack`; within a group, the group's text is where it lies.
    static Outcome failed(int code, const std::vector<Frame>& stack) {
        Outcome outcome;
        outcome.code = code;
        if (stack.size() > 1) {
            outcome.faultFrom = stack.back().offset;
            outcome.faultTo = stack.back().offset + static_cast<int>(stack.back().text.size()) - 1;
        }
        return outcome;
    }
    int code = codes::ok;
    std::vector<double> values;
    bool changed = false;
    QString rebuilt;
    int faultFrom = -1;  ///< the text of the group a fault lies in; -1 outside groups
    int faultTo = -1;
};

// Values appended up to a cap, so that repeat counts and loops never make more than the list may keep.
class CappedList {
  public:
    CappedList(std::vector<double>* values, std::size_t cap, bool* truncated)
        : values_(values), cap_(cap), truncated_(truncated) {}
    bool add(double value) {
        if (values_->size() >= cap_) {
            *truncated_ = true;
            return false;
        }
        values_->push_back(value);
        return true;
    }

  private:
    std::vector<double>* values_;
    std::size_t cap_;
    bool* truncated_;
};

// A value whose text the check normalised: the span of the whole text it replaces.
struct Edit {
    int from;
    int to;
    QString text;
};

// The distance from `from` to `to` divided by `parts`, made from the ends' own parts where the distance itself
// lies beyond the double range, as it does between ends of opposite sign near the top of it.
double share_of_span(double from, double to, double parts) {
    const double span = to - from;
    return std::isfinite(span) ? span / parts : to / parts - from / parts;
}

// The whole decimal exponent of the distance from `from` to `to`, also where the distance lies beyond the
// double range.
double decade_of_span(double from, double to) {
    const double span = to - from;
    if (std::isfinite(span))
        return std::trunc(std::log10(std::fabs(span)));
    return std::trunc(std::log10(std::fabs(to / 2 - from / 2)) + std::log10(2.0));
}

// The k-th value start + k * increment, made from halves where k steps reach beyond the double range though the
// value itself lies inside it, as the steps from the lowest number towards the highest do.
double loop_value(double start, long long k, double increment) {
    const double steps = static_cast<double>(k) * increment;
    return std::isfinite(steps) ? start + steps : 2 * (start / 2 + static_cast<double>(k) * (increment / 2));
}

// A stored value as a number of a unit whose stored value is `unit`, to the 15 digits a typed number keeps, so
// that 250 mm counts as 250 and not as the 249.99999999999997 of the division. Where those digits lose the value
// (a typed 1.2345678901234567 mm), the number of the unit that gives it back, so a loop's ends keep every digit.
double in_unit(double value, double unit) {
    if (unit == 1.0)
        return value;
    const double typed = QString::number(value / unit, 'g', 15).toDouble();
    return qvx::units::times_factor(typed, unit) == value ? typed : qvx::units::shown_in_unit(value, unit);
}

// What a number holds beside its digits, in a fraction or in front of its decimals.
const QString number_marks = QStringLiteral(" /.+-");

// A text that begins as a number does and has letters behind it, as a number with a unit has: no variable or
// formula, which begin with their names.
bool number_with_letters(const QString& text) {
    const QString t = text.trimmed();
    const bool startsAsNumber = !t.isEmpty() && (t[0].isDigit() || number_marks.contains(t[0]));
    return startsAsNumber && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
}

// Whether a word whose plain check answered `code` is a number of its own: one read, or one too big only in the unit
// a bare number is read in, which the unit behind it may bring into range ("1e308 1/m" where bare numbers are per
// foot).
bool own_number(int code) {
    return code <= 0 || code == codes::exponent_too_big;
}

void worsen(int* running, int warning) {
    *running = std::min(*running, warning);
}

// The multiple-input reader. Groups are read through an explicit stack, so deep nesting needs no call stack;
// every list reads its part of the one text in place and adds its values to the one list of values, so that
// nothing is copied once for each level.
class ListReader {
  public:
    ListReader(const QString& text, const NumberSettings& settings, const StructLineEditMultiInput& multi)
        : text_(text),
          settings_(settings),
          multi_(multi),
          cap_(static_cast<std::size_t>(std::max(multi.maxCount, 0)) + 1),
          braces_(text, multi.leftBrace, multi.rightBrace),
          leftBraces_(text, multi.leftBrace),
          separators_(text, multi.separator),
          multipliers_(text, multi.multiplier) {
        // The limits and the field's refusal of values are for the values the list makes, checked once it is
        // read: a loop's ends may lie beyond them, and its step is no value of the list.
        partSettings_ = settings;
        partSettings_.minVal = 99999.0;
        partSettings_.maxVal = -99999.0;
        partSettings_.checkVal = nullptr;
    }

    Outcome read();
    bool truncated() const { return truncated_; }

  private:
    enum class Step { next_item, open_group, end_of_list, error };

    Step readItem(Frame& f, int* error);
    int finishGroup(Frame& f);
    int readValueItem(Frame& f, int separator, int multiplier);
    int readLoop(const QStringList& parts, std::vector<double>* item, int* warning, QString* normalised, bool* changed,
                 bool firstItem);
    int repeat(const QString& countText, std::size_t first);
    QStringList withUnitsJoined(const QStringList& words) const;
    CheckResult readNumber(const QString& part) const;
    double loopUnit(const QString& first) const;
    double countingUnit(const QString& first, const std::vector<double>& numbers) const;
    Step endItem(Frame& f, int separator);
    QString rebuilt() const;
    /// The first `symbol` at or after `from` that lies within the list of `f`; -1 when there is none.
    static int find(const Occurrences& symbol, const Frame& f, int from) {
        const int at = symbol.next(f.offset + from, f.offset + static_cast<int>(f.text.size()));
        return at < 0 ? -1 : at - f.offset;
    }

    const QString& text_;
    const NumberSettings& settings_;
    const StructLineEditMultiInput& multi_;
    NumberSettings partSettings_;
    std::size_t cap_;
    BracePairs braces_;
    Occurrences leftBraces_;
    Occurrences separators_;
    Occurrences multipliers_;
    std::vector<double> values_;
    std::vector<Edit> edits_;  ///< in text order
    bool truncated_ = false;
};

Outcome ListReader::read() {
    std::vector<Frame> stack;
    stack.emplace_back(QStringView(text_), 0);
    while (true) {
        Frame& f = stack.back();
        int error = 0;
        const Step step = readItem(f, &error);
        if (step == Step::error)
            return Outcome::failed(error, stack);
        if (step == Step::open_group) {
            const int innerStart = f.groupBrace + static_cast<int>(multi_.leftBrace.size());
            f.groupValues = values_.size();
            stack.emplace_back(f.text.mid(innerStart, f.groupClose - innerStart), f.offset + innerStart);
            continue;
        }
        if (step == Step::next_item)
            continue;
        const int running = f.running;
        stack.pop_back();
        if (stack.empty())
            return {running, std::move(values_), !edits_.empty(), rebuilt()};
        // A list's running result holds warnings only, its faults end the reading at once; an empty group is
        // an empty item.
        Frame& outer = stack.back();
        worsen(&outer.running, running == codes::empty ? codes::empty_item : running);
        if (const int code = finishGroup(outer); code > 0)
            return Outcome::failed(code, stack);
    }
}

ListReader::Step ListReader::readItem(Frame& f, int* error) {
    if (f.done)
        return Step::end_of_list;
    if (f.itemStart == 0 && f.firstItem && blank(f.text)) {
        f.running = codes::empty;
        return Step::end_of_list;
    }
    const int i = f.itemStart;
    const int brace = find(leftBraces_, f, i);
    const int separator = find(separators_, f, i);
    if (brace >= 0 && (separator < 0 || brace < separator)) {
        f.groupBrace = brace;
        const int end = f.offset + static_cast<int>(f.text.size());
        f.groupClose = braces_.close(f.offset + brace, end) - f.offset;
        if (f.groupClose >= f.text.size())
            worsen(&f.running, codes::missing_right_brace);
        return Step::open_group;
    }
    const int multiplier = find(multipliers_, f, i);
    if (const int code = readValueItem(f, separator, multiplier); code > 0) {
        *error = code;
        return Step::error;
    }
    return endItem(f, separator);
}

int ListReader::finishGroup(Frame& f) {
    const int i = f.itemStart;
    const int multiplier = find(multipliers_, f, i);
    QString countText = f.text.mid(i, f.groupBrace - i).toString();
    if (multiplier >= 0 && multiplier < f.groupBrace) {
        countText = f.text.mid(i, multiplier - i).toString();
        const int after = multiplier + static_cast<int>(multi_.multiplier.size());
        if (!blank(f.text.mid(after, f.groupBrace - after)))
            worsen(&f.running, codes::text_before_group);
    }
    const int afterGroup = f.groupClose + static_cast<int>(multi_.rightBrace.size());
    const int separator = afterGroup < f.text.size() ? find(separators_, f, afterGroup) : -1;
    const int textEnd = separator >= 0 ? separator : static_cast<int>(f.text.size());
    if (afterGroup < textEnd && !blank(f.text.mid(afterGroup, textEnd - afterGroup)))
        worsen(&f.running, codes::text_after_group);
    if (const int code = repeat(countText, f.groupValues); code > 0)
        return code;
    f.groupBrace = -1;
    f.done = endItem(f, separator) == Step::end_of_list;
    return codes::ok;
}

int ListReader::readValueItem(Frame& f, int separator, int multiplier) {
    const int i = f.itemStart;
    const bool hasMultiplier = multiplier >= 0 && (separator < 0 || multiplier < separator);
    const int valueStart = hasMultiplier ? multiplier + static_cast<int>(multi_.multiplier.size()) : i;
    const int valueEnd = separator >= 0 ? separator : static_cast<int>(f.text.size());
    const QStringView raw = f.text.mid(valueStart, valueEnd - valueStart);
    if (raw.isEmpty()) {
        if (hasMultiplier)
            return codes::empty_after_multiplier;
        worsen(&f.running, codes::empty_item);
        return codes::ok;
    }
    QString value = raw.trimmed().toString();
    if (value.contains(multi_.rightBrace)) {
        value.replace(multi_.rightBrace, " ");
        value = value.trimmed();
        worsen(&f.running, codes::missing_left_brace);
    }
    QStringList parts = value.split(multi_.loopSeparator, Qt::SkipEmptyParts);
    if (settings_.readQuantity)
        parts = withUnitsJoined(parts);
    if (parts.size() > 3)
        parts = QStringList{parts[0], parts[1], parts.mid(2).join(multi_.loopSeparator)};
    if (parts.isEmpty())
        parts.append(value);
    int warning = codes::ok;
    QString normalised;
    bool changed = false;
    std::vector<double> item;
    if (const int code = readLoop(parts, &item, &warning, &normalised, &changed, f.firstItem); code > 0)
        return code;
    worsen(&f.running, warning);
    if (changed)
        edits_.push_back({f.offset + valueStart, f.offset + valueEnd, normalised});
    const std::size_t first = values_.size();
    CappedList out(&values_, cap_, &truncated_);
    for (const double each : item) {
        if (!out.add(each))
            break;
    }
    const QString countText = hasMultiplier ? f.text.mid(i, multiplier - i).toString() : QString();
    return repeat(countText, first);
}

int ListReader::readLoop(const QStringList& parts, std::vector<double>* item, int* warning, QString* normalised,
                         bool* changed, bool firstItem) {
    std::vector<double> numbers;
    int increments = 0;
    QStringList texts;
    for (int index = 0; index < parts.size(); ++index) {
        const QString& part = parts[index];
        if (index == 2 && part.startsWith(multi_.countPrefix)) {
            bool ok = false;
            increments = part.mid(multi_.countPrefix.size()).trimmed().toInt(&ok);
            if (!ok || increments < 1)
                return codes::bad_increment_count;
            texts.append(part);
            continue;
        }
        const CheckResult read = readNumber(part);
        if (read.code > 0)
            return read.code;
        if (read.code == codes::empty && parts.size() == 1) {
            worsen(warning, firstItem ? codes::empty : codes::empty_item);
            return codes::ok;
        }
        worsen(warning, read.code);
        *changed = *changed || read.changed;
        texts.append(read.changed ? read.text : part);
        numbers.push_back(read.value);
    }
    *normalised = texts.join(multi_.loopSeparator);
    bool truncated = false;
    CappedList out(item, cap_, &truncated);
    if (parts.size() == 1) {
        out.add(numbers[0]);
        return codes::ok;
    }
    const double unit = countingUnit(parts[0], numbers);
    for (double& number : numbers)
        number = in_unit(number, unit);
    const double from = numbers[0];
    if (from == numbers[1]) {
        out.add(qvx::units::times_factor(from, unit));
        return codes::ok;
    }
    const double to = numbers[1];
    const double span = to - from;
    double increment = 0.0;
    double start = 0.0;  // the loop's values are start + k * increment from k = first
    long long first = 0;
    if (parts.size() == 2) {
        if (settings_.kind == 0) {
            increment = std::copysign(1.0, span);
            start = from + increment;
        } else {
            increment = std::copysign(std::pow(10.0, decade_of_span(from, to)), span);
            const double step = std::fabs(increment);
            start = std::copysign(std::floor(std::fabs(from) / step) * step, from);
            if ((start - from) * std::copysign(1.0, span) <= first_step_margin * step)
                start += increment;
        }
    } else {
        increment = increments > 0 ? share_of_span(from, to, increments) : numbers[2];
        if (increment == 0.0 || std::signbit(increment) != std::signbit(span)) {
            worsen(warning, codes::wrong_increment_sign);
            increment = span;
        }
        start = from;
        first = 1;
    }
    out.add(from);
    const std::optional<DecimalSteps> decimals = increments > 0 ? DecimalSteps::dividing(from, to, increments)
                                                                : DecimalSteps::stepping(start, increment, to);
    const double direction = std::copysign(1.0, increment);
    for (long long k = first;; ++k) {
        const double next = loop_value(start, k, increment);
        if ((to - next) * direction <= loop_end_tolerance * std::fabs(increment))
            break;
        if (!out.add(decimals ? decimals->at(k) : next))
            break;
    }
    out.add(to);
    for (double& value : *item)
        value = qvx::units::times_factor(value, unit);
    truncated_ = truncated_ || truncated;
    return codes::ok;
}

// The stored value of one of the unit a loop of a unit field counts in: that written behind its first number, else
// the one a bare number is read in. 1 for any other field, whose loops count in stored values.
double ListReader::loopUnit(const QString& first) const {
    if (!settings_.readQuantity)
        return 1.0;
    // The unit is the longest end of the number, begun behind a digit or a space, that reads as a unit: "cm2" of
    // "10 cm2", "kN/m2" of "5kN/m2", "in" of "5 1/2 in" (" 1/2 in" reads as a number of inches, not as a unit).
    const QString text = first.trimmed();
    const bool bare =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || number_marks.contains(c); });
    for (int start = 1; !bare && start < text.size(); ++start) {
        const QChar before = text[start - 1];
        if ((!before.isDigit() && !before.isSpace()) || number_marks.contains(text[start]))
            continue;
        if (const std::optional<double> one = unit_value(settings_.readQuantity, text.mid(start).trimmed()))
            return *one;
    }
    return unit_value(settings_.readQuantity, QString()).value_or(1.0);
}

// The stored value of one of the unit a loop counts in: that of its first number, or the stored unit where the
// loop's `numbers` (stored values) lie beyond the double range in that unit.
double ListReader::countingUnit(const QString& first, const std::vector<double>& numbers) const {
    const double unit = loopUnit(first);
    const auto representable = [unit](double number) {
        const double counted = in_unit(number, unit);
        return std::isfinite(counted) && std::isfinite(counted * unit);
    };
    return std::all_of(numbers.begin(), numbers.end(), representable) ? unit : 1.0;
}

// The words of a loop with each word that is no number of its own joined to the number before it: a unit, the
// rest of a fraction such as "5 1/2", or a word that reads only with it. "250 mm 300 mm" and "250mm 300mm" are loops
// of two lengths, each with its unit.
QStringList ListReader::withUnitsJoined(const QStringList& words) const {
    QStringList parts;
    for (const QString& word : words) {
        const bool plain = own_number(checkForVal(word, partSettings_).code) || word.startsWith(multi_.countPrefix);
        const bool joins = !parts.isEmpty() && !plain &&
                           (settings_.readQuantity(parts.back() + multi_.loopSeparator + word) ||
                            !settings_.readQuantity(word));
        if (joins)
            parts.back() += multi_.loopSeparator + word;
        else
            parts.append(word);
    }
    return parts;
}

// One number of a loop. A unit field reads it as it reads a single number, with or without a unit; what it
// cannot read is read as a plain number, or refused with the reason that check gives. A bare number gains the
// unit asked for.
CheckResult ListReader::readNumber(const QString& part) const {
    CheckResult read = checkForVal(part, partSettings_);
    if (!settings_.readQuantity || read.code == codes::empty)
        return read;
    const std::optional<double> quantity = settings_.readQuantity(part);
    if (!quantity) {
        // A number with letters behind it that reads as no quantity is no number, as in a single unit field: the
        // plain check would name the exponent of "1e3 k" while its unit is still being typed.
        if (read.code > 0 && number_with_letters(part))
            read.code = codes::not_number;
        return read;
    }
    read.code = codes::ok;
    read.value = *quantity;
    read.list = {*quantity};
    read.valueSet = true;
    // A bare number still reads with the unit behind it; one that names a unit of its own does not.
    const QString withUnit = part.trimmed() + " " + settings_.bareNumberUnit;
    read.changed = !settings_.bareNumberUnit.isEmpty() && settings_.readQuantity(withUnit);
    read.text = read.changed ? withUnit : part;
    return read;
}

// Repeats the values from `first` on, which stand once at the end of the list, as often as `countText` says
// (once when it is empty).
int ListReader::repeat(const QString& countText, std::size_t first) {
    int count = 1;
    if (!countText.isEmpty()) {
        bool ok = false;
        count = countText.trimmed().toInt(&ok);
        if (!ok || count < 1)
            return codes::bad_repeat_count;
    }
    const std::size_t last = values_.size();
    if (first == last)
        return codes::ok;  // an empty item stays empty however often it is repeated
    CappedList out(&values_, cap_, &truncated_);
    for (int round = 1; round < count; ++round) {
        for (std::size_t at = first; at < last; ++at) {
            if (!out.add(values_[at]))
                return codes::ok;
        }
    }
    return codes::ok;
}

ListReader::Step ListReader::endItem(Frame& f, int separator) {
    f.firstItem = false;
    if (separator < 0)
        return Step::end_of_list;
    f.itemStart = separator + static_cast<int>(multi_.separator.size());
    if (f.itemStart >= f.text.size()) {
        worsen(&f.running, codes::empty_item);
        return Step::end_of_list;
    }
    return Step::next_item;
}

QString ListReader::rebuilt() const {
    QString text;
    int copiedUpTo = 0;
    for (const Edit& edit : edits_) {
        text += QStringView(text_).mid(copiedUpTo, edit.from - copiedUpTo);
        text += edit.text;
        copiedUpTo = edit.to;
    }
    text += QStringView(text_).mid(copiedUpTo);
    return text;
}

}  // namespace

CheckResult read_multiple_input(const QString& text, const NumberSettings& settings,
                                const StructLineEditMultiInput& multi) {
    ListReader reader(text, settings, multi);
    Outcome outcome = reader.read();
    CheckResult result;
    result.text = outcome.changed ? outcome.rebuilt : text;
    result.changed = outcome.changed;
    result.code = outcome.code;
    result.faultFrom = outcome.faultFrom;
    result.faultTo = outcome.faultTo;
    if (outcome.code > 0)
        return result;
    result.list = std::move(outcome.values);
    const int found = static_cast<int>(result.list.size());
    if (found < multi.minCount) {
        result.err.count = found;
        result.err.expectedCount = multi.minCount;
        result.code = codes::too_few_values;
        result.list.clear();
        return result;
    }
    if (found > multi.maxCount) {
        result.err.count = reader.truncated() ? -1 : found;
        result.err.expectedCount = multi.maxCount;
        result.list.resize(static_cast<std::size_t>(std::max(multi.maxCount, 0)));
        if (result.code <= 0)
            result.code = codes::too_many_values;
    }
    return result;
}

std::optional<double> unit_value(const QuantityReader& readQuantity, const QString& unit) {
    const QString behind = unit.isEmpty() ? QString() : " " + unit;
    const std::optional<double> one = readQuantity("1" + behind);
    const std::optional<double> two = readQuantity("2" + behind);
    constexpr double rounding = 1e-12;
    if (!one || !two || !std::isfinite(*one) || *one <= 0 || std::fabs(*two - 2 * *one) > rounding * *two)
        return std::nullopt;
    return one;
}

}  // namespace qvx::h

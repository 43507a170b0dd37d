#include "multiple_input.h"

#include <algorithm>
#include <cmath>

namespace qvx::h {
namespace {

// A loop value this close to TO, in increments, is TO itself.
constexpr double loop_end_tolerance = 1e-9;
// A two-part loop's first step lies beyond FROM by more than this part of the increment.
constexpr double first_step_margin = 1e-4;

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// One list of the text being read: the text, where the next item starts, and what it has found.
struct Frame {
    Frame(QString list, int at) : text(std::move(list)), offset(at) {}
    QString text;
    int offset;  ///< where `text` starts in the whole text
    int itemStart = 0;
    bool firstItem = true;
    std::vector<double> values;
    int running = codes::ok;
    bool changed = false;
    QString rebuilt;
    int copiedUpTo = 0;
    bool done = false;
    // The group item waiting for its inner list.
    int groupBrace = -1;
    int groupClose = -1;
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

// The position of the right brace that closes the left brace at `open`, nesting counted, in one pass; the
// length of the text when it is missing.
int matching_brace(const QString& text, int open, const QString& left, const QString& right) {
    int depth = 0;
    for (int at = open; at < text.size();) {
        if (text.midRef(at, left.size()) == left) {
            ++depth;
            at += left.size();
        } else if (text.midRef(at, right.size()) == right) {
            if (--depth == 0) return at;
            at += right.size();
        } else {
            ++at;
        }
    }
    return static_cast<int>(text.size());
}

void worsen(int* running, int warning) { *running = std::min(*running, warning); }

// The multiple-input reader; groups are read through an explicit stack, so deep nesting needs no call stack.
class ListReader {
  public:
    ListReader(const NumberSettings& settings, const StructLineEditMultiInput& multi)
        : settings_(settings), multi_(multi),
          cap_(static_cast<std::size_t>(std::max(multi.maxCount, 0)) + 1) {
        partSettings_ = settings;
        partSettings_.minVal = 99999.0;
        partSettings_.maxVal = -99999.0;
    }

    Outcome read(const QString& text);
    bool truncated() const { return truncated_; }

  private:
    enum class Step { next_item, open_group, end_of_list, error };

    Step readItem(Frame& f, int* error);
    int finishGroup(Frame& f, const Outcome& inner);
    int readValueItem(Frame& f, int separator, int multiplier, std::vector<double>* item);
    int readLoop(const QStringList& parts, std::vector<double>* item, int* warning, QString* normalised,
                 bool* changed, bool firstItem);
    int repeat(Frame& f, const QString& countText, const std::vector<double>& item);
    Step endItem(Frame& f, int separator);
    Outcome finish(Frame& f);

    const NumberSettings& settings_;
    const StructLineEditMultiInput& multi_;
    NumberSettings partSettings_;
    std::size_t cap_;
    bool truncated_ = false;
};

Outcome ListReader::read(const QString& text) {
    std::vector<Frame> stack;
    stack.emplace_back(text, 0);
    while (true) {
        Frame& f = stack.back();
        int error = 0;
        const Step step = readItem(f, &error);
        if (step == Step::error) return Outcome::failed(error, stack);
        if (step == Step::open_group) {
            const int innerStart = f.groupBrace + multi_.leftBrace.size();
            const int at = f.offset + innerStart;
            stack.emplace_back(f.text.mid(innerStart, f.groupClose - innerStart), at);
            continue;
        }
        if (step == Step::next_item) continue;
        Outcome done = finish(f);
        stack.pop_back();
        if (stack.empty()) return done;
        if (const int code = finishGroup(stack.back(), done); code > 0) return Outcome::failed(code, stack);
    }
}

ListReader::Step ListReader::readItem(Frame& f, int* error) {
    if (f.done) return Step::end_of_list;
    if (f.itemStart == 0 && f.firstItem && blank(f.text)) {
        f.running = codes::empty;
        return Step::end_of_list;
    }
    const int i = f.itemStart;
    const int brace = f.text.indexOf(multi_.leftBrace, i);
    const int separator = f.text.indexOf(multi_.separator, i);
    const int multiplier = f.text.indexOf(multi_.multiplier, i);
    if (brace >= 0 && (separator < 0 || brace < separator)) {
        f.groupBrace = brace;
        f.groupClose = matching_brace(f.text, brace, multi_.leftBrace, multi_.rightBrace);
        if (f.groupClose >= f.text.size()) worsen(&f.running, codes::missing_right_brace);
        return Step::open_group;
    }
    std::vector<double> item;
    const int code = readValueItem(f, separator, multiplier, &item);
    if (code > 0) {
        *error = code;
        return Step::error;
    }
    return endItem(f, separator);
}

int ListReader::finishGroup(Frame& f, const Outcome& inner) {
    if (inner.code > 0) return inner.code;
    // An empty group is an empty item.
    worsen(&f.running, inner.code == codes::empty ? codes::empty_item : inner.code);
    const int i = f.itemStart;
    const int multiplier = f.text.indexOf(multi_.multiplier, i);
    QString countText = f.text.mid(i, f.groupBrace - i);
    if (multiplier >= 0 && multiplier < f.groupBrace) {
        countText = f.text.mid(i, multiplier - i);
        const int after = multiplier + multi_.multiplier.size();
        if (!blank(f.text.mid(after, f.groupBrace - after)) && f.running > codes::text_before_group)
            f.running = codes::text_before_group;
    }
    if (inner.changed) {
        const int innerStart = f.groupBrace + multi_.leftBrace.size();
        f.rebuilt += f.text.mid(f.copiedUpTo, innerStart - f.copiedUpTo) + inner.rebuilt;
        f.copiedUpTo = f.groupClose;
        f.changed = true;
    }
    const int afterGroup = f.groupClose + multi_.rightBrace.size();
    const int separator = afterGroup < f.text.size() ? f.text.indexOf(multi_.separator, afterGroup) : -1;
    const int textEnd = separator >= 0 ? separator : f.text.size();
    if (afterGroup < textEnd && !blank(f.text.mid(afterGroup, textEnd - afterGroup)) &&
        f.running > codes::text_after_group)
        f.running = codes::text_after_group;
    if (const int code = repeat(f, countText, inner.values); code > 0) return code;
    f.groupBrace = -1;
    f.done = endItem(f, separator) == Step::end_of_list;
    return codes::ok;
}

int ListReader::readValueItem(Frame& f, int separator, int multiplier, std::vector<double>* item) {
    const int i = f.itemStart;
    const bool hasMultiplier = multiplier >= 0 && (separator < 0 || multiplier < separator);
    const int valueStart = hasMultiplier ? multiplier + multi_.multiplier.size() : i;
    const int valueEnd = separator >= 0 ? separator : f.text.size();
    const QString raw = f.text.mid(valueStart, valueEnd - valueStart);
    if (raw.isEmpty()) {
        if (hasMultiplier) return codes::empty_after_multiplier;
        worsen(&f.running, codes::empty_item);
        return codes::ok;
    }
    QString value = raw.trimmed();
    if (value.contains(multi_.rightBrace)) {
        value.replace(multi_.rightBrace, " ");
        value = value.trimmed();
        worsen(&f.running, codes::missing_left_brace);
    }
    QStringList parts = value.split(multi_.loopSeparator, Qt::SkipEmptyParts);
    if (parts.size() > 3) parts = QStringList{parts[0], parts[1], parts.mid(2).join(multi_.loopSeparator)};
    if (parts.isEmpty()) parts.append(value);
    int warning = codes::ok;
    QString normalised;
    bool changed = false;
    if (const int code = readLoop(parts, item, &warning, &normalised, &changed, f.firstItem); code > 0)
        return code;
    worsen(&f.running, warning);
    if (changed) {
        f.rebuilt += f.text.mid(f.copiedUpTo, valueStart - f.copiedUpTo) + normalised;
        f.copiedUpTo = valueEnd;
        f.changed = true;
    }
    const QString countText = hasMultiplier ? f.text.mid(i, multiplier - i) : QString();
    return repeat(f, countText, *item);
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
            if (!ok || increments < 1) return codes::bad_increment_count;
            texts.append(part);
            continue;
        }
        const CheckResult read = checkForVal(part, partSettings_);
        if (read.code > 0) return read.code;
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
    const double from = numbers[0];
    if (parts.size() == 1 || from == numbers[1]) {
        out.add(from);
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
            increment = std::copysign(std::pow(10.0, std::trunc(std::log10(std::fabs(span)))), span);
            const double step = std::fabs(increment);
            start = std::copysign(std::floor(std::fabs(from) / step) * step, from);
            if ((start - from) * std::copysign(1.0, span) <= first_step_margin * step) start += increment;
        }
    } else {
        increment = increments > 0 ? span / increments : numbers[2];
        if (increment == 0.0 || std::signbit(increment) != std::signbit(span)) {
            worsen(warning, codes::wrong_increment_sign);
            increment = span;
        }
        start = from;
        first = 1;
    }
    out.add(from);
    const double direction = std::copysign(1.0, increment);
    for (long long k = first;; ++k) {
        const double next = start + static_cast<double>(k) * increment;
        if ((to - next) * direction <= loop_end_tolerance * std::fabs(increment)) break;
        if (!out.add(next)) break;
    }
    out.add(to);
    truncated_ = truncated_ || truncated;
    return codes::ok;
}

int ListReader::repeat(Frame& f, const QString& countText, const std::vector<double>& item) {
    int count = 1;
    if (!countText.isEmpty()) {
        bool ok = false;
        count = countText.trimmed().toInt(&ok);
        if (!ok || count < 1) return codes::bad_repeat_count;
    }
    bool truncated = false;
    CappedList out(&f.values, cap_, &truncated);
    for (int round = 0; round < count && !truncated; ++round) {
        for (const double value : item) {
            if (!out.add(value)) break;
        }
    }
    truncated_ = truncated_ || truncated;
    return codes::ok;
}

ListReader::Step ListReader::endItem(Frame& f, int separator) {
    f.firstItem = false;
    if (separator < 0) return Step::end_of_list;
    f.itemStart = separator + multi_.separator.size();
    if (f.itemStart >= f.text.size()) {
        worsen(&f.running, codes::empty_item);
        return Step::end_of_list;
    }
    return Step::next_item;
}

Outcome ListReader::finish(Frame& f) {
    f.rebuilt += f.text.mid(f.copiedUpTo);
    return {f.running, std::move(f.values), f.changed, f.rebuilt};
}

}  // namespace


CheckResult read_multiple_input(const QString& text, const NumberSettings& settings,
                                const StructLineEditMultiInput& multi) {
    ListReader reader(settings, multi);
    Outcome outcome = reader.read(text);
    CheckResult result;
    result.text = outcome.changed ? outcome.rebuilt : text;
    result.changed = outcome.changed;
    result.code = outcome.code;
    result.faultFrom = outcome.faultFrom;
    result.faultTo = outcome.faultTo;
    if (outcome.code > 0) return result;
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
        if (result.code <= 0) result.code = codes::too_many_values;
    }
    return result;
}

}  // namespace qvx::h

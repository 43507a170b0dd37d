#include "qvx/h/combo_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combo_support.h"
#include "qvx/h/checks.h"
#include "qvx/h/line_edit_list.h"
#include "qvx/h/line_edit_records.h"

namespace {

constexpr int default_id = 0;
constexpr int most_candidates = 100;
constexpr int most_numbers = 20;
constexpr int most_whole_numbers = 10;
constexpr int numbers_per_power = 3;
constexpr int first_step = -2;
constexpr int last_step = 6;
// A field of whole numbers reads those of 64 bits: from 2^63 on it refuses a number as no integer.
constexpr double whole_number_bound = 0x1p63;

// The default text as a number: a whole number first, else a floating-point one; "nan" and "inf" are none.
std::optional<double> number_of(const QString& text) {
    bool ok = false;
    const qlonglong whole = text.trimmed().toLongLong(&ok);
    if (ok)
        return static_cast<double>(whole);
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A proposal as its field reads it: a field of whole numbers reads no exponent ("1e+06"), so its proposals are
// written out in full.
QString proposalText(double proposal, bool wholeNumbers) {
    return wholeNumbers ? QString::number(proposal, 'f', 0) : QString::number(proposal, 'g', -1);
}

}  // namespace

QVX_H_ComboList::QVX_H_ComboList(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& toolTip,
                                 bool readOnFinish, const std::vector<double>* excluded, double tolerance)
    : QVX_QT4_ComboBox(parent, name) {
    setWidthTextEnabled(true);
    setSorting(false);
    setEditable(true);
    set(rec, toolTip, readOnFinish, excluded, tolerance);
}

void QVX_H_ComboList::set(const StructLineEdit* rec, const QString& toolTip, bool readOnFinish,
                          const std::vector<double>* excluded, double tolerance) {
    defaultText_ = rec ? rec->text : QString();
    auto* field =
        new QVX_H_LineEditList(this, rec, "comboList", toolTip, QString(""), readOnFinish, excluded, tolerance);
    field->setEntriesAreValues(true);
    setLineEdit(field);
    field->setDefaultText(defaultText_, true);
    qvx::h::combos::keepFocusWhileRefused(this, field);
    if (!toolTip.trimmed().isEmpty())
        setToolTip(toolTip);
    makeNewList(excluded, tolerance);
}

void QVX_H_ComboList::makeNewList(const std::vector<double>* excluded, double tolerance) {
    const std::optional<double> number = number_of(defaultText_);
    auto* field = qobject_cast<QVX_H_LineEdit*>(lineEdit());
    if (!number || !field)
        return;
    const double c = *number;
    double minVal = 0;
    double maxVal = 0;
    const bool limited = field->getMinMax(&minVal, &maxVal);
    // A default of 0 has no leading digit: its proposals are those of the digits around 1.
    const int d = c == 0 ? 0 : static_cast<int>(std::trunc(std::log10(std::fabs(c))));
    int p = d - 2;
    int most = most_numbers;
    const bool wholeNumbers = field->usedKind() == 0;
    if (wholeNumbers && p < 0) {
        p = 0;
        most = most_whole_numbers;
    }
    // The proposals are numbers of the unit shown; the limits and the taken values are the field's values.
    const double perValue = field->usedFak() > 0 ? field->usedFak() : 1.0;
    // Converted, a length at a limit can miss it by the rounding: it is taken at the limit, as the field takes it.
    const auto valueOf = [&](double m) {
        return limited ? qvx::h::convertedToLimit(m / perValue, minVal, maxVal) : m / perValue;
    };
    const auto taken = [&](double m) {
        if (std::fabs(c - m) < tolerance)
            return true;
        return excluded && std::any_of(excluded->begin(), excluded->end(),
                                       [&](double e) { return std::fabs(e - valueOf(m)) < tolerance; });
    };
    // The field reads a chosen entry as the same text typed, in the unit shown.
    const auto readsProposal = [&](const QString& text, double m) {
        return std::isfinite(m / perValue) && qvx_h_typedValue(field->getStrLineEdit(), text).has_value();
    };
    // Adding to an empty box makes the first entry current: the field keeps showing what it showed.
    const QString shown = currentText();
    bool pending = true;
    int candidates = 0;
    int n = 0;
    for (bool done = false; !done; ++p) {
        const double step = std::pow(10.0, p);
        const double g = std::fabs(c) * std::pow(10.0, p - d);
        const double base = std::copysign(g - std::fmod(g, step), c);
        int added = 0;
        for (int i = first_step; i <= last_step && !done && added < numbers_per_power; ++i) {
            const double m = i * step + base;
            // Near the top of the doubles the next power overflows: the proposals end there.
            if (++candidates > most_candidates || !std::isfinite(m)) {
                done = true;
                break;
            }
            if (pending && m >= c) {
                addItem(defaultText_, default_id);
                pending = false;
            }
            // Past the whole numbers the field reads, as past its largest value, nothing more can be proposed.
            if ((limited && valueOf(m) > maxVal) || (wholeNumbers && m >= whole_number_bound)) {
                done = true;
                break;
            }
            if ((limited && valueOf(m) < minVal) || taken(m) || (wholeNumbers && m <= -whole_number_bound))
                continue;
            const QString text = proposalText(m, wholeNumbers);
            // A proposal the field refuses, chosen as a plain number or typed, cannot be taken. Only one with an
            // exponent can be refused: past the largest number the field reads ("1e+32", or 2e+305 km beyond the
            // doubles in metres) the list ends; a negative or tiny one is left out.
            if (text.contains('e') && !readsProposal(text, m)) {
                done = m >= 1;
                continue;
            }
            addItem(text, ++n);
            ++added;
            done = n > most;
        }
    }
    if (pending)
        addItem(defaultText_, default_id);
    setEditText(shown);
}

// A proposal is read by the field as typed text, in the unit it shows, as it is when the field is left.
double QVX_H_ComboList::getVal(int* error) {
    if (getCurrentId() != default_id)
        return qvx::h::combos::readTypedValue(*this, error);
    if (error)
        *error = 0;
    return qvx::h::no_value;
}

void QVX_H_ComboList::setVal(double value) {
    auto* field = qobject_cast<QVX_H_LineEdit*>(lineEdit());
    if (field)
        field->setVal(value);
    setCurrentText(field ? field->getText() : qvx::h::combos::valueText(value));
}

// A proposal is a length in the unit shown: its id would mean another length under another unit set.
QString QVX_H_ComboList::writeXMLstring() const {
    return qvx::h::combos::writeTypedState(*this, getCurrentId() != default_id);
}

void QVX_H_ComboList::readXMLstring(const QString& text) {
    qvx::h::combos::readTypedState(*this, text);
}

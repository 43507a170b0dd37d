#include <qvx/qt/combo_box.h>
#include <qvx/qt/line_edit.h>

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "line_edit_state.h"
#include "qvx/h/messages.h"
#include "qvx/h/value_kinds.h"

using namespace qvx::h;

namespace {

constexpr int longest_text = 1024;
constexpr int automatic_kind = -11;
// Room beside the text: the frame and the cursor.
constexpr int width_margin = 7;

// One "9" per decimal digit of the magnitude's integer part, at least one.
QString nines(double magnitude) {
    int digits = 1;
    for (double rest = std::fabs(magnitude); rest / 10 >= 1 && digits < 40; rest /= 10)
        ++digits;
    return QString(digits, '9');
}

// The widest and the narrowest number the limits allow, as runs of nines.
void number_samples(double minVal, double maxVal, double factor, QString* wide, QString* narrow) {
    const double a = std::fabs(minVal) * factor;
    const double b = std::fabs(maxVal) * factor;
    const bool sameSign = minVal != 0 && maxVal != 0 && (minVal < 0) == (maxVal < 0);
    const QString sign = minVal < 0 ? "-" : "";
    *wide = sign + nines(std::max(a, b));
    *narrow = sign + nines(sameSign ? std::min(a, b) : 0.0);
}

QString decimals_sample(int usedKind) {
    if (usedKind == automatic_kind)
        return "999E+999";
    const int decimals = -usedKind > 10 ? 3 : std::max(-usedKind, 0);
    return QString(decimals, '9');
}

}  // namespace

void QVX_H_LineEdit::setMinMax(double minVal, double maxVal, const bool* fitWidth) {
    if (!state_)
        return;
    State& s = *state_;
    const double lower = maxVal > 0 && minVal > maxVal ? 0.0 : minVal;
    // A text read against other limits is read again against these at the next read, so that a check does not
    // pass a number the field now refuses.
    if ((lower != s.desc.minVal || maxVal != s.desc.maxVal) && !text().isEmpty())
        s.limitsChanged = true;
    s.desc.minVal = lower;
    s.desc.maxVal = maxVal;
    s.limitsActive = minVal < maxVal;
    s.unitValidatorMade = false;  // the unit validator carries the limits
    // A number, list or formula longer than typing takes, set by the program, stays whole.
    if (fitWidth)
        setMaxLength(s.readsNumbers() ? std::max(longest_text, static_cast<int>(text().size())) : longest_text);
    if (s.usedKind == -13)
        return;
    if (s.usedKind <= State::first_text_kind && s.limitsActive)
        setMaxLength(std::clamp(integerLimit(s.desc.maxVal), 0, std::numeric_limits<int>::max()));
    qvx::qt::drop_half_characters(*this);  // a shorter maximum may have cut a character in half
    if (!fitWidth || !*fitWidth)
        return;
    QString wide;
    QString narrow;
    sampleTexts(&wide, &narrow);
    fitWidthTo(wide, narrow);
}

// The texts whose widths bound the field: the longest and the shortest input the limits allow.
void QVX_H_LineEdit::sampleTexts(QString* wide, QString* narrow) const {
    const State& s = *state_;
    const double minVal = s.desc.minVal;
    const double maxVal = s.desc.maxVal;
    if (s.usedKind <= State::first_text_kind) {
        if (!s.limitsActive) {
            *wide = QString(longest_text, 'X');
            return;
        }
        *wide = QString(std::clamp(integerLimit(maxVal), 0, longest_text), 'X');
        *narrow = QString(std::clamp(integerLimit(minVal), 0, longest_text), 'X');
        return;
    }
    if (s.usedKind == 0) {
        if (s.limitsActive)
            number_samples(integerLimit(minVal), integerLimit(maxVal), s.usedFak, wide, narrow);
        else
            *wide = "-9999999999", *narrow = "-9";
    } else {
        if (s.limitsActive) {
            number_samples(minVal, maxVal, s.usedFak, wide, narrow);
            *wide += ".";
            *narrow += ".";
        } else {
            *wide = "-9999999999.", *narrow = "0.";
        }
        *wide += decimals_sample(s.usedKind);
        *narrow += decimals_sample(s.usedKind);
    }
    *wide += "XX";
    *narrow += "XX";
}

void QVX_H_LineEdit::fitWidthTo(const QString& wide, const QString& narrow) {
    const QLabel measure;
    const QFontMetrics metrics = measure.fontMetrics();
    int wideWidth = metrics.horizontalAdvance(wide);
    int narrowWidth = metrics.horizontalAdvance(narrow);
    QStringList words;
    if (const auto* combo = qobject_cast<QVX_QT4_ComboBox*>(parentWidget()))
        for (int i = 0; i < combo->count(); ++i)
            words << combo->itemText(i);
    else
        words << defaultWord();
    words << variesWord();
    for (const QString& word : words) {
        const int width = metrics.horizontalAdvance(word);
        wideWidth = std::max(wideWidth, width);
        narrowWidth = std::max(narrowWidth, width);
    }
    setMinimumWidth(narrowWidth + width_margin);
    setMaximumWidth(wideWidth + width_margin);
}

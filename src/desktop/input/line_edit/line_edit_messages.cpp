#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>

#include <QCoreApplication>

#include "line_edit_state.h"
#include "qvx/h/messages.h"

using namespace qvx::h;

namespace {

constexpr int exponent_kind = 99999;
constexpr int text_length_kind = -15;

// A limit shown to the user: times the display factor, unless it stands for none.
double shown_limit(double limit, double factor) {
    return std::fabs(limit) >= unbounded ? limit : limit * factor;
}

}  // namespace

QString QVX_H_LineEdit::lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input,
                                         int kind, double minVal, double maxVal,
                                         const StructLineEditMultiInput& multi) {
    const FormulaServices* formulas = state_ ? &state_->formulas : nullptr;
    return qvx::h::lineErrorMessage(error, err, input, kind, minVal, maxVal, multi, formulas);
}

QString QVX_H_LineEdit::lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input) {
    if (!state_)
        return lineErrorMessage(error, err, input, 0, 0, 0, StructLineEditMultiInput());
    const State& s = *state_;
    return lineErrorMessage(error, err, input, s.usedKind, shown_limit(s.desc.minVal, s.usedFak),
                            shown_limit(s.desc.maxVal, s.usedFak), s.desc.multiInput);
}

QString QVX_H_LineEdit::lineErrorMessage(int error) {
    return lineErrorMessage(error, StructLineEditErrorValues(), text());
}

QString QVX_H_LineEdit::lineErrorStatus() {
    if (!state_ || state_->errorState == 0 || state_->errorState == codes::unchanged)
        return QString();
    return lineErrorMessage(state_->errorState, state_->errValues, state_->rawText);
}

// A text field words its limits as lengths, unless an exponent's or an integer's range is asked for.
QString QVX_H_LineEdit::lineMinMaxVal(int kind, double minVal, double maxVal) {
    const bool lengths = state_ && state_->usedKind <= text_length_kind && kind != exponent_kind && kind != 0;
    return qvx::h::lineMinMaxVal(lengths ? state_->usedKind : kind, minVal, maxVal);
}

bool QVX_H_LineEdit::getMinMax(double* minVal, double* maxVal) const {
    const StrLineEdit none;
    const StrLineEdit& desc = state_ ? state_->desc : none;
    if (minVal)
        *minVal = desc.minVal;
    if (maxVal)
        *maxVal = desc.maxVal;
    return desc.maxVal >= desc.minVal;
}

void QVX_H_LineEdit::printErrorOnScreen(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                                        double minVal, double maxVal, const StructLineEditMultiInput& multi,
                                        bool lostFocusProblem) {
    showMessage(error, lineErrorMessage(error, err, input, kind, minVal, maxVal, multi), lostFocusProblem);
}

void QVX_H_LineEdit::printErrorOnScreen(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                                        double minVal, double maxVal, const StructLineEditMultiInput& multi) {
    printErrorOnScreen(error, err, input, kind, minVal, maxVal, multi, false);
}

QString QVX_H_LineEdit::getTooltip() {
    if (!state_)
        return QString();
    const State& s = *state_;
    QString tip = s.toolTipText;
    // The status quotes what was typed, which the rich text of the tip would otherwise take for markup, and shows
    // each line break, tab or run of blanks as one blank.
    const QString plainStatus = lineErrorStatus();
    QString status = plainStatus.isEmpty() ? QString() : qvx_qt_inlineRichTextAsWritten(plainStatus);
    QString lead;
    if (text().isEmpty())
        std::swap(lead, status);
    if (status.isEmpty()) {
        if (s.limitsActive)
            tip += "<br>( " +
                   lineMinMaxVal(s.usedKind, shown_limit(s.desc.minVal, s.usedFak),
                                 shown_limit(s.desc.maxVal, s.usedFak)) +
                   " )";
        tip += inputHelp(s.desc.bitctrl);
    } else {
        tip += "<br>" + status;
    }
    return lead.isEmpty() ? tip : lead + "<br>" + tip;
}

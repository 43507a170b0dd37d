#include "qvx/h/input_dialog.h"

#include <qvx/editors/validator.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

#include "qvx/h/line_edit.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit_records.h"
#include "qvx/h/value_kinds.h"

namespace {

// A unit field shows its unit's decimals, though the value it took keeps every digit typed ("0.000 m" for 0.4 mm):
// such a text is given with every digit of the value, in the unit shown, so that it reads back as the value.
QString unit_text(const QVX_H_LineEdit& edit, const StructLineEdit& record, const QString& shown) {
    const double value = edit.getVal();
    const bool special = value == qvx::h::no_value || value == qvx::h::blank || value == qvx::h::varies;
    const qsizetype unit_start = shown.indexOf(' ');
    bool number = false;
    shown.left(unit_start).toDouble(&number);
    if (special || !std::isfinite(value) || !number || qvx_h_getDimValFromString(shown, record.kind) == value)
        return shown;
    const QString digits = qvx::h::textKind(qvx::h::text_flags::general, -9, value,
                                            qvx::h::getFac(record.kind, 1.0), QString());
    const QString exact = digits + (unit_start < 0 ? QString() : shown.mid(unit_start));
    return qvx::h::conversionNoise(qvx_h_getDimValFromString(exact, record.kind), value) ? exact : shown;
}

// A plain number field takes an exponent still open ("e3" as 1000, "1.5e-" as 1.5, its signs also the minus sign of
// typeset text), a text that its readers take as no number: such an input is given as the number the field read.
// A unit field's text is given as `unit_text` says; every other text, a special word too, as it stands.
QString given_text(const QVX_H_LineEdit& edit, const StructLineEdit& record) {
    constexpr int lowest_number_kind = -10;
    static const QRegularExpression open_exponent(QStringLiteral("^\\s*[+-]?[0-9]*\\.?[0-9]*[eE][+-]?[0-9]*\\s*$"));
    const QString text = edit.getText();
    if (record.kind > 0 && !(record.bitctrl & qvx::h::bits::list_or_formula))
        return unit_text(edit, record, text);
    const bool plainNumber =
        record.kind <= 0 && record.kind >= lowest_number_kind && !(record.bitctrl & qvx::h::bits::list_or_formula);
    bool readable = false;
    text.toDouble(&readable);
    if (!plainNumber || readable || !open_exponent.match(qvx::qt::withHyphenMinus(text)).hasMatch())
        return text;
    return QString::number(edit.getVal(), 'g', QLocale::FloatingPointShortest);
}

}  // namespace

bool QVX_H_InputDialog::openInputDialog(const QString& caption, const QString& prompt, const QString& toolTip,
                                        StructLineEdit& record) {
    QVX_H_InputDialog dialog(caption, prompt, toolTip, record);
    return dialog.exec() == QDialog::Accepted;
}

QVX_H_InputDialog::QVX_H_InputDialog(const QString& caption, const QString& prompt, const QString& toolTip,
                                     StructLineEdit& record)
    : QVX_QT_Dialog(nullptr, "InputDialog"), record_(record) {
    record_.bitctrl |= qvx::h::bits::quiet;
    initDialog(caption, prompt, toolTip, record);
}

QVX_H_InputDialog::~QVX_H_InputDialog() = default;

void QVX_H_InputDialog::initDialog(const QString& caption, const QString& prompt, const QString& toolTip,
                                   StructLineEdit& record) {
    setWindowTitle(caption);
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    prompt_ = new QLabel(prompt, this);
    edit_ = new QVX_H_LineEdit(this, &record, "LineEdit: InputDialog", toolTip, QString(""), true);
    buttons_ = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "Ok-Buttons: InputDialog");
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    layout->addWidget(buttons_);
    connect(buttons_->cmdOk(), &QPushButton::clicked, this, &QVX_H_InputDialog::slotOkClicked);
    connect(buttons_->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

void QVX_H_InputDialog::slotOkClicked() {
    bool quiet = false;
    edit_->readVal(&quiet, false);
    StructLineEditErrorValues details;
    const int state = edit_->getErrorState(&details);
    if (state != 0) {
        // The message names the input as typed: a list or formula field that Return or the click on OK finished
        // shows its list text instead, "?" where it refused the input.
        QString message = edit_->lineErrorStatus();
        if (message.isEmpty())
            message = edit_->lineErrorMessage(state, details, edit_->text());
        QVX_QT_MessageBox::critical(this, tr("Error!"), message, QString(), QString(), QString(), 0, -1);
        return;
    }
    // Finished as Return or leaving the field finishes it: the text a caller reads is the one shown then, in the
    // field's unit ("0.005 m" for "+5 mm" typed).
    edit_->slotFocusOut();
    record_.text = given_text(*edit_, record_);
    accept();
}

/*
 * Neutral base behaviour of an option page: it has nothing to save and no help, its input counts
 * as valid, and its slots do nothing.
 */
#include <qvx/qt/option_widget.h>

QVX_QT_OptionWidget::QVX_QT_OptionWidget(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

bool QVX_QT_OptionWidget::hasToSave() {
    return false;
}

bool QVX_QT_OptionWidget::hasHelp() {
    return false;
}

bool QVX_QT_OptionWidget::isInputValid() {
    return true;
}

void QVX_QT_OptionWidget::reInit() {}

void QVX_QT_OptionWidget::slotOk() {}

void QVX_QT_OptionWidget::slotCancel() {}

void QVX_QT_OptionWidget::slotHelp() {}

void QVX_QT_OptionWidget::slotApply() {}

/*
 * Treats several option pages as one: it asks them whether their input is valid and passes OK on
 * to them, skipping pages deleted meanwhile.
 */
#include <qvx/qt/option_gathering_widget.h>

#include <algorithm>

QVX_QT_OptionGatheringWidget::QVX_QT_OptionGatheringWidget() : QWidget(nullptr) {}

void QVX_QT_OptionGatheringWidget::addWidget(QVX_QT_OptionWidget* page) {
    if (page) {
        pages_ << page;
    }
}

bool QVX_QT_OptionGatheringWidget::isInputValid() {
    // Stops at the first invalid page; no pages count as valid.
    return std::all_of(pages_.begin(), pages_.end(),
                       [](const QPointer<QVX_QT_OptionWidget>& page) { return !page || page->isInputValid(); });
}

void QVX_QT_OptionGatheringWidget::slotOk() {
    for (const QPointer<QVX_QT_OptionWidget>& page : pages_) {
        if (page) {
            page->slotOk();
        }
    }
}

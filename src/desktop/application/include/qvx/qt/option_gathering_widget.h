#pragma once
// Several option pages that share one section of an options dialog. The pages are the widget's children
// (the dialog may move them) and die with it.

#include <qvx/qt/option_widget.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QVX_QT_OptionGatheringWidget : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_OptionGatheringWidget();

    /// Appends the page; null is ignored.
    void addWidget(QVX_QT_OptionWidget* page);
    /// False at the first page that is not valid, whose followers are not asked.
    bool isInputValid();
    /// slotOk of every page, in order.
    void slotOk();

  private:
    // A page that the dialog deleted drops out.
    QList<QPointer<QVX_QT_OptionWidget>> pages_;
};

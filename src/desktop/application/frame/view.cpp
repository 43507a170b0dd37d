#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/view.h>

#include "frame/main_window_above.h"

struct QVX_QT_View::Impl {
    QVX_QT_Document* document = nullptr;
    QVX_QT_MdiSubWindow* sub_window = nullptr;
    QVX_QT_PageLayout* page_layout = nullptr;
};

QVX_QT_View::QVX_QT_View(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    for (QWidget* widget = parent; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(widget)) {
            impl_->sub_window = sub;
            break;
        }
    }
}

QVX_QT_View::~QVX_QT_View() = default;

QVX_QT_Document* QVX_QT_View::getDocument() {
    return impl_->document;
}

void QVX_QT_View::setDocument(QVX_QT_Document* document) {
    impl_->document = document;
}

QVX_QT_MdiSubWindow* QVX_QT_View::getSubWindow() {
    return impl_->sub_window;
}

QVX_QT_MainWindow* QVX_QT_View::getMainWindow() {
    return qvx::qt::frame::main_window_above(this);
}

QVX_QT_PageLayout* QVX_QT_View::getPageLayout() const {
    return impl_->page_layout;
}

void QVX_QT_View::setPageLayout(QVX_QT_PageLayout* layout) {
    if (layout != impl_->page_layout) {
        impl_->page_layout = layout;
        emit signalPageLayoutChanged();
    }
}

bool QVX_QT_View::addToMenu(QVX_QT_Menu*, int, int) {
    return false;
}

bool QVX_QT_View::preparePrint(QVX_QT_PrintInfo*) {
    return false;
}

bool QVX_QT_View::mayPrintInto(const QString&) {
    return true;
}

bool QVX_QT_View::paint(QVX_QT_Painter&, QVX_QT_PrintInfo*) {
    return false;
}

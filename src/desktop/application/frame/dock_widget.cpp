#include <qvx/qt/dock_widget.h>

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionDockWidget>
#include <QStyleOptionFrame>

#include "frame/dock_widget_title.h"

struct QVX_QT_DockWidget::Impl {
    QVX_QT_DockWidgetTitle* title_bar = nullptr;
    QString title;
    QPixmap icon;
    bool floating_at_init = false;
};

QVX_QT_DockWidget::QVX_QT_DockWidget(const QPixmap& icon, const QString& title, QWidget* parent, const char* name,
                                     Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->title = title;
    impl_->icon = icon;
}

QVX_QT_DockWidget::QVX_QT_DockWidget(const QString& title, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QVX_QT_DockWidget(QPixmap(), title, parent, name, flags) {}

QVX_QT_DockWidget::QVX_QT_DockWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QVX_QT_DockWidget(QPixmap(), QString(), parent, name, flags) {}

QVX_QT_DockWidget::~QVX_QT_DockWidget() = default;

void QVX_QT_DockWidget::init() {
    init(impl_->icon, impl_->title);
    impl_->floating_at_init = isFloating();
    slot_manageTopLevel();
}

void QVX_QT_DockWidget::init(const QPixmap& icon, const QString& title) {
    impl_->title_bar = new QVX_QT_DockWidgetTitle(icon, title, this);
    setTitleBarWidget(impl_->title_bar);
}

void QVX_QT_DockWidget::setIcon(const QPixmap& icon) {
    impl_->icon = icon;
    if (impl_->title_bar != nullptr) {
        impl_->title_bar->iconLabel()->setPixmap(icon);
    }
}

void QVX_QT_DockWidget::setTitle(const QString& title) {
    impl_->title = title;
    if (impl_->title_bar != nullptr) {
        impl_->title_bar->titleText()->setTitleText(title);
    }
}

void QVX_QT_DockWidget::addIntoTitleWidget(QWidget* widget, Qt::AlignmentFlag alignment) {
    if (impl_->title_bar != nullptr) {
        impl_->title_bar->insertWidget(widget, alignment);
    }
}

void QVX_QT_DockWidget::slot_toggleTopLevel() {
    setFloating(!isFloating());
}

void QVX_QT_DockWidget::slot_manageTopLevel() {
    QVX_QT_DockWidgetTitle* title_bar = impl_->title_bar;
    if (title_bar == nullptr) {
        return;
    }
    QStyleOptionDockWidget option;
    initStyleOption(&option);
    title_bar->closeButton()->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, &option, this));
    if (isFloating()) {
        // The bar's height as the dock lays it out: a restored layout floats the dock before the bar has been laid out.
        setMinimumHeight(title_bar->sizeHint().height() + 35);
        title_bar->floatButton()->hide();
    } else {
        title_bar->floatButton()->show();
    }
}

void QVX_QT_DockWidget::paintEvent(QPaintEvent* event) {
    if (impl_->title_bar == nullptr) {
        QDockWidget::paintEvent(event);
        return;
    }
    if (!isFloating()) {
        return;
    }
    // The style's title background lies under the compact title bar, without a second text.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameDockWidget, &frame, &painter, this);
    QStyleOptionDockWidget title;
    initStyleOption(&title);
    title.title.clear();
    style()->drawControl(QStyle::CE_DockWidgetTitle, &title, &painter, this);
}

#include "frame/dock_widget_title.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

QVX_QT_DockWidgetButton::QVX_QT_DockWidgetButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

QSize QVX_QT_DockWidgetButton::sizeHint() const {
    ensurePolished();
    int side = 2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, this);
    if (!icon().isNull()) {
        const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        const QSize picture = icon().actualSize(QSize(small, small), QIcon::Normal, QIcon::Off);
        side += qMax(picture.width(), picture.height());
    }
    return {side, side};
}

QSize QVX_QT_DockWidgetButton::minimumSizeHint() const {
    return sizeHint();
}

void QVX_QT_DockWidgetButton::slot_parentFloating(bool floating) {
    floating_ = floating;
}

void QVX_QT_DockWidgetButton::enterEvent(QEvent* event) {
    if (isEnabled()) {
        update();
    }
    QAbstractButton::enterEvent(event);
}

void QVX_QT_DockWidgetButton::leaveEvent(QEvent* event) {
    if (isEnabled()) {
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void QVX_QT_DockWidgetButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.state |= QStyle::State_AutoRaise;
    if (isEnabled() && underMouse() && !isChecked() && !isDown()) {
        option.state |= QStyle::State_Raised;
    }
    if (isChecked()) {
        option.state |= QStyle::State_On;
    }
    if (isDown()) {
        option.state |= QStyle::State_Sunken;
    }
    style()->drawPrimitive(floating_ ? QStyle::PE_Widget : QStyle::PE_PanelButtonTool, &option, &painter, this);
    option.icon = icon();
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.iconSize = QSize(small, small);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

TitleTextWidget::TitleTextWidget(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName("titleTextLabel");
    setTitleText(text);
}

void TitleTextWidget::slot_setFloating(bool floating) {
    floating_ = floating;
}

void TitleTextWidget::setTitleText(QString text) {
    text_ = std::move(text);
    QStyleOption option;
    option.initFrom(this);
    const QRect bounds = QFontMetrics(option.fontMetrics).boundingRect(text_);
    setMinimumSize(static_cast<int>(bounds.width() * 1.2), bounds.height());
    update();
}

void TitleTextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = this->font();
    const QPalette palette = this->palette();
    font.setBold(floating_);
    painter.setFont(font);
    // Docked and floating alike the bar beneath shows the window colour, so the title takes the text colour
    // that goes with it; the window colour itself would leave a floating title unreadable.
    QPen pen(palette.color(QPalette::WindowText));
    pen.setWidth(painter.pen().width());
    painter.setPen(pen);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

QVX_QT_DockWidgetTitle::QVX_QT_DockWidgetTitle(const QPixmap& icon, const QString& title, QDockWidget* dock)
    : QWidget(dock), title_(title), icon_(icon) {
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint);
    setContentsMargins(2, 2, 2, 2);
    title_text_ = new TitleTextWidget(title, this);
    icon_label_ = new QLabel(this);
    icon_label_->setPixmap(icon);
    float_button_ = new QVX_QT_DockWidgetButton(this);
    float_button_->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, dock));
    float_button_->hide();
    close_button_ = new QVX_QT_DockWidgetButton(this);

    layout_ = new QHBoxLayout(this);
    layout_->addWidget(icon_label_, 0, Qt::AlignLeft);
    layout_->addSpacing(2);
    layout_->addWidget(title_text_, 0, Qt::AlignLeft);
    layout_->addStretch(1);
    layout_->addSpacing(10);
    layout_->addWidget(float_button_, 0, Qt::AlignRight);
    layout_->addWidget(close_button_, 0, Qt::AlignRight);
    layout_->setMargin(0);
    layout_->setSpacing(1);

    connect(close_button_, SIGNAL(clicked()), dock, SLOT(close()));
    connect(float_button_, SIGNAL(clicked()), dock, SLOT(slot_toggleTopLevel()));
    connect(dock, SIGNAL(topLevelChanged(bool)), close_button_, SLOT(slot_parentFloating(bool)));
    connect(dock, SIGNAL(topLevelChanged(bool)), float_button_, SLOT(slot_parentFloating(bool)));
    connect(dock, SIGNAL(topLevelChanged(bool)), title_text_, SLOT(slot_setFloating(bool)));
    connect(dock, SIGNAL(topLevelChanged(bool)), dock, SLOT(slot_manageTopLevel()));
}

void QVX_QT_DockWidgetTitle::insertWidget(QWidget* widget, Qt::AlignmentFlag alignment) {
    layout_->insertWidget(insert_index_, widget, 0, alignment);
    layout_->insertStretch(insert_index_, 0);
    ++insert_index_;
}

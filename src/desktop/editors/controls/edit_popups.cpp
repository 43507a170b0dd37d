#include "controls/edit_popups.h"

#include <qvx/qt/screen_placement.h>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "qvx/editors/value_history.h"

namespace qvx::qt::detail {
namespace {

constexpr qreal kRestingOpacity = 0.7;
constexpr qreal kHoveredOpacity = 0.9;
constexpr int kPopupGap = 5;
constexpr int kHistoryExtraWidth = 20;

QVBoxLayout* bare_layout(QWidget* popup) {
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    return layout;
}

}  // namespace

PopupBase::PopupBase(QWidget* owner) : QWidget(owner), m_owner(owner) {
    owner->installEventFilter(this);
    // Under X11 an activated popup would take the field's focus and hide at once; neither showing it nor a click on
    // it activates it, so the keys stay with the field.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("* {  border: 1px solid gray; background-color:white;}"));
    setContentsMargins(0, 0, 0, 0);
    setWindowOpacity(kRestingOpacity);
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool PopupBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_owner && event->type() == QEvent::FocusIn) {
        show();
    } else if (watched == m_owner && event->type() == QEvent::FocusOut) {
        QWidget* focus = QApplication::focusWidget();
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && focus != this) {
            hide();
            if (focus) {
                focus->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize PopupBase::withinScreen(QSize size) const {
    if (const QScreen* screen = m_owner->screen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    return size;
}

bool PopupBase::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        hide();
    }
    return QWidget::event(event);
}

void PopupBase::enterEvent(QEvent* event) {
    setWindowOpacity(kHoveredOpacity);
    QWidget::enterEvent(event);
}

void PopupBase::leaveEvent(QEvent* event) {
    setWindowOpacity(kRestingOpacity);
    QWidget::leaveEvent(event);
}

EditHintPopup::EditHintPopup(QWidget* owner) : PopupBase(owner), m_label(new QLabel(this)) {
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bare_layout(this)->addWidget(m_label);
}

void EditHintPopup::setHint(const QString& hint) {
    m_label->setText(hint);
    setFixedSize(sizeHint());
    if (hint.isEmpty()) {
        hide();
    } else if (QApplication::focusWidget() == parentWidget()) {
        show();
    }
}

QString EditHintPopup::hint() const {
    return m_label->text();
}

QSize EditHintPopup::sizeHint() const {
    return m_label->text().isEmpty() ? QSize(0, 0) : withinScreen(m_label->sizeHint());
}

HistoryPopup::HistoryPopup(QWidget* owner) : PopupBase(owner), m_list(new QListWidget(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown only where the entries are taller than the screen, which bounds the popup.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bare_layout(this)->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        const QModelIndex current = m_list->model()->index(m_list->currentRow(), 0);
        emit history_selected(current.data(Qt::DisplayRole).toString());
    });
}

void HistoryPopup::setValueHistory(boost::shared_ptr<ValueHistory> history) {
    m_valueHistory = std::move(history);
}

void HistoryPopup::showEvent(QShowEvent* event) {
    m_list->clear();
    if (m_valueHistory) {
        std::deque<std::wstring> texts;
        m_valueHistory->get(texts);
        for (const std::wstring& text : texts) {
            m_list->addItem(QString::fromStdWString(text));
        }
    }
    // The list fills the popup: at a size of its own, it would cut a long entry short beside an empty band.
    const QSize size = sizeHint();
    m_list->setFixedSize(size);
    setFixedSize(size);
    PopupBase::showEvent(event);
}

QSize HistoryPopup::sizeHint() const {
    if (m_list->count() == 0) {
        return {0, 0};
    }
    const int frame = m_list->frameWidth();
    int height = 2 * frame;
    for (int row = 0; row < m_list->count(); ++row) {
        height += m_list->sizeHintForRow(row);
    }
    const int width = std::max(m_list->sizeHintForColumn(0), 0) + 2 * frame + kHistoryExtraWidth;
    // An entry wider than that is shown cut with an ellipsis; picking it gives its whole text.
    return withinScreen({width, height});
}

PopupGroup::PopupGroup(QWidget* owner) : QObject(owner), m_owner(owner) {}

void PopupGroup::add(QWidget* popup) {
    popup->installEventFilter(this);
    m_popups.emplace_back(popup);
}

bool PopupGroup::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_owner && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::FocusIn)) {
        follow_ancestors();
        reposition();
    } else if (type == QEvent::Move && is_ancestor(watched)) {
        reposition();
    } else if ((type == QEvent::Show || type == QEvent::Resize) &&
               std::any_of(m_popups.begin(), m_popups.end(), [&](const auto& popup) { return popup == watched; })) {
        follow_ancestors();
        // In place before the window is mapped, or a window manager places it by its own rule; once more when
        // the popup has taken its size.
        reposition();
        QTimer::singleShot(0, this, &PopupGroup::reposition);
    }
    return QObject::eventFilter(watched, event);
}

// A field moves on the screen with the widgets it sits in, which tell only themselves: the window manager or the
// user moving its window, or a scroll area scrolling its contents, sends the field no event.
void PopupGroup::follow_ancestors() {
    std::vector<QPointer<QWidget>> ancestors;
    for (QWidget* widget = m_owner->isWindow() ? nullptr : m_owner->parentWidget(); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        ancestors.emplace_back(widget);
    }
    if (ancestors == m_ancestors) {
        return;
    }
    for (const auto& ancestor : m_ancestors) {
        if (ancestor) {
            ancestor->removeEventFilter(this);
        }
    }
    m_ancestors = std::move(ancestors);
    for (const auto& ancestor : m_ancestors) {
        ancestor->installEventFilter(this);
    }
}

bool PopupGroup::is_ancestor(const QObject* object) const {
    return std::any_of(m_ancestors.begin(), m_ancestors.end(),
                       [object](const QPointer<QWidget>& ancestor) { return ancestor == object; });
}

// The stack goes under the field, or over it where the screen ends below first and leaves more room above: moved
// back onto the screen, the popups would otherwise lie over the field being typed in and over each other. A popup
// with no room left on the stack's side goes to the other side of the field where it fits there. Each popup is
// then moved onto the screen where it fits on neither side or a long text would leave it partly off.
void PopupGroup::reposition() {
    const QScreen* screen = m_owner->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint over = m_owner->mapToGlobal(QPoint(0, 0));
    const QPoint under = m_owner->mapToGlobal(QPoint(0, m_owner->height()));
    int stack = -kPopupGap;
    for (const auto& popup : m_popups) {
        if (popup) {
            stack += popup->height() + kPopupGap;
        }
    }
    const int room_under = area.bottom() + 1 - under.y();
    const bool upwards = area.isValid() && stack > room_under && over.y() - area.top() > room_under;
    int next_under = under.y();  // the first free row under the field
    int next_over = over.y();    // the row under the first free one over the field
    for (const auto& popup : m_popups) {
        if (!popup) {
            continue;
        }
        const int height = popup->height();
        const bool fits_under = next_under + height <= area.bottom() + 1;
        const bool fits_over = next_over - height >= area.top();
        const bool goes_over = area.isValid() && (upwards ? fits_over || !fits_under : !fits_under && fits_over);
        const QPoint wanted(under.x(), goes_over ? next_over - height : next_under);
        const QPoint at = area.isValid() ? qvx_qt_placedWithin(area, wanted, popup->size()) : wanted;
        popup->move(at);
        if (goes_over) {
            next_over = at.y() - kPopupGap;
        } else {
            next_under = at.y() + height + kPopupGap;
        }
    }
}

}  // namespace qvx::qt::detail

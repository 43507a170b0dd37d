#include "qvx/editors/line_edit_impl.h"

#include <qvx/qt/line_edit.h>

#include <QPainter>
#include <QPolygon>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include "controls/edit_popups.h"
#include "qvx/editors/editor_focus.h"
#include "support/assertion.h"

namespace qvx::qt::detail {
namespace {

constexpr unsigned int kFramelessFlag = 1;
constexpr int kPictureSize = 16;
constexpr int kButtonIconSize = 12;
constexpr int kFramelessHeight = 16;

/// The built-in picture of the button: an open folder, drawn in seven colours.
QPixmap open_folder_picture() {
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor outline(0x60, 0x48, 0x10), back(0xd8, 0xa8, 0x30), tab(0xc0, 0x90, 0x20), paper(0xff, 0xff, 0xff),
        lines(0xa0, 0xa0, 0xa0), front(0xf8, 0xd0, 0x60), shine(0xff, 0xf0, 0xb0);
    painter.setPen(outline);
    painter.setBrush(back);
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(13, 4), QPoint(13, 13), QPoint(1, 13)}));
    painter.fillRect(QRect(2, 4, 4, 1), tab);
    painter.fillRect(QRect(4, 6, 8, 5), paper);
    painter.setPen(lines);
    painter.drawLine(5, 7, 10, 7);
    painter.drawLine(5, 9, 10, 9);
    painter.setPen(outline);
    painter.setBrush(front);
    painter.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 13), QPoint(1, 13)}));
    painter.setPen(shine);
    painter.drawLine(4, 9, 13, 9);
    return picture;
}

}  // namespace

LineEditImpl::LineEditImpl(QWidget* parent, unsigned int flags, StructLineEdit*, StructLineEditDRALIXInput*)
    : QLineEdit(parent),
      m_historyPopup(new HistoryPopup(this)),
      m_editHintPopup(new EditHintPopup(this)),
      m_flags(flags) {
    connect(m_historyPopup, &HistoryPopup::history_selected, this, &LineEditImpl::onHistoryItemSelectionChanged);
    // A paste or drop cut to the maximum length can leave half of a character: the field keeps whole ones. This
    // runs before any other receiver of the edit, which then reads the field's text.
    connect(this, &QLineEdit::textEdited, this, [this] { drop_half_characters(*this); });
    auto* group = new PopupGroup(this);
    installEventFilter(group);
    group->add(m_editHintPopup);
    group->add(m_historyPopup);
}

void LineEditImpl::setValueHistory(boost::shared_ptr<ValueHistory> history) {
    m_historyPopup->setValueHistory(std::move(history));
}

void LineEditImpl::setEditHint(const QString& hint) {
    m_editHintPopup->setHint(hint);
}

void LineEditImpl::setStylePart(StylePart part, const QString& sheet) {
    m_styleParts[static_cast<std::size_t>(part)] = sheet;
    QStringList parts;
    for (const QString& text : m_styleParts) {
        if (!text.isEmpty()) {
            parts << text;
        }
    }
    setStyleSheet(parts.join(QLatin1Char(' ')));
}

QToolButton* LineEditImpl::addButton(const boost::function<QString(const QString&)>& fn, const QPixmap& pixmap) {
    if (!fn) {
        QVX_EDITORS_ASSERT("fn", detail::kControlsSource, 737);
        return nullptr;
    }
    if (m_btn1) {
        QVX_EDITORS_ASSERT("!m_btn1", detail::kControlsSource, 741).debug("only 1 button allowed, at the moment.");
        return nullptr;
    }
    m_btnFn1 = fn;
    m_btn1 = new QToolButton(this);
    if (pixmap.isNull()) {
        m_btn1->setIcon(QIcon(open_folder_picture()));
        m_btn1->setIconSize(QSize(kPictureSize, kPictureSize));
    } else {
        m_btn1->setIcon(QIcon(pixmap));
        m_btn1->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    }
    m_btn1->setCursor(Qt::ArrowCursor);
    m_btn1->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; margin: 0; }"));
    m_btn1->setVisible(true);

    const bool frameless = (m_flags & kFramelessFlag) != 0;
    const int frame = frameless ? 0 : style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize button = m_btn1->sizeHint();
    setStylePart(StylePart::ButtonRoom,
                 QStringLiteral("QLineEdit { padding-right: %1px; padding-top:-1; margin-top:-1; padding-bottom:0;  }")
                     .arg(button.width() + frame + 1));
    const QSize least = minimumSizeHint();
    setMinimumSize(std::max(least.width(), button.height() + 2 * frame + 2),
                   frameless ? kFramelessHeight : std::max(least.height(), button.height() + 2 * frame));
    connect(m_btn1, &QToolButton::clicked, this, &LineEditImpl::onClicked1);
    return m_btn1;
}

void LineEditImpl::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    if (!m_btn1) {
        return;
    }
    const QSize button = m_btn1->sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_btn1->move(rect().right() - frame - button.width(), (rect().bottom() + 1 - button.height()) / 2);
}

// A read-only field shows its history and its button, but neither rewrites its text.
void LineEditImpl::onClicked1() {
    if (!m_btnFn1 || isReadOnly()) {
        return;
    }
    QString replaced;
    // A dialog of the function may be open while a view lets go of the field.
    if (!runEditorCommand(*this, [&] { replaced = m_btnFn1(text()); })) {
        return;
    }
    if (replaced != text()) {
        replaceAsEdited(replaced);
        selectAll();
    }
}

// The user put the text in, by a click rather than keys: whoever follows the user's edits hears of it.
void LineEditImpl::replaceAsEdited(const QString& text) {
    set_whole_text(*this, text);
    emit textEdited(this->text());
}

// A click on the history made its window the active one; the keys go back to the field, as they would after a pick
// from a list that drops down.
void LineEditImpl::onHistoryItemSelectionChanged(const QString& picked) {
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (picked.isEmpty() || isReadOnly()) {
        return;
    }
    replaceAsEdited(picked);
    emit editingFinished();
}

}  // namespace qvx::qt::detail

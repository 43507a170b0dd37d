// Numbers, lists and formulas put into the field whole or not at all: Qt cuts a paste or a drop to the field's
// maximum length without a word, which can end a list in the middle of a number or change a formula. Such an input
// is refused with the message of a text too long, and the field keeps its text. A plain text is cut to its length,
// where typing stops too.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "line_edit_state.h"
#include "qvx/h/messages.h"

using namespace qvx::h;

namespace {

// The text an event puts into the field: a paste by keys, the selection a middle click pastes, a drop from
// elsewhere. Null for any other event.
QString inserted_text(const QEvent* event, const QObject* field) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
        case QEvent::KeyPress:
            return static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste) ? clipboard->text()
                                                                                       : QString();
        case QEvent::MouseButtonRelease:
            return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                           clipboard->supportsSelection()
                       ? clipboard->text(QClipboard::Selection)
                       : QString();
        case QEvent::Drop: {
            // Moved within the field, the text leaves its place first and no more is put in.
            const auto* drop = static_cast<const QDropEvent*>(event);
            return drop->source() != field && drop->mimeData() ? drop->mimeData()->text() : QString();
        }
        default:
            return QString();
    }
}

}  // namespace

bool QVX_H_LineEdit::fitsInsertion(const QString& inserted, bool replacesSelection) {
    if (!state_ || isReadOnly() || !inputMask().isEmpty())
        return true;
    const State& s = *state_;
    if (!s.readsNumbers())
        return true;
    const qsizetype kept = text().size() - (replacesSelection ? selectedText().size() : 0);
    if (kept + inserted.size() <= maxLength())
        return true;
    showMessage(codes::text_too_long,
                lineErrorMessage(codes::text_too_long, StructLineEditErrorValues(), QString(), State::first_text_kind, 0,
                                 maxLength(), s.desc.multiInput),
                false);
    return false;
}

bool QVX_H_LineEdit::refusesLongInsertion(const QEvent* event) {
    const QString inserted = inserted_text(event, this);
    // A middle click deselects before it pastes; keys and drops put their text over the selection.
    return !inserted.isEmpty() && !fitsInsertion(inserted, event->type() != QEvent::MouseButtonRelease);
}

// The standard menu's paste entry is the one connected to the field's paste, in any language.
void QVX_H_LineEdit::guardPaste(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        const bool pastes = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                            disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (!pastes)
            continue;
        connect(action, &QAction::triggered, this, [this] {
            if (fitsInsertion(QGuiApplication::clipboard()->text(), true))
                paste();
        });
    }
}

/*
 * Two editors, a line edit and a combo box, that change a value in place inside a view. Accepting
 * emits signalAcceptTemplateEdit and then goes through slotReject, which is thus the common end of
 * both ways out. It hides the editor and posts an event that asks the parent view to delete it.
 * finished_ lets this happen only once.
 */
#include "pgrview/tag_editors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

/// Hands the finished editor to its view for deletion.
void postDeletion(QWidget* editor) {
    // Posting puts the deletion off until the event loop runs again, since the editor is usually
    // still inside its own signal or key handler. Without a parent nothing is posted.
    if (QWidget* view = editor->parentWidget())
        QApplication::postEvent(view, new TagEditEvent(TagEditEvent::deleteEditor, editor));
}

}  // namespace

TagEditDialog::TagEditDialog(const TagEditPlace& place, const QString& value, QWidget* view)
    : QVX_QT_LineEdit(value, view, "tagedit"), place_(place) {
    setContextMenuPolicy(Qt::CustomContextMenu);
    // QLineEdit also emits this when it loses the focus, so clicking elsewhere accepts the text.
    connect(this, &QLineEdit::editingFinished, this, &TagEditDialog::slotAccept);
    connect(this, &QWidget::customContextMenuRequested, this, &TagEditDialog::slotContextMenuRequested);
}

TagEditDialog::~TagEditDialog() = default;

void TagEditDialog::slotAccept() {
    if (finished_) return;
    // Must precede slotReject, which cuts off the receivers of this signal.
    emit signalAcceptTemplateEdit();
    slotReject();
}

void TagEditDialog::slotReject() {
    if (finished_) return;
    // Set before hide(), because hiding takes the focus away and could otherwise turn a cancel
    // into an accept.
    finished_ = true;
    disconnect(this, &QLineEdit::editingFinished, this, &TagEditDialog::slotAccept);
    disconnect(this, &TagEditDialog::signalAcceptTemplateEdit, nullptr, nullptr);
    hide();
    postDeletion(this);
}

void TagEditDialog::slotContextMenuRequested(const QPoint& point) {
    QMenu menu(this);
    menu.addAction(tr("OK"), this, &TagEditDialog::slotAccept);
    menu.addAction(tr("Cancel"), this, &TagEditDialog::slotReject);
    menu.exec(mapToGlobal(point));
}

void TagEditDialog::keyPressEvent(QKeyEvent* event) {
    // The base class may still handle the key, as the editor is only hidden and its deletion
    // merely posted.
    if (event->key() == Qt::Key_Escape) slotReject();
    QVX_QT_LineEdit::keyPressEvent(event);
}

TagComboDialog::TagComboDialog(const TagEditPlace& place, const QStringList& items, const QString& value,
                               QWidget* view)
    : QVX_QT4_ComboBox(view, "tagcombo"), place_(place), view_(view) {
    setWidthTextEnabled(true);
    QComboBox::addItems(items);
    // A value that is not in the list gives -1, which is raised to 0: with the items "a" and "b",
    // " b " selects 1 and "x" selects 0.
    initialIndex_ = std::max(static_cast<int>(items.indexOf(value.trimmed())), 0);
    setCurrentIndex(initialIndex_);
    // Emitted only for a choice by the user, even of the same item again, and not by
    // setCurrentIndex.
    connect(this, qOverload<int>(&QComboBox::activated), this, &TagComboDialog::slotAccept);
    if (view_) view_->installEventFilter(this);
}

TagComboDialog::~TagComboDialog() {
    if (view_) view_->removeEventFilter(this);
}

void TagComboDialog::slotAccept() {
    if (finished_) return;
    emit signalAcceptTemplateEdit();
    slotReject();
}

void TagComboDialog::slotReject() {
    if (finished_) return;
    finished_ = true;
    disconnect(this, qOverload<int>(&QComboBox::activated), this, &TagComboDialog::slotAccept);
    disconnect(this, &TagComboDialog::signalAcceptTemplateEdit, nullptr, nullptr);
    hide();
    postDeletion(this);
}

bool TagComboDialog::eventFilter(QObject* watched, QEvent* event) {
    // Unlike the line edit, which accepts when it loses the focus, the list is cancelled once the
    // view gets the focus back.
    if (watched == view_ && event->type() == QEvent::FocusIn) slotReject();
    return QVX_QT4_ComboBox::eventFilter(watched, event);
}

void TagComboDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) slotReject();
    QVX_QT4_ComboBox::keyPressEvent(event);
}

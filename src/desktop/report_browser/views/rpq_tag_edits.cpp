// Editing the values of a text page's edit fields in place: the editor opened on a press, and the accepted
// value taken into the report line and the document's list of template edits.

#include <QApplication>
#include <algorithm>
#include <vector>

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_view.h"
#include "pgrview/tag_editors.h"
#include "qvx/t/edit_fields.h"
#include "qvx/t/markup.h"

namespace {

/// The mark of a report line whose edit field the user changed.
constexpr int template_edit_mark = 0x20;

/// Laid-out lines that never hold an edit field the user may change.
bool isEditable(int code) {
    using namespace PageLineCode;
    for (const int fixed : {separator, picture, statistics, echo, error, warning})
        if (code == fixed) return false;
    return true;
}

/// Whether `line` is a line of `node` or of a node below it.
bool holdsLine(const RpqNode& node, const RpqLine* line) {
    if (node.lines)
        for (const RpqLine& own : node.lines->lines)
            if (&own == line) return true;
    for (const auto& child : node.children)
        if (holdsLine(*child, line)) return true;
    return false;
}

/// The list items of a description (its words after the name), as the list shows them.
QStringList listItems(const QString& description) {
    QStringList items = description.split(QLatin1Char(','));
    items.removeFirst();
    for (QString& item : items) item = item.trimmed().replace(QLatin1Char('_'), QLatin1Char(' '));
    return items;
}

/// The place in `text` (with its tags) of the field the user pressed at visible `column`. A field emptied by an
/// edit shows no character of its own: the character right after it stands for it, so that it can be opened
/// again.
int fieldPosition(const QString& text, int column) {
    QString description, value;
    const int pressed = qvx_t_nativePos(text, column);
    if (qvx_t_editTag(text, pressed, description, value, 0) != 0 || column < 0) return pressed;
    // The tags between the character before and the pressed one; from the line's start for its first character.
    const int first = column > 0 ? qvx_t_nativePos(text, column - 1) + 1 : 0;
    for (int at = first; at < pressed; ++at)
        if (qvx_t_editTag(text, at, description, value, 0) != 0 && value.isEmpty()) return at;
    return pressed;
}

}  // namespace

void RpqView::openTagEditor(QPoint point, int page, int line, int column) {
    if (page <= 0 || line < 0 || column < 0) return;
    const RpqPageLine* laidOut = lineRecord(page, line);
    if (!laidOut || !isEditable(laidOut->code)) return;
    QString description, value;
    const int flags =
        qvx_t_editTag(laidOut->text, fieldPosition(laidOut->text, column), description, value, EditFieldMode::displayValue);
    runTemplateAfterEdit_ = flags & EditFieldFlag::update;
    const TagEditPlace place{page, line, column, laidOut->source, laidOut->text};
    const QPoint centre = viewport()->mapTo(this, point);
    if (flags & EditFieldFlag::freeValue) {
        auto* editor = new TagEditDialog(place, qvx_t_removeTags(value).trimmed(), this);
        connect(editor, &TagEditDialog::signalAcceptTemplateEdit, this, &RpqView::slotAcceptTemplateEdit,
                Qt::DirectConnection);
        editor->selectAll();
        const QSize size = editor->sizeHint();
        editor->resize(size);
        editor->move(centre - QPoint(size.width() / 2, size.height() / 2));
        editor->show();
        editor->setFocus();
    } else if (flags & (EditFieldFlag::list | EditFieldFlag::enumeration)) {
        auto* editor = new TagComboDialog(place, listItems(description), value, this);
        connect(editor, &TagComboDialog::signalAcceptTemplateEdit, this, &RpqView::slotAcceptTemplateEdit,
                Qt::DirectConnection);
        const QSize size = editor->sizeHint();
        editor->resize(size);
        editor->move(centre.x() - size.width() + 10, centre.y() - size.height() / 2 + 2);
        editor->show();
        editor->setFocus();
    }
}

// The pages nearest to where the editor was opened are looked at first: a line edit moves a line by a page or two.
bool RpqView::findOpenedLine(TagEditPlace& place) const {
    const auto shows = [&place](const RpqPageLine& laidOut) {
        return laidOut.source == place.source && laidOut.text == place.shown;
    };
    if (const RpqPageLine* there = lineRecord(place.page, place.line); there && shows(*there)) return true;
    const auto foundOn = [&](int page) {
        if (page < 1 || page > pageCount_) return false;
        const std::vector<RpqPageLine>& lines = pageLines(page);
        const auto found = std::find_if(lines.begin(), lines.end(), shows);
        if (found == lines.end()) return false;
        place.page = page;
        place.line = static_cast<int>(found - lines.begin());
        return true;
    };
    if (foundOn(place.page)) return true;
    // The editor's page may lie beyond the last page now, where an edit took pages away.
    for (int distance = 1; place.page - distance >= 1 || place.page + distance <= pageCount_; ++distance)
        if (foundOn(place.page - distance) || foundOn(place.page + distance)) return true;
    return false;
}

void RpqView::slotAcceptTemplateEdit() {
    QString value;
    TagEditPlace place;
    if (auto* edit = qobject_cast<TagEditDialog*>(sender())) {
        if (!edit->isModified()) return;
        value = edit->text().trimmed();
        place = edit->place();
    } else if (auto* list = qobject_cast<TagComboDialog*>(sender())) {
        if (list->currentIndex() == list->initialIndex()) return;
        value = list->currentText().trimmed();
        place = list->place();
    } else {
        return;
    }
    // Brackets the user typed are text, not tags that could end the field.
    value = qvx_t_literalMarkup(value);
    // A line edit or a new layout while the editor was open may have moved its line and put another line, or
    // another field, at its place.
    if (!findOpenedLine(place)) return;
    const RpqPageLine* laidOut = lineRecord(place.page, place.line);
    RpqNode* chapter = chapterOfPage(place.page);
    if (!laidOut || !chapter || !laidOut->source || !holdsLine(*chapter, laidOut->source)) return;
    RpqLine& source = *laidOut->source;
    if (source.kind != RpqKind::text) return;
    // A wrapped report line shows its field in one of its pieces: the piece's place in the whole line as shown.
    QString text = qvx_t_formatEditTags(source.text);
    const int offset = text.indexOf(laidOut->text);
    if (offset < 0) return;
    if (!qvx_t_replaceEditValue(text, offset + fieldPosition(laidOut->text, place.column), value)) return;
    qvx_t_setEnumValues(text);
    text = qvx_t_formatEditTags(text);
    source.text = text;
    source.tableRow = 0;
    source.high |= template_edit_mark;
    source.node = nullptr;
    // Every text view shows the edited line anew from the report line.
    slotClearCachedPages();
    document_->clearAllCachedPages();
    viewport()->update();
    document_->appendModifiedEdit(chapter, text);
    if (runTemplateAfterEdit_) QApplication::postEvent(this, new TagEditEvent(TagEditEvent::runTemplate, this));
}

// The commands on the user's own entries of the chapter tree; they act while the text page is in front.

#include "pgrview/entry_commands.h"

#include "pgrview/pgr_view.h"
#include "pgrview/rpq_tree.h"

RpqTree* PgrView::entryTree() const {
    return shownPage() == textPage ? resultTree_ : nullptr;
}

void PgrView::slotEditPaste() {
    if (RpqTree* tree = entryTree()) tree->slotPaste();
}

void PgrView::slotEditCaption() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).editCaption();
}

void PgrView::slotInsertText() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).insertText();
}

void PgrView::slotEditText() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).editText();
}

void PgrView::slotRemoveText() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).removeText();
}

void PgrView::slotInsertGraphic() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).insertGraphic();
}

void PgrView::slotSaveGraphic() {
    if (RpqTree* tree = entryTree()) EntryCommands(*tree).saveGraphic();
}

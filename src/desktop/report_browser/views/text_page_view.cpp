#include "pgrview/text_page_view.h"

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_node.h"

TextPageView::TextPageView(PgrDoc* document, QWidget* parent, const char* name) : BaseView(document, parent, name) {
    if (document) connect(document, &PgrDoc::signalPagesEdited, this, &TextPageView::slotFollowEdit);
}

// The pages' spans are kept in the report's nodes, which every view shares: a view with the edited view's display
// settings finds them right before the edit and re-lays only the edited range; one with other settings lays out
// the whole report.
void TextPageView::slotFollowEdit(TextPageView* edited, RpqNode* from, RpqNode* to) {
    if (edited == this) return;
    if (edited && edited->displayFlags() == displayFlags()) formatPages(from, to);
    else formatPages(nullptr, nullptr);
}

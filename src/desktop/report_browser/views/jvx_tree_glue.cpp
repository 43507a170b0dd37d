// The graphic view's side of following the picture tree: holding the view while the tree is rebuilt, and
// showing the picture of a tree entry.

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_node.h"

void JvxView::holdPicture() {
    hold_ = true;
    currentPicture_ = nullptr;
}

void JvxView::releasePicture() {
    hold_ = false;
    setPicture(currentPage_);
}

void JvxView::showPictureOf(RpqNode* node) {
    if (!node || !document_ || !document_->rpqProxy())
        return;
    currentPicture_ = nullptr;
    if (!node->is(RpqFlag::module | RpqFlag::chapterGroup)) {
        currentPicture_ = node;
    } else if (node->is(RpqFlag::pictureActive)) {
        for (RpqNode* picture = firstPicture(node); picture; picture = nextPicture(picture)) {
            if (!picture->is(RpqFlag::pictureActive))
                continue;
            currentPicture_ = picture;
            break;
        }
    }
    if (hold_)
        return;
    setPicture(pictureIndex(currentPicture_));
    updateScrollBars();
    viewport()->update();
    updateStatus();
    emit signalUpdateGUI();
}

void JvxView::syncAndShowPictureOf(RpqNode* node) {
    fillPictureCombo();
    showPictureOf(node);
}

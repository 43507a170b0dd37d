// Playing the pictures of a graphic view as an animation.

#include <QAction>
#include <algorithm>
#include <climits>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/view_host.h"

// Takes the bounds in either order and includes both, so 5 and 3 give 3, 4, 5. The result has at
// least one frame, which showNextFrame relies on.
std::vector<int> animationRange(int first, int last) {
    if (last < first) std::swap(first, last);
    std::vector<int> frames;
    // The size and the counter are long long because the span of two ints may not fit an int, and
    // an int counter would overflow after INT_MAX.
    frames.reserve(static_cast<std::size_t>(static_cast<long long>(last) - first + 1));
    for (long long frame = first; frame <= last; ++frame) frames.push_back(static_cast<int>(frame));
    return frames;
}

// With 10 pictures, 0 to 50 becomes 1 to 10. A count of 0 is treated as 1, which keeps the lower
// clamp bound from passing the upper and gives the single frame 1.
std::vector<int> animationRangeOfPictures(int first, int last, int pictureCount) {
    const int most = std::max(1, pictureCount);
    return animationRange(std::clamp(first, 1, most), std::clamp(last, 1, most));
}

// Looks for the entry by its serial first, then for one at the same position of the same file,
// which finds an entry whose node has been replaced. Returns null if neither is there.
RpqNode* JvxView::chosenEntry(const std::vector<RpqNode*>& entries, const ChosenEntry& chosen) {
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&chosen](const RpqNode* entry) { return entry->serial == chosen.node; });
    if (same != entries.end()) return *same;
    const auto again = std::find_if(entries.begin(), entries.end(), [&chosen](const RpqNode* entry) {
        return entry->file && entry->file->serial == chosen.file && entry->position == chosen.position;
    });
    return again != entries.end() ? *again : nullptr;
}

// Looks up the number of the first active picture and counts on from it, which relies on an
// entry's active pictures being numbered without a gap: first number 4 and three pictures give 4,
// 5, 6. Without an active picture the result is the single frame -1, which setPicture turns into
// 1.
std::vector<int> animationFramesOfEntry(const JvxView& view, RpqNode* entry) {
    int first = -1;
    int last = -1;
    for (RpqNode* picture = firstPicture(entry); picture; picture = nextPicture(picture)) {
        if (!picture->is(RpqFlag::pictureActive)) continue;
        if (first < 0)
            first = last = view.pictureIndex(picture);
        else
            ++last;
    }
    return animationRange(first, last);
}

void JvxView::animate() {
    if (pageCount_ < 2 || isAnimating()) return;
    // Runs in effect until stopAnimation sets the count to 0. It is set before the commands are
    // updated, as they show the new state.
    framesLeft_ = INT_MAX;
    nextFrame_ = 0;
    updateAnimationCommands();
    showNextFrame();
}

// A frame list and an entry exclude each other: setting one clears the other. An empty list means
// all pictures.
void JvxView::setAnimationFrames(std::vector<int> frames) {
    animationFrames_ = std::move(frames);
    animationEntry_ = {};
    nextFrame_ = 0;
}

void JvxView::setAnimationEntry(RpqNode* entry) {
    animationFrames_.clear();
    // Keeps serials and a position instead of the pointer, so the node may go away between frames.
    // A null entry leaves the node serial 0, which playedFrames takes as no entry chosen.
    animationEntry_ = entry ? ChosenEntry{entry->serial, entry->file ? entry->file->serial : 0, entry->position}
                            : ChosenEntry{};
    nextFrame_ = 0;
}

// All pictures and an entry's pictures are taken as they are at each frame, so that pictures inserted or taken out
// of the report since the last start play once each. An entry the report no longer holds shows the first picture.
std::vector<int> JvxView::playedFrames() const {
    if (animationEntry_.node != 0) {
        RpqProxy* proxy = document_ ? document_->rpqProxy() : nullptr;
        RpqNode* entry = proxy ? chosenEntry(proxy->pictureModules(), animationEntry_) : nullptr;
        return entry ? animationFramesOfEntry(*this, entry) : animationRange(-1, -1);
    }
    return animationFrames_.empty() ? animationRange(1, std::max(1, pageCount_)) : animationFrames_;
}

void JvxView::showNextFrame() {
    if (framesLeft_ <= 0) return;
    const std::vector<int> frames = playedFrames();
    // The list is made anew for each frame and may have become shorter than the position kept from
    // the last one.
    if (nextFrame_ >= frames.size()) nextFrame_ = 0;
    --framesLeft_;
    setPicture(frames[nextFrame_]);
    // Paints at once instead of queueing an update, so the picture is on screen before the pause
    // starts.
    viewport()->repaint();
    nextFrame_ = (nextFrame_ + 1) % frames.size();
    if (framesLeft_ <= 0) return;
    // A pause of 0 ms still lets the event loop run between frames, so a stop always comes through.
    animationTimer_.start(std::max(0, pgrInit.animationPause()));
}

void JvxView::stopAnimation() {
    // With the count at 0, a showNextFrame call that still arrives returns without showing or
    // restarting anything.
    framesLeft_ = 0;
    animationTimer_.stop();
    updateAnimationCommands();
}

void JvxView::updateAnimationCommands() const {
    if (!host_ || !host_->actionsAvailable()) return;
    if (QAction* start = host_->actionAnimationStart()) start->setEnabled(!isAnimating());
    if (QAction* stop = host_->actionAnimationStop()) stop->setEnabled(isAnimating());
}

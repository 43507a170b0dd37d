/*
 * Works out how large a picture is in millimetres, on which paper it goes, and where it lies in a
 * text page or a scrolled window. Stored sizes are first multiplied by a scale in thousandths; the
 * result is then turned or shrunk to the room there is. `fittedSize` also writes to the node, as
 * it marks a picture it has turned, and later calls in text mode follow that mark.
 */
#include "pgrview/picture_geometry.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "pgrview/rpq_node.h"

namespace {

// A picture is turned to fit when it would not fit across from this share of its width.
constexpr double turnShareGraphic = 0.99;
constexpr double turnShareText = 0.9;

/// A length in mm held within an int, however large the stored size and scale that made it.
int heldLength(double length) {
    // The clamp comes before the cast, because converting a double outside the range of int is
    // undefined.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::round(length), lowest, highest));
}

// A scale of 500 halves the length, so 210 becomes 105; zero or less means that the length is
// taken as stored.
int scaledLength(int length, int scale) {
    if (scale <= 0) return length;
    return heldLength(std::round(static_cast<double>(length) * scale) / 1000.0);
}

bool turnedQuarter(int rotation) { return rotation == 90 || rotation == 270; }

// With a share of 0.9 and a width of 170, a picture 200 wide counts as 180 and may be turned,
// while one 185 wide counts as 166.5 and is left to be shrunk.
bool turnsToFit(const RpqNode& picture, double w, double h, double width, double height, double share) {
    return w > h && height > width && !picture.is(RpqFlag::image) && w * share > width;
}

/// The scroll fraction of a bar applied to `length`; the middle without a range.
int scrolled(int value, int maximum, int length) {
    // The early return also avoids a division by zero. `length` is negative when the picture is
    // larger than the window: 25 of 100 applied to -400 gives -100.
    if (maximum == 0) return static_cast<int>(std::lround(length * 0.5));
    return static_cast<int>(std::lround(static_cast<double>(value) / maximum * length));
}

struct PaperRow {
    int code;
    QPageSize::PageSizeId size;
};
constexpr PaperRow paperRows[] = {
    {6, QPageSize::A3},  {15, QPageSize::A3}, {93, QPageSize::A3}, {13, QPageSize::A1},
    {91, QPageSize::A1}, {14, QPageSize::A2}, {92, QPageSize::A2}, {89, QPageSize::Custom},
    {90, QPageSize::A0}, {95, QPageSize::A5}, {96, QPageSize::A6},
};

struct PaperNameRow {
    QPageSize::PageSizeId size;
    const char* name;
};
constexpr PaperNameRow paperNames[] = {
    {QPageSize::A4, "A4"}, {QPageSize::A0, "A0"}, {QPageSize::A1, "A1"}, {QPageSize::A2, "A2"},
    {QPageSize::A3, "A3"}, {QPageSize::A5, "A5"}, {QPageSize::A6, "A6"},
};

}  // namespace

int pictureWidthMM(const RpqNode& picture) {
    return picture.scale > 0 ? heldLength(double(picture.width) * picture.scale / 1000.0) : picture.width;
}

int pictureHeightMM(const RpqNode& picture) {
    return picture.scale > 0 ? heldLength(double(picture.height) * picture.scale / 1000.0) : picture.height;
}

bool isLandscape(const RpqNode& picture) {
    return picture.is(RpqFlag::picture) && picture.pageWidth > picture.pageHeight;
}

QPageSize::PageSizeId paperSize(const RpqNode& picture) {
    for (const PaperRow& row : paperRows)
        if (row.code == picture.pageStyle) return row.size;
    return QPageSize::A4;
}

QString paperName(const RpqNode& picture) {
    const QPageSize::PageSizeId size = paperSize(picture);
    for (const PaperNameRow& row : paperNames)
        if (row.size == size) return QString::fromLatin1(row.name);
    return QCoreApplication::translate("JvxView", "Custom");
}

// A picture of 200 by 100 on a text page of 170 by 250 is turned, marked and returned as 100 by
// 200. In text mode the mark is asked before the user's rotation, so a second call gives the same
// size without deciding again.
QSizeF fittedSize(RpqNode& picture, double width, double height, FitMode mode) {
    double w = scaledLength(picture.width, picture.scale);
    double h = scaledLength(picture.height, picture.scale);
    const auto turn = [&](bool mark) {
        std::swap(w, h);
        if (mark) picture.flags |= RpqFlag::turnedToFit;
    };
    if (mode == FitMode::graphic) {
        if (turnedQuarter(picture.graphicRotation))
            turn(false);
        else if (turnsToFit(picture, w, h, width, height, turnShareGraphic))
            turn(true);
    } else if (picture.is(RpqFlag::turnedToFit)) {
        turn(false);
    } else if (picture.is(RpqFlag::userRotated)) {
        if (turnedQuarter(picture.textRotation)) turn(false);
    } else if (turnsToFit(picture, w, h, width, height, turnShareText)) {
        turn(true);
    }
    // Sizes are only ever reduced, and both steps keep the proportions: 200 by 300 in 170 by 240
    // becomes 170 by 255, then 160 by 240.
    if (w > width) {
        h *= width / w;
        w = width;
    }
    if (h > height) {
        w *= height / h;
        h = height;
    }
    return {w, h};
}

RpqNode* firstPicture(RpqNode* entry) {
    if (!entry || !(entry->is(RpqFlag::module) || entry->is(RpqFlag::chapterGroup)) || entry->pictures.empty())
        return nullptr;
    return entry->pictures.front();
}

RpqNode* nextPicture(RpqNode* picture) {
    if (!picture || !picture->parent) return nullptr;
    const std::vector<RpqNode*>& list = picture->topLevel()->pictures;
    const auto at = std::find(list.begin(), list.end(), picture);
    if (at == list.end() || std::next(at) == list.end()) return nullptr;
    return *std::next(at);
}

// In a viewport of 800 by 600 a picture of 200 by 100 becomes 800 by 400. A zoom of 2 makes it
// 1600 by 800, centred at -400, -100; once there is a previous rectangle, the scroll bars place it
// instead.
QRect pictureRect(const PictureWindow& window) {
    double width = window.widthMM;
    double height = window.heightMM;
    if (turnedQuarter(window.rotation)) std::swap(width, height);
    if (width <= 0 || height <= 0) return {};
    const int vw = window.viewportWidth;
    const int vh = window.viewportHeight;
    int w = vw;
    int h = vh;
    if (vh * width < vw * height)
        w = static_cast<int>(std::lround(vh / height * width));
    else
        h = static_cast<int>(std::lround(vw / width * height));
    w = static_cast<int>(std::lround(window.zoomFactor * w));
    h = static_cast<int>(std::lround(window.zoomFactor * h));
    int x = static_cast<int>(std::lround((vw - w) * 0.5));
    int y = static_cast<int>(std::lround((vh - h) * 0.5));
    if (window.previous.width() != 0 && window.previous.height() != 0) {
        x = scrolled(window.horizontalValue, window.horizontalMaximum, vw - w);
        y = scrolled(window.verticalValue, window.verticalMaximum, vh - h);
    }
    return {x, y, w, h};
}

// Keeps the relative position when the content changes size. With a content of 1600, a page of 800
// and an old value of 25 of 100, the new value is 200 of 800. Content that fits gives a maximum of
// 0, which the next call treats as the middle.
ScrollRange scrollRange(int content, int page, int oldValue, int oldMaximum) {
    const double fraction = oldMaximum == 0 ? 0.5 : static_cast<double>(oldValue) / oldMaximum;
    const int range = content - page;
    ScrollRange bar;
    bar.maximum = std::max(0, range);
    bar.value = static_cast<int>(std::lround(bar.maximum * fraction));
    bar.pageStep = std::max(1, std::min(range, page));
    bar.singleStep = std::max(1, bar.pageStep / 10);
    return bar;
}

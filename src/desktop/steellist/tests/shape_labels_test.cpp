#include "bending/shape_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kolt::GEOMBEM;
using kolt::LabelText;

/// The placement rule as plainly as it can be put: the places a label may take are tried in the order of their
/// distance, one by one, each against every label placed before, with nothing to narrow the search. The labels of
/// ShapeLabels must be these, to the last bit.
class PlainLabels {
  public:
    PlainLabels(int rowHeight, float scale) : rowHeight_(rowHeight), scale_(scale) {}

    const GEOMBEM& add(float x, float y, double angle, int mode, const LabelText& text, kolt::Extents& extents) {
        const kolt::PlanePoint start{x * 100.0f * scale_, y * 100.0f * scale_};
        const double turned = std::trunc(angle * 180.0 / M_PI * 10.0) / 10.0 * M_PI / 180.0;
        const kolt::LabelOutline outline(turned, text, rowHeight_);
        const double step = 0.2 * rowHeight_;
        const double along = std::abs(mode) == 2 ? turned + M_PI / 2 : turned;
        // Labels moved across their text step aside by their width and a blank, four times at most either way;
        // labels moved along it step away from their anchor by their depth and the gaps, twice at most, each such
        // step counting twice.
        const bool acrossText = std::abs(mode) == 2;
        const float width = float(text.text.size() + 1) * 0.6f * float(rowHeight_);
        const float nearSide = text.alignVertical == 1 ? -0.2f : text.alignVertical == 5 ? 0.1f : 0.0f;
        const float farSide = text.alignVertical == 1 ? -0.95f : text.alignVertical == 5 ? 0.85f : 0.75f;
        const float depth = (std::abs(farSide - nearSide) + 0.5f) * float(rowHeight_);
        const double stepLength = std::abs(mode) * step;
        const int stride =
            stepLength > 0 ? std::max(1, int(std::ceil((acrossText ? width : depth) / float(stepLength)))) : 1;
        const int weight = mode == 0 ? 0 : acrossText ? stride : 2 * stride;
        const int reach = weight == 0 ? 0 : acrossText ? 4 : 2;
        const float away = acrossText || farSide > nearSide ? 1.0f : -1.0f;
        const float stepX = float(mode * step * std::cos(along));
        const float stepY = float(mode) * std::trunc(float(step * std::sin(along)));
        const float asideX = float(-away * stride * stepLength * std::sin(along));
        const float asideY = float(away * stride * stepLength * std::cos(along));
        const auto placeOf = [&](int steps, int aside) {
            if (steps == 0 && aside == 0)
                return start;
            return kolt::PlanePoint{std::trunc(start.x + float(steps) * stepX + float(aside) * asideX),
                                    start.y + float(steps) * stepY + std::trunc(float(aside) * asideY)};
        };
        const kolt::LabelRectangle atStart(outline.spaced(start));
        const auto isFree = [&](kolt::PlanePoint at) {
            const kolt::LabelRectangle tried = atStart.moved({at.x - start.x, at.y - start.y});
            return std::ranges::none_of(spaced_, [&](const auto& placed) { return tried.overlaps(placed); });
        };
        kolt::PlanePoint at = start;
        const std::int64_t farthest = std::int64_t(kolt::maximumLabelMoves) * kolt::maximumLabelMoves +
                                      std::int64_t(weight * reach) * (weight * reach);
        bool found = mode == 0 || isFree(start);
        for (std::int64_t distance = 1; !found && distance <= farthest; ++distance) {
            // Of places as near: fewer steps aside, then forwards, then to the positive side.
            for (int aside = 0; !found && aside <= reach; ++aside) {
                const std::int64_t left = distance - std::int64_t(weight * aside) * (weight * aside);
                const int steps = left < 0 ? -1 : int(std::llround(std::sqrt(double(left))));
                if (steps < 0 || std::int64_t(steps) * steps != left || steps > kolt::maximumLabelMoves)
                    continue;
                for (const int way : {1, -1}) {
                    for (const int side : {1, -1}) {
                        if (found || (steps == 0 && way < 0) || (aside == 0 && side < 0) || (!acrossText && side < 0))
                            continue;
                        const kolt::PlanePoint tried = placeOf(way * steps, side * aside);
                        if (isFree(tried)) {
                            at = tried;
                            found = true;
                        }
                    }
                }
            }
        }
        const kolt::LabelFrame frame = outline.at(at);
        GEOMBEM label;
        label.x = frame.x;
        label.y = frame.y;
        label.sides = frame.sides;
        label.positionX = int(at.x);
        label.positionY = int(at.y);
        label.angle = turned;
        label.alignHorizontal = text.alignHorizontal;
        label.alignVertical = text.alignVertical;
        label.text = text.text;
        label.layer = text.layer;
        for (std::size_t k = 0; k < 4; ++k)
            extents.widen(label.x[k], label.y[k]);
        spaced_.emplace_back(outline.spaced(at));
        labels_.push_back(label);
        return labels_.back();
    }

  private:
    int rowHeight_;
    float scale_;
    std::vector<GEOMBEM> labels_;
    std::vector<kolt::LabelRectangle> spaced_;
};

/// Every field of a label, floating-point ones by their bits, so that two labels are equal only to the last bit.
std::string fields(const GEOMBEM& label) {
    std::ostringstream text;
    const auto bits = [&](float value) { text << std::bit_cast<std::uint32_t>(value) << ' '; };
    for (std::size_t k = 0; k < 4; ++k) {
        bits(label.x[k]);
        bits(label.y[k]);
        bits(label.sides[k].nx);
        bits(label.sides[k].ny);
        bits(label.sides[k].c);
        bits(label.sides[k].direction);
    }
    text << std::bit_cast<std::uint64_t>(label.angle) << " at " << label.positionX << ' ' << label.positionY
         << " aligned " << label.alignHorizontal << ' ' << label.alignVertical << " layer " << label.layer << " '"
         << label.text.toStdString() << "'";
    return text.str();
}

std::string fields(const kolt::Extents& extents) {
    std::ostringstream text;
    for (const float value : {extents.minX, extents.maxX, extents.minY, extents.maxY})
        text << std::bit_cast<std::uint32_t>(value) << ' ';
    return text.str();
}

/// One label to place: where, turned how far, moved how, with which text.
struct LabelCall {
    float x, y;
    double angle;
    int mode;
    LabelText text;
};

/// Labels crowded into a space a few labels wide, as the pictures of long bars drawn small have them: at the
/// angles of legs, projections and bend marks, and at any angle; moved every way, or kept where they are.
std::vector<LabelCall> crowdedLabels(std::mt19937& random, int count, int rowHeight, float scale, bool inRows) {
    // Upright and level, and the slopes of legs 0.3 across and 0.4 up or down.
    static const double angles[] = {0.0, M_PI / 2, M_PI, 3 * M_PI / 2, 5.355890089, 0.927295218, 2.2142974};
    static const char* const texts[] = {"7", "25", "125", "1.25", "-12-", "250.00", " "};
    static const int verticalAlignments[] = {1, 5, 0};  // top, bottom and base
    std::uniform_real_distribution<float> spread(-3.0f * float(rowHeight), 3.0f * float(rowHeight));
    std::vector<LabelCall> calls;
    const double rowAngle = angles[random() % std::size(angles)];
    for (int k = 0; k < count; ++k) {
        // In rows the labels start a little apart along one line, each to walk past those before it.
        const float displayX = inRows ? float(k) * 0.7f : spread(random);
        const float displayY = inRows ? float(k % 3) * 0.2f * float(rowHeight) : spread(random);
        double angle = inRows ? rowAngle : angles[random() % std::size(angles)];
        if (!inRows && random() % 4 == 0)
            angle = std::uniform_real_distribution<double>(0, 2 * M_PI)(random);
        const int mode = inRows ? (random() % 2 ? 1 : -2) : int(random() % 5) - 2;
        LabelText text{QString::fromLatin1(texts[random() % std::size(texts)]), 1 + int(random() % 3),
                       verticalAlignments[random() % 3], int(random() % 30)};
        calls.push_back({displayX / (100.0f * scale), displayY / (100.0f * scale), angle, mode, std::move(text)});
    }
    return calls;
}

TEST(ShapeLabels, ALabelOnAnotherMovesAlongUntilItIsFreeUnlessItIsFixed) {
    for (const int mode : {1, -1, 2, 0}) {
        SCOPED_TRACE(mode);
        kolt::ShapeLabels labels(30, 1.0f);
        kolt::Extents extents;
        labels.AddShapeLabel(1.0f, 1.0f, 0, mode, {"250", 2, 1}, extents);
        const kolt::GEOMBEM& second = labels.AddShapeLabel(1.0f, 1.0f, 0, mode, {"250", 2, 1}, extents);
        const kolt::GEOMBEM& first = labels.labels().front();
        EXPECT_EQ(kolt::labelsCross(first, second), mode == 0);
        EXPECT_EQ(second.positionX != first.positionX, std::abs(mode) == 1);
        EXPECT_EQ(second.positionY != first.positionY, std::abs(mode) == 2);
        EXPECT_LE(extents.minX, std::min(second.x[0], first.x[0]));
    }
}

// The printer puts a left-aligned text after its anchor, a centred one about it and a right-aligned one before it,
// along the text's direction: a label's rectangle covers the same stretch, whatever way the text is turned.
TEST(ShapeLabels, ALabelCoversTheSideOfItsAnchorThatItsAlignmentPrintsItOn) {
    constexpr int H = 30;
    const float width = 3 * 0.6f * H;
    const struct {
        int alignment;
        float from, to;  // along the text, from the anchor
    } alignments[] = {{1, 0, width}, {2, -width / 2, width / 2}, {3, -width, 0}};
    for (const double angle : {0.0, M_PI / 4, M_PI / 2, M_PI}) {
        for (const auto& [alignment, from, to] : alignments) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << ", alignment " << alignment);
            kolt::ShapeLabels labels(H, 1.0f);
            kolt::Extents extents;
            const GEOMBEM& label = labels.AddShapeLabel(1.0f, 1.0f, angle, 0, {"250", alignment, 5}, extents);
            float least = std::numeric_limits<float>::max(), most = std::numeric_limits<float>::lowest();
            for (std::size_t k = 0; k < 4; ++k) {
                const float along = float((label.x[k] - 100) * std::cos(label.angle) + (label.y[k] - 100) * std::sin(label.angle));
                least = std::min(least, along);
                most = std::max(most, along);
            }
            EXPECT_NEAR(least, from, 0.5);
            EXPECT_NEAR(most, to, 0.5);
        }
    }
}

/// The upright box around a label's printed rectangle.
struct Printed {
    float left, right, bottom, top;
};
Printed printed(const GEOMBEM& label) {
    const auto [left, right] = std::ranges::minmax(label.x);
    const auto [bottom, top] = std::ranges::minmax(label.y);
    return {left, right, bottom, top};
}

// The report prints labels in a fixed font whose characters advance 0.6 of the row height and whose digits stand
// about 0.73 of it high: a label's rectangle covers that, and a label moved off another stands a blank (0.6) from
// it along the text, or 0.5 across it; a short label wholly inside a long one overlaps it.
TEST(ShapeLabels, ALabelMovedOffAnotherPrintsABlankFromItAlongTheTextOrAGapAcrossIt) {
    constexpr int H = 30;
    for (const int mode : {1, -1, 2, -2}) {
        SCOPED_TRACE(mode);
        kolt::ShapeLabels labels(H, 1.0f);
        kolt::Extents extents;
        labels.AddShapeLabel(1.0f, 1.0f, 0, 0, {"250", 2, 1}, extents);
        labels.AddShapeLabel(1.0f, 1.0f, 0, mode, {"250", 2, 1}, extents);
        const Printed first = printed(labels.labels()[0]), second = printed(labels.labels()[1]);
        EXPECT_NEAR(first.right - first.left, 3 * 0.6 * H, 0.01);
        EXPECT_GE(first.top - first.bottom, 0.73 * H);
        if (std::abs(mode) == 1) {
            EXPECT_GE(std::max(second.left - first.right, first.left - second.right), 0.6 * H - 0.01);
            EXPECT_NEAR(second.bottom, first.bottom, 0.01);
        } else {
            EXPECT_GE(std::max(second.bottom - first.top, first.bottom - second.top), 0.5 * H - 0.01);
            EXPECT_NEAR(second.left, first.left, 0.01);
        }
    }
    kolt::ShapeLabels labels(H, 1.0f);
    kolt::Extents extents;
    labels.AddShapeLabel(1.0f, 1.0f, 0, 0, {"250.00", 2, 1}, extents);
    labels.AddShapeLabel(1.0f, 1.0f, 0, 0, {"7", 2, 1}, extents);
    EXPECT_TRUE(kolt::labelsCross(labels.labels()[0], labels.labels()[1]));
}

TEST(ShapeLabels, PlaceEveryLabelWhereTryingEveryPlaceNearestFirstAgainstAllLabelsPutsIt) {
    std::mt19937 random(2026);
    std::size_t compared = 0;
    for (int picture = 0; picture < 48; ++picture) {
        const int rowHeight = std::vector<int>{17, 30, 42, 57}[std::size_t(picture % 4)];
        const float scale = std::vector<float>{1.0f, 0.37f, 0.05f, 0.0131f}[std::size_t(picture / 4 % 4)];
        const bool inRows = picture % 3 == 0;
        SCOPED_TRACE("picture " + std::to_string(picture));
        kolt::ShapeLabels labels(rowHeight, scale);
        PlainLabels plain(rowHeight, scale);
        kolt::Extents extents, plainExtents;
        for (const LabelCall& call : crowdedLabels(random, inRows ? 60 : 40, rowHeight, scale, inRows)) {
            const GEOMBEM& placed = labels.AddShapeLabel(call.x, call.y, call.angle, call.mode, call.text, extents);
            const GEOMBEM& expected = plain.add(call.x, call.y, call.angle, call.mode, call.text, plainExtents);
            ASSERT_EQ(fields(placed), fields(expected)) << "label " << labels.labels().size();
            ++compared;
        }
        EXPECT_EQ(fields(extents), fields(plainExtents));
    }
    EXPECT_EQ(compared, 16u * 60u + 32u * 40u);
}

}  // namespace

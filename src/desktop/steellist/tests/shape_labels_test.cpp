#include "bending/shape_labels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kolt::GEOMBEM;
using kolt::LabelText;

/// Whether `at` lies on side k of `label`, the side from corner k to corner k + 1: judged by x, or by y on a side
/// whose x extent is at most 0.01; on a side whose extents are both at most 0.01 it never lies.
bool onSide(kolt::PlanePoint at, const GEOMBEM& label, std::size_t k) {
    const std::size_t next = (k + 1) % 4;
    const float fromX = label.x[k], toX = label.x[next], fromY = label.y[k], toY = label.y[next];
    const bool shortX = std::abs(toX - fromX) <= 0.01f, shortY = std::abs(toY - fromY) <= 0.01f;
    if (shortX && shortY)
        return false;
    if (shortX)
        return at.y >= std::min(fromY, toY) && at.y <= std::max(fromY, toY);
    return at.x >= std::min(fromX, toX) && at.x <= std::max(fromX, toX);
}

/// Whether any side of `first` crosses any side of `second`: the point where their lines meet lies on both.
bool plainlyCross(const GEOMBEM& first, const GEOMBEM& second) {
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = 0; b < 4; ++b)
            if (const std::optional<kolt::PlanePoint> at = kolt::IntersectLines(first.sides[a], second.sides[b]))
                if (onSide(*at, first, a) && onSide(*at, second, b))
                    return true;
    return false;
}

/// The placement rule as plainly as it can be put: each step a label moves is tried against every label placed
/// before it, with nothing to narrow the search. The labels of ShapeLabels must be these, to the last bit.
class PlainLabels {
  public:
    PlainLabels(int rowHeight, float scale) : rowHeight_(rowHeight), scale_(scale) {}

    const GEOMBEM& add(float x, float y, double angle, int mode, const LabelText& text, kolt::Extents& extents) {
        float atX = x * 100.0f * scale_;
        float atY = y * 100.0f * scale_;
        const double turned = std::trunc(angle * 180.0 / M_PI * 10.0) / 10.0 * M_PI / 180.0;
        const double step = 0.2 * rowHeight_;
        const double along = std::abs(mode) == 2 ? turned + M_PI / 2 : turned;
        const kolt::LabelOutline outline(turned, text, rowHeight_);
        GEOMBEM label = labelAt(outline, atX, atY);
        for (int moves = 0; mode != 0 && crossesAny(label) && moves < kolt::maximumLabelMoves; ++moves) {
            atX = std::trunc(atX + float(mode * step * std::cos(along)));
            atY = atY + float(mode) * std::trunc(float(step * std::sin(along)));
            label = labelAt(outline, atX, atY);
        }
        label.angle = turned;
        label.alignHorizontal = text.alignHorizontal;
        label.alignVertical = text.alignVertical;
        label.text = text.text;
        label.layer = text.layer;
        for (std::size_t k = 0; k < 4; ++k)
            extents.widen(label.x[k], label.y[k]);
        labels_.push_back(label);
        return labels_.back();
    }

  private:
    static GEOMBEM labelAt(const kolt::LabelOutline& outline, float x, float y) {
        const kolt::LabelFrame frame = outline.at({x, y});
        GEOMBEM label;
        label.x = frame.x;
        label.y = frame.y;
        label.sides = frame.sides;
        label.positionX = int(x);
        label.positionY = int(y);
        return label;
    }

    bool crossesAny(const GEOMBEM& label) const {
        for (const GEOMBEM& placed : labels_)
            if (plainlyCross(label, placed))
                return true;
        return false;
    }

    int rowHeight_;
    float scale_;
    std::vector<GEOMBEM> labels_;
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

TEST(ShapeLabels, PlaceEveryLabelWhereTheStepByStepRuleAgainstAllLabelsPutsIt) {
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

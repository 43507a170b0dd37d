#include <gtest/gtest.h>

#include <QRegularExpression>

#include "bending/shape_labels.h"
#include "print_fixture.h"

namespace {

/// The texts of the pictures sent, in order, and how many pictures there were.
class TextOutput final : public PictureOutput {
  public:
    void updateWorkstation(int) override {}
    void clearWorkstation(int) override { ++pictures; }
    void selectTransformation(int) override {}
    void setWindow(int, float, float, float, float) override {}
    void setViewport(int, float, float, float, float) override {}
    void setWorkstationWindow(int, float, float, float, float) override {}
    void setWorkstationViewport(int, float, float, float, float) override {}
    void setLineWidth(float) override {}
    void polyline(const std::vector<QPointF>& points) override { lines += int(points.size()); }
    void text(QPointF at, const QString& text) override {
        texts << text;
        positions.push_back(at);
    }
    void nameText(const QString&) override {}
    void setCharHeight(float) override {}
    void setCharUp(float, float) override {}
    void setTextAlignment(int, int) override {}

    QStringList texts;
    std::vector<QPointF> positions;
    int pictures = 0;
    int lines = 0;
};

BIEGEFORM shapeOf(int number, std::initializer_list<float> values) {
    BIEGEFORM shape;
    shape.shapeNumber = number;
    shape.code = QString::number(number);
    std::size_t i = 0;
    for (float value : values) {
        shape.values[i] = value;
        shape.flags[i++] = 0;
    }
    return shape;
}

class BendingList : public PrintedListTest {
  protected:
    void SetUp() override {
        PrintedListTest::SetUp();
        document.m_Drawing.output = output;
        document.m_ReportOutput = 1;
        document.m_RecordingSwitch = 1;
    }

    /// Reads `body` and switches the bending list of bars on, with pictures.
    void prepare(const QString& body) {
        ASSERT_TRUE(readList(body)) << dialogs.messages.join('|').toStdString();
        document.ReadListLayouts();
        document.m_Options.m_Biegeliste = 1;
        document.m_Options.m_BendingshapeStab = 1;
    }

    /// Draws the list with the first bar's shape replaced by `shape`.
    void drawWith(const BIEGEFORM& shape) {
        document.m_Shapes[0] = shape;
        output->texts.clear();
        document.OutputBendingList();
    }

    QStringList textsMatching(const QString& pattern) const {
        return output->texts.filter(QRegularExpression(pattern));
    }

    std::shared_ptr<TextOutput> output = std::make_shared<TextOutput>();
};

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

const QString oneBar = QStringLiteral("P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n");

void expectNoCrossing(const std::vector<kolt::GEOMBEM>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(kolt::labelsCross(labels[i], labels[j]))
                << labels[i].text.toStdString() << " crosses " << labels[j].text.toStdString();
}

TEST_F(BendingList, NoTwoLabelsOfAnyShapeCross) {
    prepare(oneBar);
    for (int number = 1; number <= 33; ++number) {
        for (int hook = 0; hook <= 4; ++hook) {
            for (int side = 1; side <= 2; ++side) {
                SCOPED_TRACE(QString("shape %1 hook %2 side %3").arg(number).arg(hook).arg(side).toStdString());
                BIEGEFORM shape = shapeOf(number, {1.0f, 0.6f, 0.8f, 0.5f, 0.4f, 0.3f, 0.2f});
                shape.startHookType = shape.endHookType = hook;
                shape.startHookSide = shape.endHookSide = hook ? side : 0;
                shape.startHookLength = shape.endHookLength = hook ? 0.15f : 0.0f;
                drawWith(shape);
                const auto& labels = document.m_ShapeLabels.labels();
                // The helices and the round stirrup give their values in a note beside the picture.
                if (number != 30 && number != 31 && number != 33) {
                    EXPECT_FALSE(labels.empty());
                }
                expectNoCrossing(labels);
            }
        }
    }
}

TEST_F(BendingList, AFreeFormOfManyPointsIsDrawnWithEveryLabel) {
    prepare(oneBar);
    document.m_Options.m_XEisenLaengeWinkel = 1;
    document.m_Sections.clear();
    for (int k = 0; k < 120; ++k) {
        XABSCHN point;
        point.x = 0.3f * float(k / 2);
        point.y = k % 2 ? 0.4f : 0.0f;
        document.m_Sections.push_back(point);
    }
    BIEGEFORM shape = shapeOf(34, {0.0f, 120.0f});
    shape.freeForm = 1;
    drawWith(shape);
    const auto& labels = document.m_ShapeLabels.labels();
    // 119 legs and 118 bend angles, more than the old table of 100 held.
    EXPECT_GE(labels.size(), 119u + 118u);
    expectNoCrossing(labels);
    EXPECT_EQ(textsMatching("^50$").size(), 119 - 59);  // the rising and falling legs of 0.5 m
    EXPECT_FALSE(output->texts.filter("Total weight").isEmpty());
}

TEST_F(BendingList, TheTableHeadNamesTheGradeAndTheRowShowsThePositionsValues) {
    prepare(oneBar);
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    EXPECT_EQ(texts.first(), "B E N D I N G  S C H E D U L E  Steelgrade: BST 500 SA");
    // Mark, count, diameter, length, shape code, total length and weight; the values in the dimension columns.
    for (const char* cell : {"1", "4", "  12", "3.00", "A3", "12.00", "50", "2.00"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(cell))) << cell << ": " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("10.656")) << texts.join('|').toStdString();  // 12 m of d12 at 0.888 kg/m
}
}  // namespace

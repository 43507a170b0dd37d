#pragma once
// A picture output that keeps what the pictures draw: their texts with their places, their polylines and
// their text directions.

#include <QStringList>
#include <memory>
#include <vector>

#include "print/display_list.h"
#include "print_fixture.h"

/// The texts of the pictures sent, in order, and how many pictures there were.
class TextOutput final : public NoPictureOutput {
  public:
    void clearWorkstation(int) override { ++pictures; }
    void polyline(const std::vector<QPointF>& points) override {
        lines += int(points.size());
        polylines.push_back(points);
    }
    void text(QPointF at, const QString& text) override {
        texts << text;
        positions.push_back(at);
        upsOfTexts.push_back(ups.empty() ? QPointF(0, 1) : ups.back());
    }
    void setCharUp(float x, float y) override { ups.push_back({x, y}); }

    QStringList texts;
    std::vector<QPointF> positions;
    int pictures = 0;
    int lines = 0;
    std::vector<std::vector<QPointF>> polylines;
    std::vector<QPointF> ups;
    std::vector<QPointF> upsOfTexts;  ///< the text direction each text was written in
};

/// A printed list whose pictures are sent to a `TextOutput`.
class PictureListTest : public PrintedListTest {
  protected:
    void SetUp() override {
        PrintedListTest::SetUp();
        document.m_Drawing.output = output;
        document.m_ReportOutput = 1;
        document.m_RecordingSwitch = 1;
    }

    std::shared_ptr<TextOutput> output = std::make_shared<TextOutput>();
};

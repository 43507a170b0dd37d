#pragma once
// The preview of a palette in the palette dialogs: a framed field with the entries 0 to 14 as numbered rows,
// each with a sample line, drawn with a device-context device. A click selects a row, a double click asks for
// the selected entry to be edited.

#include <QWidget>
#include <functional>
#include <optional>

class CGksDC;

namespace qvx::g {

/// The field's edges in its own window units (larger y higher) and the height of one row.
struct PaletteRows {
    float left, top, right, bottom, row_height;
    /// The height of row `c`'s sample line.
    float sample_y(int c) const { return bottom - 9 + row_height / 2 - static_cast<float>(c + 1) * row_height; }
};

class PaletteField : public QWidget {
    Q_OBJECT
  public:
    static constexpr int row_count = 15;

    /// `loadColours` fills the device's colour table before anything is drawn, and answers false when there is
    /// no palette to show (the field stays empty); `drawSamples` draws the sample lines after the frame and rows.
    PaletteField(std::function<bool(CGksDC&)> loadColours,
                 std::function<void(CGksDC&, const PaletteRows&)> drawSamples, QWidget* parent = nullptr);

    /// The framed row, 0 to 14, or −1 for none.
    void setSelected(int row);
    int selected() const { return selected_; }
    /// The row under `point` of a field of `size` (y downwards): 7 units of border above and below the rows.
    static std::optional<int> rowAt(QSize size, QPoint point);

  signals:
    /// A click on a row other than the selected one.
    void rowClicked(int row);
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    std::function<bool(CGksDC&)> load_colours_;
    std::function<void(CGksDC&, const PaletteRows&)> draw_samples_;
    int selected_ = -1;
};

}  // namespace qvx::g

#pragma once
// The dialog that edits the four numbered palettes: the colour tables "Screen black", "Screen white",
// "Printer color" and the width table "Printer colors to line thickness". A click on a row selects an entry;
// a double click edits its colour, the slider and the number field its width. OK stores all four.

#include <QDialog>
#include <array>

class QComboBox;
class QSlider;
class QSpinBox;

namespace qvx::g {
class PaletteField;
}

class CQvxCntrlDlg : public QDialog {
    Q_OBJECT
  public:
    /// Loads the stored numbered palettes and shows palette `kind` (0 to 2 colours, 3 widths).
    explicit CQvxCntrlDlg(int kind = 0, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    int selected() const;
    unsigned long colour(int table, int entry) const;
    int width(int entry) const;

  public slots:
    /// Stores the three colour tables and the width table, those left alone here as they are stored now, then
    /// closes with OK. Where they cannot be stored, tells the user and stays open.
    void accept() override;
    /// Resets the shown table (or the widths) to its defaults.
    void resetToDefaults();
    /// Opens the colour dialog for the selected entry of a colour table.
    void editSelectedColour();

  private:
    /// Stores the tables; false when a write failed.
    bool storeTables() const;
    void showKind(int kind);
    void selectRow(int row);
    void setSelectedWidth(int width);
    void showWidth();
    static constexpr int width_kind = 3;

    int kind_;
    std::array<std::array<unsigned long, 16>, 3> colours_{};
    std::array<int, 16> widths_{};
    // The tables as read when the dialog opened.
    std::array<std::array<unsigned long, 16>, 3> opened_colours_{};
    std::array<int, 16> opened_widths_{};
    QComboBox* choice_;
    qvx::g::PaletteField* field_;
    QSlider* slider_;
    QSpinBox* number_;
};

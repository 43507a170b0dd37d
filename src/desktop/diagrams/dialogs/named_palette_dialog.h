#pragma once
// The dialog that edits the named palettes: their colours, line widths and pen style. The choice lists every
// stored palette; OK stores them all and hands back the name of the palette chosen. "Defaults" restores a
// built-in palette, and replaces a user palette by a new one under a name the user enters.

#include <QDialog>
#include <QSpinBox>
#include <optional>

#include "qvx/g/color_info.h"

class CGksDC;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qvx::g {
class PaletteField;
struct PaletteRows;
}

/// The number field of the named palette dialog: 0 to 160 in steps of 5; text that is no number in range
/// beeps and is reported.
class CParsedEdit : public QSpinBox {
    Q_OBJECT
  public:
    explicit CParsedEdit(QWidget* parent = nullptr);
    QValidator::State validate(QString& text, int& position) const override;

  signals:
    void badInput() const;
};

/// Asks for the name of a new palette.
class CPalettenName : public QDialog {
    Q_OBJECT
  public:
    explicit CPalettenName(QWidget* parent = nullptr);
    QString name() const;

  private:
    QLineEdit* name_;
};

class CQvxCntrlDlgEx : public QDialog {
    Q_OBJECT
  public:
    /// Reads all stored palettes and shows the one named `*callerName` (the first one when none has that
    /// name); OK writes the chosen palette's name into `*callerName`, which may be null.
    explicit CQvxCntrlDlgEx(QString* callerName, QWidget* parent = nullptr);

    /// The palette shown, or null.
    tColorInfo* current() const { return current_; }
    int selected() const;
    const CAllColorInfo& palettes() const { return palettes_; }

  public slots:
    /// Takes the pen style into the shown palette, stores the palettes changed, added or removed here over
    /// those stored now (another copy of the program may have stored others meanwhile), hands back the name
    /// and closes. Where they cannot be stored, tells the user and stays open.
    void accept() override;
    /// Asks for a name and adds a new user palette of the standard colours under it; a name that a palette
    /// already has, or that is empty or holds ",,", adds nothing.
    void newPalette();
    /// Removes the shown user palette; a built-in one stays.
    void deletePalette();
    /// A built-in palette takes its default colours again; a user palette is replaced by a new one once the user
    /// names it (its own name may be given again).
    void restoreDefaults();
    /// Opens the colour dialog for the selected entry.
    void editSelectedColour();

  private:
    /// The name the user gives a new palette; none when cancelled, empty, unreadable (",," in it, or a "," at
    /// its end) or the name of another palette than the one `freed` names.
    std::optional<QString> askNewName(const QString& freed);
    /// Adds a user palette of the standard colours under `name` and shows it.
    void addPalette(const QString& name);
    void showChoice(int index);
    void makeCurrent(int index);
    void selectRow(int row);
    void setSelectedWidth(int width);
    void showWidth();
    void takePenStyle();
    /// Stores the changes over the palettes stored now; false when the write failed.
    bool storeChanges() const;
    bool drawPalette(CGksDC& device);
    void drawSamples(CGksDC& device, const qvx::g::PaletteRows& rows);

    CAllColorInfo palettes_;
    // The palette texts as read when the dialog opened, by name.
    std::map<QString, QString> opened_;
    tColorInfo* current_ = nullptr;
    QString* caller_name_;
    QComboBox* choice_;
    qvx::g::PaletteField* field_;
    QSlider* slider_;
    CParsedEdit* number_;
    QButtonGroup* pen_styles_;
    QPushButton* colour_button_;
};

#pragma once
// The control dialog of the Settings command: the output options of a steel list as check boxes and radio
// buttons, and the output language, which switches at once.

#include <QString>
#include <array>

#include "qvx/qt/dialog.h"

class CKoltDoc;
class QAbstractButton;
class QButtonGroup;
class QComboBox;

class CSteuDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// The controls that carry an option, in the order in which their states are exchanged.
    static constexpr std::array<int, 19> optionControls = {1034, 1036, 1038, 1035, 1037, 1039, 1062,
                                                           1158, 1063, 1059, 1060, 1061, 1065, 1067,
                                                           1068, 1069, 1071, 1070, 1085};

    /// The dialog for `document`, which it does not own; every field 0.
    explicit CSteuDlg(CKoltDoc& document, QWidget* parent = nullptr);

    /// Fills the language list and shows the fields; 1.
    int OnInitDialog();
    /// OnInitDialog, then the modal run.
    int exec() override;

    /// The field of option control `control` (0 or 1).
    int& field(int control);
    int field(int control) const;
    /// Sets every field from the document's options: checked where the option asks for it.
    void SetFieldsFromOptions();
    /// Whether the field of option control `control` is as the options last set it.
    bool leftAsShown(int control) const;

    /// Reads the controls into the fields (`save`), or shows the fields in them.
    void DoDataExchange(bool save);

  public slots:
    /// After a click on "&schedule" or "&Meshlist": a list switched off is not inserted in the drawing.
    void OnSchedule();
    /// Switches the output language to the entry chosen (or typed) and shows the options of its file.
    void OnSelchangeLanguage();

  protected:
    /// A language name typed into the list and then left, by a click elsewhere, Tab, Cancel or Escape, is put back to
    /// the entry in force: only Return or a choice from the list switches the language.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    QAbstractButton* button(int control) const;
    /// The place of option control `control` in the exchange order.
    static std::size_t slot(int control);

    CKoltDoc& document_;
    std::array<int, optionControls.size()> fields_{};
    /// The fields as the options last set them.
    std::array<int, optionControls.size()> shown_{};
    QComboBox* language_ = nullptr;
    QButtonGroup* barGroup_ = nullptr;
    QButtonGroup* meshGroup_ = nullptr;
};

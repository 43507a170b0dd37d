#pragma once
// The row of standard buttons at the foot of a dialog. The flags choose the buttons; each has a fixed text,
// picture and object name, by which other code and tests find it. Buttons for the dialog's own tasks stand
// at the left, the closing ones at the right, and OK (or Apply without OK) is the default button. The row
// connects nothing: the dialog connects the buttons it asked for.

#include <QWidget>
#include <memory>

class QPushButton;
class QVX_QT_CheckBox;
class QVX_QT_HBoxLayout;

class QVX_QT_Ok : public QWidget {
    Q_OBJECT

  public:
    /// Flag bits of the constructor; other bits are ignored.
    enum Buttons {
        ok = 0x1,           ///< "OK", "Button Ok"
        cancel = 0x2,       ///< "Cancel", "Button Cancel"
        apply = 0x4,        ///< "Apply", "Button Apply"
        help = 0x8,         ///< "Help", "Button Help"
        yes = 0x10,         ///< "Yes", "Button Yes"
        no = 0x20,          ///< "No", "Button No"
        retry = 0x40,       ///< "Retry", "Button Retry"
        defaults = 0x80,    ///< pictures 2060 and 2061, "Button Get Default" and "Button Set Default"
        calculate = 0x100,  ///< the check box "Process immediately", "Check Calc Immediatley"
        loadSave = 0x200,   ///< pictures 2063 and 2062, "Button Load" and "Button Save"
        loadArrow = 0x400,  ///< with loadSave only: picture 2064, "Button Load ARROW"
        close = 0x800,      ///< "Close", "Button Close"
        reset = 0x1000,     ///< "Reset", "Button Reset"
    };

    /// The name is not used: the row itself has no object name.
    QVX_QT_Ok(QWidget* parent, int flags, const char* name);
    ~QVX_QT_Ok() override;

    /// The button or check box, null when its flag was not given or once the program deleted it.
    QPushButton* cmdOk() const;
    QPushButton* cmdCancel() const;
    QPushButton* cmdApply() const;
    QPushButton* cmdHelp() const;
    QPushButton* cmdYes() const;
    QPushButton* cmdNo() const;
    QPushButton* cmdRetry() const;
    QPushButton* cmdClose() const;
    QPushButton* cmdReset() const;
    QPushButton* cmdLoad() const;
    QPushButton* cmdSave() const;
    QPushButton* cmdGetDef() const;
    QPushButton* cmdSetDef() const;
    QPushButton* cmdArrow() const;
    QVX_QT_CheckBox* cmdCalc() const;

    /// The row's layout, for widgets of the dialog's own; null once the program deleted it.
    QVX_QT_HBoxLayout* getLayout() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void layOut();
    void setDefaults();
    void sizeIconButtons();
};

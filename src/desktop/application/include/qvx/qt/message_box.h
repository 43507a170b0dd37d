#pragma once
// The system's message box: titles carry the product prefix "Quorvex: ", the parent is resolved as for
// dialogs, and the box shows a normal cursor even while a wait cursor is set.

#include <QMessageBox>
#include <memory>

class QVX_QT_MessageBox : public QMessageBox {
  public:
    QVX_QT_MessageBox(const QString& title, const QString& text, Icon icon, int button0, int button1, int button2,
                      QWidget* parent, const char* name,
                      Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    explicit QVX_QT_MessageBox(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_MessageBox() override;

    static void about(QWidget* parent, const QString& title, const QString& text);
    static void aboutQt(QWidget* parent, const QString& title);

    /// Button codes are QMessageBox::StandardButton values, optionally with 0x100 (default) or 0x200
    /// (escape); the code of the button chosen is answered.
    static int critical(QWidget* parent, const QString& title, const QString& text, int button0, int button1 = 0,
                        int button2 = 0);
    static int information(QWidget* parent, const QString& title, const QString& text, int button0, int button1 = 0,
                           int button2 = 0);
    static int question(QWidget* parent, const QString& title, const QString& text, int button0, int button1 = 0,
                        int button2 = 0);
    static int warning(QWidget* parent, const QString& title, const QString& text, int button0, int button1 = 0,
                       int button2 = 0);

    /// Buttons by their texts: the first is OK when its text is empty, the others are left out when empty.
    /// The number (0, 1 or 2) of the button chosen among those shown is answered, the escape button's
    /// when the box is closed otherwise.
    static int critical(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                        const QString& button1 = QString(), const QString& button2 = QString(), int defaultButton = 0,
                        int escapeButton = -1);
    static int information(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                           const QString& button1 = QString(), const QString& button2 = QString(),
                           int defaultButton = 0, int escapeButton = -1);
    static int question(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                        const QString& button1 = QString(), const QString& button2 = QString(), int defaultButton = 0,
                        int escapeButton = -1);
    static int warning(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                       const QString& button1 = QString(), const QString& button2 = QString(), int defaultButton = 0,
                       int escapeButton = -1);

    /// A question with Yes and No; true only for Yes.
    static bool yesNo(QWidget* parent, const QString& title, const QString& text);

    /// The further text below the message, shown as written as the message is: a quoted "<b>" is no markup.
    void setInformativeText(const QString& text);

  private:
    bool owns_parent_ = false;
};

namespace qvx::qt {

/// Lets the text of `box` scroll within it where the text is taller than the screen holds, so that the box and
/// its buttons stay on the screen; the text stays whole. Decided as the box is first shown. A box that grows while
/// shown, as its details show, moves back onto the screen. Every box of this library's has it already.
void keepOnScreen(QMessageBox& box);

/// Whether the application was told to quit and its event loops are ending, so that no box or dialog can show
/// before the program ends. It runs the events already waiting but the user's input, as a box shown in its place
/// would, so ask it where deletions that must wait are held. False without an application object.
bool eventLoopsEnding();

}  // namespace qvx::qt

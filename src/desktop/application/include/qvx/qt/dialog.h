#pragma once
// The base of the system's dialogs: the product prefix in the title, a geometry stored under the object
// name, and the reset of every dialog on Ctrl+Alt+Home.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <type_traits>

class QVX_QT_Dialog : public QDialog {
    Q_OBJECT

  public:
    /// Flags 0 give a title bar with system menu and close button. The title is "Quorvex". A null parent is
    /// resolved as resolveParentWidget does; a parent made for the dialog is deleted with it.
    explicit QVX_QT_Dialog(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    /// The same with `modal` and no title.
    QVX_QT_Dialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags = {});
    /// Stores the geometry when restoreGeometry was called.
    ~QVX_QT_Dialog() override;

    /// Appends " - BETAPHASE! " and `text` to the title.
    void setBeta(const QString& text);
    /// Finishes the dialog through the virtual done.
    virtual void callDone(int result);
    /// Emits isReOpen(id).
    void callReOpen(int id);

    /// Moves and sizes the dialog as stored under its object name, the arguments standing in for values not
    /// stored, and restores its named splitters; the geometry is stored again when the dialog goes.
    void restoreGeometry();
    void restoreGeometry(int width, int height);
    void restoreGeometry(int x, int y, int width, int height);
    /// Stores the geometry and the named splitters now.
    void saveGeom();
    /// Centres the dialog at its minimum size (its layout's where that is larger; in a direction without either it
    /// keeps its size) and forgets its stored geometry.
    void resetGeometry();

  public slots:
    /// A title that begins with "Quorvex" stays as it is; any other gets "Quorvex: " in front.
    void setWindowTitle(const QString& title);
    virtual void setCaption(const QString& caption);

  signals:
    void isReOpen(int id);

  protected slots:
    void slotCtrlAltHome();

  private:
    void set_up(const char* name);

    struct Private;
    std::unique_ptr<Private> d_;
};

namespace qvx::qt {

/// Runs `dialog`, made on the heap, as a modal dialog and deletes it; answers what `read` makes of the dialog and
/// the result of its `exec`. Another handler may delete the window under the dialog while it shows, which takes the
/// dialog with it: then the answer is `gone`, what closing the dialog would answer. `read` may show a further
/// dialog over this one, which its window may take away in the same way; `read` then leaves `dialog` alone.
template <class Dialog, class Read>
auto runModal(Dialog* dialog, Read read, std::invoke_result_t<Read, Dialog&, int> gone) {
    const QPointer<Dialog> alive(dialog);
    const int result = dialog->exec();
    if (alive.isNull()) {
        return gone;
    }
    auto answer = read(*dialog, result);
    delete alive.data();
    return answer;
}

}  // namespace qvx::qt

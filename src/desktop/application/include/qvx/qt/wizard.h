#pragma once
// The system's wizard: a QWizard with an object name, the product prefix in its caption, a beta mark, and
// the re-open notice and finishing call of the dialog base. It keeps within its screen beside long texts: the pages'
// words wrap, a page still too large scrolls, and a button shows the start of a text too long for the screen.

#include <QWizard>

class QVX_QT4_Wizard : public QWizard {
    Q_OBJECT

  public:
    /// The flags are passed on unchanged; a null name gives an empty object name.
    explicit QVX_QT4_Wizard(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    /// Finishes the wizard through the virtual done.
    virtual void callDone(int result);
    /// Emits isReOpen(id).
    void callReOpen(int id);
    /// A text that begins with "Quorvex: " is the title as it stands; any other gets that prefix.
    void setCaption(const QString& text);
    /// Appends " - BETAPHASE! " and `text` to the title.
    void setBeta(const QString& text);

    /// Fits the pages to the screen before the wizard shows, and a page added while it is shown as it is added.
    void setVisible(bool visible) override;

  signals:
    void isReOpen(int id);

  private:
    void fit_within_screen();
    void fit_header();
    QSize page_room() const;
};

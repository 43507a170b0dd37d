#pragma once
// A dialog whose pages are the tabs of one tab widget, over a row of optional buttons: OK, Apply, Cancel and
// Help at the right; a "Process immediately" check box, an additional button and an apply-on selector (a
// label and a combo box) at the left. The dialog does not act on its pages: it announces the user's commands
// as signals, and its owner connects to them.

#include <qvx/qt/dialog.h>

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <memory>

class QTabBar;
class QVX_QT_CheckBox;
class QVX_QT4_ComboBox;

class QVX_QT_TabDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Flags 0 give a title bar, system menu, maximise and close buttons. The dialog starts with an OK button
    /// (the default button) that emits applyButtonPressed and accepts.
    explicit QVX_QT_TabDialog(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    /// The same, modal as given; such a dialog never emits currentChanged(QWidget*).
    QVX_QT_TabDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags = {});
    ~QVX_QT_TabDialog() override;

    void addTab(QWidget* page, const QString& label);
    void addTab(QWidget* page, const QIcon& icon, const QString& label);
    void insertTab(QWidget* page, const QString& label, int index = -1);
    void insertTab(QWidget* page, const QIcon& icon, const QString& label, int index = -1);
    void changeTab(QWidget* page, const QString& label);
    void changeTab(QWidget* page, const QIcon& icon, const QString& label);
    void removePage(QWidget* page);
    void showPage(QWidget* page);
    void setTabEnabled(QWidget* page, bool enabled);
    bool isTabEnabled(QWidget* page) const;
    QString tabLabel(QWidget* page) const;
    QWidget* currentPage() const;
    QWidget* widget(int index) const;
    void setFont(const QFont& font);

    /// Each setter: an empty text removes the element when it exists; otherwise the element is created when
    /// missing and then gets the text. A button made here after the first OK button was removed only emits
    /// its signal: a new OK button does not close the dialog.
    void setOkButton(const QString& text);
    void setOkButton();
    /// The untranslated "OK" for an empty text; never removes the button.
    void setOKButton(const QString& text);
    /// Cancel emits cancelButtonPressed and rejects.
    void setCancelButton(const QString& text);
    void setCancelButton();
    void setHelpButton(const QString& text);
    void setHelpButton();
    void setApplyButton(const QString& text);
    void setApplyButton();
    /// The check box "calc", checked when made, emits calcButtonPressed when clicked.
    void setCalcButton(const QString& text);
    void setCalcButton();
    /// The selector takes `comboBox` (which it then owns) or makes its own "applyCombo"; a combo box given
    /// while the selector exists is ignored. An empty text removes the selector with its combo box.
    void setApplyCombo(const QString& label, QVX_QT4_ComboBox* comboBox = nullptr);
    /// "Apply on:".
    void setApplyCombo(QVX_QT4_ComboBox* comboBox);
    /// A button the dialog connects nothing to; a later call puts a new one in its place and hides the first,
    /// which is not deleted.
    void setAdditionalButton(const QString& text, const char* name, const QString& toolTip);
    /// Sets the elements whose flags are true with their standard texts; false flags remove nothing.
    void SetQvxButton(bool ok, bool cancel, bool help, bool calc);
    void SetQvxButton(bool ok, bool cancel, bool help, bool calc, bool apply, bool applyCombo,
                      QVX_QT4_ComboBox* comboBox);

    bool hasOkButton() const;
    bool hasCancelButton() const;
    bool hasHelpButton() const;
    bool hasApplyButton() const;
    bool hasCalcButton() const;
    bool hasApplyCombo() const;
    bool hasAdditionalButton() const;
    QPushButton* getOkButton() const;
    QPushButton* getCancelButton() const;
    QPushButton* getHelpButton() const;
    QPushButton* getApplyButton() const;
    QPushButton* getAdditionalButton() const;
    QVX_QT_CheckBox* getCalcCheck() const;
    QVX_QT4_ComboBox* getApplyCombo() const;

    /// Gives the tab widget the focus, emits aboutToShow, lays the dialog out and shows it.
    void show();
    /// Sets the caption as setCaption does; no beta mark.
    void setBeta(const QString& text);
    void setVisible(bool visible) override;

  public slots:
    void showTab(int index);

  signals:
    void aboutToShow();
    void applyButtonPressed();
    void cancelButtonPressed();
    void calcButtonPressed();
    void helpButtonPressed();
    void currentChanged(QWidget* page);
    void currentChanged(int index);

  protected:
    QTabBar* tabBar() const;
    void setTabBar(QTabBar* bar);
    /// F1 emits helpButtonPressed; then every key is handled as by a plain dialog.
    void keyPressEvent(QKeyEvent* event) override;

  private slots:
    void slotCurrentChanged(int index);

  private:
    void set_up(bool reportPages);
    void lay_out();
    void set_button(QPointer<QPushButton>& button, const QString& text, const char* name, const char* signal,
                    const char* slot);

    struct Private;
    std::unique_ptr<Private> d_;
};

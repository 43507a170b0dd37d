#pragma once
// The log browser's view: while it does not have the focus, found text stays marked black on yellow, so a
// match shows clearly as the user types in the find field. The log and the files it shows are read only where their
// names lead to plain files, as in every text browser of the library.

#include <qvx/qt/text_browser.h>

#include <QPalette>

class myTextBrowser : public QVX_QT_TextBrowser {
    Q_OBJECT

  public:
    explicit myTextBrowser(QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QPalette unfocused() const;

    QPalette kept_;
};

#pragma once
// The log browser's view: while it does not have the focus, found text stays marked black on yellow, so a
// match shows clearly as the user types in the find field.

#include <QPalette>
#include <QTextBrowser>

class myTextBrowser : public QTextBrowser {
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

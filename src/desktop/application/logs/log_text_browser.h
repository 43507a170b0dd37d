#pragma once
// The log browser's view: while it does not have the focus, found text stays marked black on yellow, so a
// match shows clearly as the user types in the find field. The log and the files it shows are read only where their
// names lead to plain files.

#include <QPalette>
#include <QTextBrowser>

class myTextBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    explicit myTextBrowser(QWidget* parent);

    /// The log or a picture of it, as the text browser finds it along its search paths, read only where that is a
    /// plain file: a named pipe under its name would wait for a writer, a device would never end.
    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QPalette unfocused() const;

    QPalette kept_;
};

#pragma once
// A one-line information panel: a picture and a text beside it.

#include <QWidget>
#include <memory>

class QLabel;

class QVX_QT_InfoText : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_InfoText(const QPixmap& pixmap, const QString& text, QWidget* parent, const char* name);
    /// With the library's information picture.
    QVX_QT_InfoText(const QString& text, QWidget* parent, const char* name);
    QVX_QT_InfoText(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags);
    QVX_QT_InfoText(bool word_wrap, const QString& text, QWidget* parent, const char* name);
    ~QVX_QT_InfoText() override;

    /// The picture stands at the top beside a text of several lines, else centred.
    void setText(const QString& text);
    /// The label's text; empty once the program deleted the label.
    QString getText() const;
    /// Null once the program deleted it.
    QLabel* getTextLabel() const;

    /// "Restart is required to activate."
    static QVX_QT_InfoText* infoRestart(QWidget* parent);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void build(const QPixmap& pixmap, const QString& text, bool word_wrap);
};

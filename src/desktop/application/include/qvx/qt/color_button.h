#pragma once
// A push button that edits a colour: a click opens the colour dialog, and a chosen colour becomes the
// button's background. It shows no colour until `setColor` or a choice.

#include <qvx/qt/push_button.h>

#include <memory>

class QVX_QT_ColorButton : public QVX_QT_PushButton {
    Q_OBJECT

  public:
    QVX_QT_ColorButton(const QColor& color, QWidget* parent, const char* name);
    ~QVX_QT_ColorButton() override;

    /// Stores the colour and shows it as the background ("background-color: #rrggbb").
    void setColor(const QColor& color);
    QColor getColor() const;

  public slots:
    /// Lets the user choose a colour; cancelling keeps the one there is.
    void showColorDialog();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

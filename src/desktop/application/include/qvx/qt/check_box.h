#pragma once
// The library's check box: it saves its check state (part "<name>_check"), can show pictures of its own in
// place of the check indicator, and reports when it loses the keyboard focus.

#include <qvx/qt/stateful_control.h>

#include <QCheckBox>
#include <memory>

class QVX_QT_CheckBox : public QCheckBox, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name);
    /// A three-state box with that state.
    QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name, Qt::CheckState state);
    QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name, bool checked);
    QVX_QT_CheckBox(QWidget* parent, const char* name);
    QVX_QT_CheckBox(QWidget* parent, const char* name, bool checked);
    ~QVX_QT_CheckBox() override;

    /// Pictures in place of the indicator, from then on.
    void setUserIcons(const QPixmap& checked_enabled, const QPixmap& unchecked_enabled, const QPixmap& checked_disabled,
                      const QPixmap& unchecked_disabled);
    /// One picture for both states while enabled and one while disabled.
    void setUserIcons(const QPixmap& enabled, const QPixmap& disabled);
    /// The library's pictures of these ids at 16 pixels, in the order of the four pixmaps.
    void setUserIcons(int checked_enabled, int unchecked_enabled, int checked_disabled, int unchecked_disabled);

    /// "1" or "0"; a three-state box writes its state 0, 1 (partly) or 2.
    QString writeXMLstring() const override;
    /// A three-state box takes the number as its state; any other box is checked unless it is 0.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

  signals:
    void focusOut();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

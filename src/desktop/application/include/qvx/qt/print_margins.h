#pragma once
// Edits the print margins and the orientation of the application's printer beside a preview of the page
// with the margins drawn in. The orientation changes at once and returns when the widget goes, unless its
// dialog was accepted (setToOk).

#include <QWidget>
#include <memory>

class QVX_QT_View;

class QVX_QT_PrintMargins : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_PrintMargins(QWidget* parent, const char* name);
    ~QVX_QT_PrintMargins() override;

    /// Millimetres.
    void setMargins(int left, int right, int top, int bottom);
    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const;
    int bottomMargin() const;
    void setPreview(QVX_QT_View* view);
    void setModified(bool modified);
    bool isModified() const;
    /// The dialog is being accepted: the orientation stays.
    void setToOk(bool ok);
    void showOrientationBox(bool show);

  public slots:
    void slotTopChanged(int value);
    void slotBottomChanged(int value);
    void slotLeftChanged(int value);
    void slotRightChanged(int value);
    void slotOrientationToggled(bool checked);

  private:
    void build_margins(QWidget* box);
    void build_orientation();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

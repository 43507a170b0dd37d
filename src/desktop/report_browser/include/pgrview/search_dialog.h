#pragma once
// The search dialog of the report windows: the text with its history, what to look for, the range and the
// direction.

#include "qvx/qt/dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class SearchDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    SearchDlg(QWidget* parent, const char* name);

    /// Takes the shared direction and a copy of the history, and selects the text for typing.
    void initSearch(bool backward, QComboBox* history);
    int searchFlags() const;
    int searchKind() const;
    QString searchText() const;

  public slots:
    void slotSetIcons();

  private:
    QComboBox* text_;
    QRadioButton* kinds_[3];
    QLabel* kindIcons_[3];
    QRadioButton* around_;
    QRadioButton* full_;
    QCheckBox* backward_;
    QLabel* directionIcon_;
};

#pragma once
// Combo boxes of the structural axes of a QDB (key group 3, an axis keyed by its four-character name) and of
// the secondary axes of one axis, and a widget holding both, the second following the first.

#include <qvx/qt/combo_box.h>

#include <map>

class QVX_H_ComboAxis : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    QVX_H_ComboAxis(QWidget* parent, const char* name, int database, bool editable);

    /// One entry per axis, its name as text and its key number as id, in key-number order.
    void fillCombo();
    /// 0 for an empty text, else the current id (-99999 for a text that names no axis).
    int getCurrentAxisId() const;
    void setCurrentAxisId(int key);
    void setIndex(int database);
    bool primaryAxisExist(const QString& text) const;

  private:
    int database_;
};

class QVX_H_ComboAxisSecondary : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    QVX_H_ComboAxisSecondary(QWidget* parent, const char* name, int database, int axisKey);
    /// The axis by its name, padded with blanks to four characters.
    QVX_H_ComboAxisSecondary(QWidget* parent, const char* name, int database, QString axisName);

    /// "Primary axis" (id 0), then each secondary axis by its letter and title, id its number.
    void fillCombo();
    /// 0 while "Primary axis" or nothing is current.
    int getCurrentSecondaryAxisId() const;
    void setCurrentSecondaryAxisId(int number);
    void setIndex(int database, QString axisName);
    bool secondaryAxisExist(const QString& text) const;

  public slots:
    void slotSelectionAxisChanged(const QString& axisName);

  private:
    int database_;
    int axisKey_;
};

class QVX_H_ComboAxisWidget : public QWidget {
    Q_OBJECT

  public:
    enum LayoutType { Vertical = 0, Horizontal = 1 };

    QVX_H_ComboAxisWidget(QWidget* parent, const char* name, int database, LayoutType layout, bool editable);

    QVX_H_ComboAxis* getComboAxis() const { return axis_; }
    QVX_H_ComboAxisSecondary* getComboSecondary() const { return secondary_; }
    int getCurrentAxisId() const;
    int getCurrentSecondaryAxisId() const;
    void setCurrentAxisId(int key);
    void setCurrentSecondaryAxisId(int number);
    /// Another database: both combos refill.
    void setIndex(int database);
    bool primaryAxisExist(const QString& text) const;
    bool secondaryAxisExist(const QString& text) const;

    /// The axes of the database by key number; false when there are none.
    static bool getAxisList(int database, std::map<int, QString>& axes);
    /// The secondary axes of the axis by number: "A (title)" or "A"; false when there are none.
    static bool getSecondaryAxisList(int database, int axisKey, std::map<int, QString>& axes);

  private:
    QVX_H_ComboAxis* axis_;
    QVX_H_ComboAxisSecondary* secondary_;
};

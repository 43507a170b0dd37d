#pragma once
// A combo box of the load cases of a QDB that pass a selection, each shown by number and title.

#include <qvx/dbo/loadcases.h>
#include <qvx/qt/combo_box.h>

class QVX_H_QDBDoc;

class QVX_H_ComboLC : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    /// Entries "none" (-2) and "all" (-1) come first with the selection's flags `lc_flags::offer_none` and
    /// `offer_all`; the flag 0x8 shows the numbers without titles.
    QVX_H_ComboLC(int database, QVX_DBO_LCPara parameters, bool widthText, bool sorting, QWidget* parent,
                  const char* name, const QString& toolTip);
    QVX_H_ComboLC(QVX_H_QDBDoc* document, QVX_DBO_LCPara parameters, bool widthText, bool sorting, QWidget* parent,
                  const char* name, QString toolTip);
    QVX_H_ComboLC();

    void set(int database, const QVX_DBO_LCPara& parameters, const QString& toolTip);
    /// Adds the entries to those present; nothing without a database.
    void set();
    int getCurrentLC() const { return getCurrentId(); }
    void setCurrentLC(int number) { setCurrentId(number); }

  private:
    int database_ = -1;
    QVX_DBO_LCPara parameters_;
};

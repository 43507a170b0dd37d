#pragma once
// An input table with a column of row buttons beside it: "New", "Delete" and "Insert", wired to the table's
// row commands. The box lays them out in a group box; the manager lays them out on a widget that the caller
// names, for dialogs that want no group box.

#include <qvx/qt/group_box.h>

#include <QObject>
#include <QPointer>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QVX_H_TableWidget;

namespace qvx::h {

/// The table, its layouts and buttons, shared by the box and the manager. `host` holds the layouts and
/// parents the buttons made by `createButton`. A widget or layout that the program deletes, as a dialog removes
/// a button it does not want, is forgotten: it is neither handed out nor used again.
class TableButtonColumn {
  public:
    enum Buttons { BtnNew = 0, BtnDelete = 1, BtnInsert = 2 };

    TableButtonColumn(QVX_H_TableWidget* table, QWidget* host);

    void createDefaultLayout(bool withButtons, bool connectButtons);
    void addDefaultButtonsIntoLayout(bool connect);
    QPushButton* createButton(Buttons button, bool connect);
    void addButton(Buttons button, bool connect);
    void addWidget(QWidget* widget);
    QPushButton* getButton(Buttons button) const;
    void setTable(QVX_H_TableWidget* table);
    bool isReadOnly() const;
    /// Disables the push buttons that are direct children of `parent`, then makes the table read only.
    void setReadOnly(bool readOnly, QWidget* parent);
    /// Closes the button column with a stretch, so that the buttons sit at the top.
    void addStretch();

    QHBoxLayout* mainRow() const;
    QVBoxLayout* buttonColumn() const;

  private:
    QPushButton* makeButton(Buttons button, bool connect, QWidget* parent);

    QPointer<QVX_H_TableWidget> table_;
    QPointer<QWidget> host_;
    QPointer<QVBoxLayout> buttonColumn_;
    QPointer<QHBoxLayout> mainRow_;
    QPointer<QPushButton> buttons_[3];
};

}  // namespace qvx::h

class QVX_H_TableWidgetBox : public QVX_QT_GroupBox {
    Q_OBJECT

  public:
    using Buttons = qvx::h::TableButtonColumn::Buttons;
    static constexpr Buttons BtnNew = qvx::h::TableButtonColumn::BtnNew;
    static constexpr Buttons BtnDelete = qvx::h::TableButtonColumn::BtnDelete;
    static constexpr Buttons BtnInsert = qvx::h::TableButtonColumn::BtnInsert;

    QVX_H_TableWidgetBox(QVX_H_TableWidget* table, const QString& title, QWidget* parent, const char* name);
    QVX_H_TableWidgetBox(QVX_H_TableWidget* table, QWidget* parent, const char* name);
    ~QVX_H_TableWidgetBox() override;

    /// A row of the table and the button column, with the three buttons when `withButtons`.
    void createDefaultLayout(bool withButtons, bool connectButtons);
    /// New, Delete and Insert into the button column, if there is one.
    void addDefaultButtonsIntoLayout(bool connect);
    /// A button parented to the box, not laid out; null for an unknown value. Buttons made while the table is
    /// read only start greyed.
    QPushButton* createButton(Buttons button, bool connect);
    /// A button (a widget) at the top of the button column, if there is one.
    void addButton(Buttons button, bool connect);
    void addWidget(QWidget* widget);
    QPushButton* getButton(Buttons button) const;
    /// Replaces the table; layouts and connections stay.
    void setTable(QVX_H_TableWidget* table);
    bool isReadOnly() const;
    /// Greys the box's own buttons and makes the table read only, or undoes both.
    void setReadOnly(bool readOnly);
    QHBoxLayout* getLayoutMain() const;

  protected:
    /// Closes the button column with a stretch; every show adds one.
    void showEvent(QShowEvent* event) override;

  private:
    qvx::h::TableButtonColumn column_;
};

class QVX_H_TableWidgetManager : public QObject {
    Q_OBJECT

  public:
    using Buttons = qvx::h::TableButtonColumn::Buttons;

    QVX_H_TableWidgetManager(QVX_H_TableWidget* table, QWidget* host, const char* name, QObject* parent);
    ~QVX_H_TableWidgetManager() override;

    void createDefaultLayout(bool withButtons, bool connectButtons);
    void addDefaultButtonsIntoLayout(bool connect);
    /// A button parented to the host widget, not laid out; null once the host is gone.
    QPushButton* createButton(Buttons button, bool connect);
    void addButton(Buttons button, bool connect);
    void addWidget(QWidget* widget);
    QPushButton* getButton(Buttons button) const;
    void setTable(QVX_H_TableWidget* table);
    bool isReadOnly() const;
    /// Greys the push buttons that are direct children of `widget` and makes the table read only.
    void setReadOnly(bool readOnly, QWidget* widget);
    QVBoxLayout* getLayoutOnButtons() const;
    QHBoxLayout* layout() const;
    /// Closes the button column with a stretch; call it once after adding buttons and widgets.
    void finalize();

  private:
    qvx::h::TableButtonColumn column_;
};

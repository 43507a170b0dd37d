#pragma once
// An id combo box between step buttons, with a "..." button for a multi-selection dialog of the owner's.
// The selection is empty, one id (its entry current) or several ids, shown by the entry "*VARIES*". The item
// states of the selected ids are raised by 1 while they are selected, so state pictures can mark them.

#include <QList>
#include <QWidget>
#include <memory>

class QPixmap;
class QVX_QT4_ComboBox;
struct ComboList;

class QVX_QT_ExtendedComboWidget : public QWidget {
    Q_OBJECT

  public:
    /// Kind 0: "..." does nothing; kind 1: "..." asks the owner with `requestMultiselectDlg`.
    QVX_QT_ExtendedComboWidget(QWidget* parent, int kind, Qt::WindowFlags flags = {});
    ~QVX_QT_ExtendedComboWidget() override;

    /// Replaces the entries, with nothing selected or current.
    void setData(const QList<ComboList>& entries);
    /// Finishes a filling made on `getComboBox` directly.
    void setDataEnd();
    void clear();

    void setSelected(int id);
    /// Nothing while a selection is being made (from a `selectionChanged` handler, say).
    void setSelected(const QList<int>& ids);
    QList<int> getSelected() const;

    int getId(int index) const;
    int getIndexOfId(int id) const;
    int getMinId() const;
    QString itemText(int index) const;
    /// The picture of the item state `state`.
    void setItemPixmap(const QPixmap& pixmap, int state);
    QVX_QT4_ComboBox* getComboBox() const;
    void setMultiselectDlgEnabled(bool enabled);
    /// Adds `delta` to the item state of every selected entry that has one.
    void changeSelectedItemState(int delta);

  public slots:
    /// Selects the entry the user picked.
    void slotThis();
    /// One entry up the list.
    void slotDown();
    /// One entry down the list.
    void slotUp();
    void slotUpdate_List();
    /// Kept for owners that connect the "..." button to it; it opens nothing.
    void slotOpenMultiselectDlg();

  signals:
    void selectionChanged(const QList<int>& ids);
    void requestMultiselectDlg();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void finishFilling();
    void removeMultiEntry();
    void updateButtons();
    void upDown(int step);
    bool multiEntryIsCurrent() const;
};

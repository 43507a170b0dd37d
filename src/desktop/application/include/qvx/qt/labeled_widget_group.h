#pragma once
// A column of input rows in a group box, built from a table: each row has an optional text at its left, an
// input widget and an optional text at its right (typically a unit). Rows are addressed by their position
// in the table (the index, from 0) or by their id. Widgets without a name of their own are named after the
// group and the row id ("grpLoads_2"), which keys their saved state.
//
// Calling order: the table (at construction or with `preinit`), the widgets with `setWidget` or
// `setWidgetId`, then `init`. When no row takes a widget, `preinit` builds the group itself.

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;
class QVX_QT_GroupBox;
class QVX_QT_Label;

/// One row of a labelled widget group.
struct StructLabeledWidgetGroup {
    /// Negative: the previous row's id + 1 (0 for the first).
    int nId = -1;
    /// Empty: no label.
    QString strLabelLeft;
    QString strLabelRight;
    QString strTooltip;
    /// The row takes an input widget.
    bool bWidget = true;
};

class QVX_QT_LabeledWidgetGroup : public QWidget {
    Q_OBJECT

  public:
    using Rows = std::vector<StructLabeledWidgetGroup>;

    /// The integer and flag arguments of the constructors and `preinit` have no effect.
    explicit QVX_QT_LabeledWidgetGroup(QWidget* parent, const char* name = nullptr);
    QVX_QT_LabeledWidgetGroup(const Rows& rows, QWidget* parent, const char* name = nullptr);
    QVX_QT_LabeledWidgetGroup(const QString& title, const Rows& rows, QWidget* parent, const char* name = nullptr);
    QVX_QT_LabeledWidgetGroup(bool unused, const QString& title, const Rows& rows, QWidget* parent,
                              const char* name = nullptr);
    QVX_QT_LabeledWidgetGroup(int unused, bool unused_flag, const QString& title, const Rows& rows, QWidget* parent,
                              const char* name = nullptr);
    QVX_QT_LabeledWidgetGroup(int unused, int unused_too, const QString& title, const Rows& rows, QWidget* parent,
                              const char* name = nullptr);
    ~QVX_QT_LabeledWidgetGroup() override;

    /// Prepares the rows once; a null or empty title gives a box without border.
    void preinit(const QString& title, const Rows& rows);
    void preinit(bool unused, const QString& title, const Rows& rows);
    void preinit(int unused, bool unused_flag, const QString& title, const Rows& rows);
    void preinit(int unused, int unused_too, bool unused_flag, const QString& title, const Rows& rows);
    /// Builds the rows once. With `keep_widget_tips` the table's tool tips are not put on the widgets.
    void init(bool keep_widget_tips = false);
    /// The same as init(false); the rows are not read.
    void init(const Rows& rows);

    /// 0 before `preinit`.
    int count() const;
    /// -99999 for an index out of range.
    int getId(int index) const;
    /// -1 when no row has the id.
    int getNo(int id) const;
    /// The row's widget and labels; null for none, and for one deleted since it was handed over or made.
    QWidget* getWidget(int index) const;
    QLabel* getLabelLeft(int index) const;
    QVX_QT_Label* getLabelRight(int index) const;
    /// The table's texts; null for an index out of range.
    QString getLabelLeftFromStruct(int index) const;
    QString getLabelRightFromStruct(int index) const;
    QString getTooltipFromStruct(int index) const;
    /// The tool tip, else the left text, else the right text.
    QString getStringFromStruct(int index) const;
    /// The group's name, "_" and the row id.
    QString getName(int index) const;

    /// The same for the first row with that id.
    QWidget* getWidgetId(int id) const;
    QLabel* getLabelLeftId(int id) const;
    QVX_QT_Label* getLabelRightId(int id) const;
    QString getLabelLeftFromStructId(int id) const;
    QString getLabelRightFromStructId(int id) const;
    QString getTooltipFromStructId(int id) const;
    QString getStringFromStructId(int id) const;

    /// Null before `preinit`.
    QVX_QT_GroupBox* box() const;
    QVBoxLayout* layout() const;

    /// Hands a row its widget; a row that has one already reports it and takes the new one.
    void setWidget(int index, QWidget* widget);
    void setWidgetId(int id, QWidget* widget);

    using QWidget::setDisabled;
    using QWidget::setEnabled;
    /// The row's widget and labels; nothing for an index out of range or an unknown id.
    void setEnabled(int index, bool enabled);
    void setEnabledId(int id, bool enabled);
    void setAllEnabled(bool enabled);
    void setDisabled(int index, bool disabled);
    void setDisabledId(int id, bool disabled);
    void setAllDisabled(bool disabled);
    void setShow(int index, bool shown);
    void setShowId(int id, bool shown);
    void setAllShow(bool shown);
    void setHide(int index, bool hidden);
    void setHideId(int id, bool hidden);
    void setAllHide(bool hidden);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void placeWidget(int index, QWidget* widget, int line);
};

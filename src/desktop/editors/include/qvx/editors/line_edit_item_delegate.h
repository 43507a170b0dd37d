#pragma once
// Edits a table or tree cell as text through a validator.

#include <QItemDelegate>
#include <QString>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "qvx/editors/validator.h"

class QLineEdit;

namespace qvx::qt {

/// Edits a cell whose value is a `boost::any` under `EditRole`. The validator turns the value into the
/// editor's text and the finished text back into a value, which the cell then shows as the validator's
/// display text (also as its tool tip). A rejected text changes nothing. Without a validator the text is
/// stored as it stands, as a `std::wstring`, and only cells holding such a text or an empty value open an
/// editor. Cells without a value open no editor and are painted white.
class LineEditItemDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    /// Rewrites the editor's text when its button is clicked.
    using ButtonFunction = boost::function<QString(const QString&)>;

    explicit LineEditItemDelegate(QObject* parent);
    LineEditItemDelegate(IValidator::pointer validator, QObject* parent);
    /// The editor carries a button that replaces its text by `button`'s result.
    LineEditItemDelegate(IValidator::pointer validator, ButtonFunction button, QObject* parent);

    /// A cell without a value is a white box inset by 1 pixel at the top and left and 2 at the bottom and right.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// A frameless line edit, or null for a cell without a value (or, without a validator, one not a text).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The value's text in the C locale, all selected.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    /// Stores the finished edit's value with its display text in one change; nothing for a rejected text, nor
    /// for an editor left untouched, so that a cell keeps the value behind the rounded text its editor showed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  private slots:
    void commitAndCloseEditor();
    /// Commits without closing the editor; callers connect it to an editor's signal.
    void commitOnly();

  private:
    /// The editor still shows the cell's value as it was written into it, untouched by the user.
    bool showsTheCellUntouched(const QLineEdit& edit, const QModelIndex& index) const;

    IValidator::pointer m_validator;
    ButtonFunction m_buttonFn;
};

}  // namespace qvx::qt

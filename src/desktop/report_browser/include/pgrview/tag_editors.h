#pragma once
// The small editors that open on an edit field of a text page: a line editor for a free value, a drop-down
// list for a choice. An editor accepts at most once and is deleted by its view through a posted event, never
// inside its own signal.

#include <QEvent>
#include <QPointer>
#include <QString>

#include "qvx/qt/combo_box.h"
#include "qvx/qt/line_edit.h"

/// Posted to a text view: delete a finished editor, or run the template.
class TagEditEvent : public QEvent {
  public:
    static constexpr int deleteEditor = 1051;
    static constexpr int runTemplate = 1052;

    TagEditEvent(int type, QObject* object) : QEvent(static_cast<QEvent::Type>(type)), object(object) {}

    QPointer<QObject> object;
};

struct RpqLine;

/// Where the edited field lies, and the line it was opened on: the report line and the text shown. A value is
/// taken only into that line, where a page shows it still.
struct TagEditPlace {
    int page = 0;
    int line = 0;
    int column = 0;
    const RpqLine* source = nullptr;
    QString shown;
};

class TagEditDialog : public QVX_QT_LineEdit {
    Q_OBJECT

  public:
    TagEditDialog(const TagEditPlace& place, const QString& value, QWidget* view);
    ~TagEditDialog() override;

    const TagEditPlace& place() const { return place_; }

  signals:
    void signalAcceptTemplateEdit();

  public slots:
    void slotAccept();
    void slotReject();
    void slotContextMenuRequested(const QPoint& point);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TagEditPlace place_;
    bool finished_ = false;
};

class TagComboDialog : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    /// A list of `items` with `value`'s item current; it watches `view` and closes when that gets the focus.
    TagComboDialog(const TagEditPlace& place, const QStringList& items, const QString& value, QWidget* view);
    ~TagComboDialog() override;

    const TagEditPlace& place() const { return place_; }
    int initialIndex() const { return initialIndex_; }

  signals:
    void signalAcceptTemplateEdit();

  public slots:
    void slotAccept();
    void slotReject();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TagEditPlace place_;
    int initialIndex_ = 0;
    QPointer<QWidget> view_;
    bool finished_ = false;
};

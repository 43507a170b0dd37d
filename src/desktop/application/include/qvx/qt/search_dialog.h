#pragma once
// A small find dialog: a line for the search text over Previous and Next, and optionally the search
// options. It searches nothing itself: Next and Previous are announced as signals carrying the text and
// trigger the owner's find-next and find-previous actions, which the dialog hands out with their standard
// shortcuts. The dialog keeps its screen position in the program's settings.

#include <qvx/qt/dialog.h>

#include <QStringList>
#include <cstdint>
#include <memory>

class QVX_QT_Action;

/// The search options that a dialog offers and their values, passed by value between the dialog and its
/// users, also across libraries: 15 integers in this order.
struct QVX_QT_SearchOptions {
    enum Option { matchCase, matchWholeText, useWildCards };
    static constexpr int count = 7;  // the three options and four reserved places, always 0

    /// 1 whenever the dialog filled the record.
    std::int32_t filled = 0;
    /// 1 when the option is chosen.
    std::int32_t value[count] = {};
    /// 1 when the option is offered.
    std::int32_t offered[count] = {};
};

class QVX_QT_SearchDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    enum enumSearchActions { actionSearch, actionNext, actionPrevious };

    /// Titled "Search"; the line edit ("search_lineedit") holds `text`, selected and focused; Next
    /// ("next_button") is the default button.
    QVX_QT_SearchDialog(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~QVX_QT_SearchDialog() override;

    /// The action of that kind, made on the first request as a child of the dialog: search Ctrl+F, next F3,
    /// previous Shift+F3, each acting in the widget it is added to. Null for any other kind.
    QVX_QT_Action* getAction(int kind);

    /// Shows `text` selected in the line edit and makes it the search text.
    void setSearchText(const QString& text);
    QString getSearchText() const;
    /// Offers these texts for completion, ignoring letter case; an empty list keeps the former completer.
    void setCompleterText(const QStringList& texts);

    /// Adds the group "Search options" ("grpSearchOptions") with a check box for every offered option,
    /// checked when its value is not 0. Null does nothing. A second call adds a second group, and only its
    /// boxes are read from then on.
    void showOptions(const QVX_QT_SearchOptions* options);
    /// The options offered and chosen; `filled` is 1.
    QVX_QT_SearchOptions getSearchOptions() const;

  signals:
    void signalNext(const QString& findString);
    void signalPrevious(const QString& findString);

  public slots:
    /// Emits signalNext with the search text, then triggers the find-next action when it exists.
    void slotNext();
    /// Emits signalPrevious with the search text, then triggers the find-previous action when it exists.
    void slotPrevious();

  protected slots:
    void slotSearchTextChanged(const QString& text);

  protected:
    /// Places the dialog where it was last closed, else at (300, 300), at its smallest size.
    void showEvent(QShowEvent* event) override;
    /// Remembers where the dialog is, however it was closed: its window's close, Escape or a hide by its owner.
    void hideEvent(QHideEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

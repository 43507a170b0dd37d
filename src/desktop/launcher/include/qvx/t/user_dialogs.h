#pragma once
// The message boxes and file dialogs of the desktop libraries, behind one interface that a test replaces to
// read what would be shown and to give the user's answer.

#include <QString>
#include <QStringList>

class QWidget;

/// What a file dialog asks for.
struct QVX_T_FileRequest {
    enum Kind { Open, OpenSeveral, Save };
    Kind kind = Open;
    QString title;
    /// Filters as "Description (*.a)|*.a|All files (*.*)|*.*||": the descriptions are what the dialog lists.
    QString filter;
    /// Added to a saved name that has no extension.
    QString defaultExtension;
    QString fileName;
};

/// What a choice among a few texts asks for.
struct QVX_T_ChoiceRequest {
    QString title;
    /// The question above the choices.
    QString label;
    QStringList choices;
    /// The index of the choice offered first.
    int proposed = 0;
};

class QVX_T_UserDialogs {
  public:
    enum Buttons { Ok, OkCancel };
    enum Answer { Accepted, Cancelled };

    virtual ~QVX_T_UserDialogs();

    /// Shows `text` in a message box; Ok answers `Accepted`, Cancel or closing the box `Cancelled`.
    virtual Answer message(const QString& text, Buttons buttons) = 0;

    /// The files chosen, empty when the dialog was cancelled.
    virtual QStringList chooseFiles(const QVX_T_FileRequest& request) = 0;

    /// The index of the choice taken, -1 when the dialog was cancelled.
    virtual int choose(const QVX_T_ChoiceRequest& request) = 0;
};

/// The dialogs in use: the standard Qt ones unless a test installed others.
QVX_T_UserDialogs& qvx_t_userDialogs();

/// Installs `dialogs` (not owned) in place of the standard ones; null brings those back. Returns the dialogs
/// installed before.
QVX_T_UserDialogs* qvx_t_setUserDialogs(QVX_T_UserDialogs* dialogs);

/// The Qt name filters of a filter text of the form of `QVX_T_FileRequest::filter`.
QStringList qvx_t_nameFilters(const QString& filter);

#pragma once
// Mail through the desktop's mail program: the message is handed to `xdg-email`, which opens the mail
// program's compose window, in which the user completes and sends it.
//
// The send functions give 0 when the mail program took the message (or the user dropped it), else a code
// that qvx_qt_sendmail_error names: 1000 when no mail helper can be started, 1001 when it finds no mail
// program, 11 when an attachment is missing, 25 for an address that would read as an option or a mail link
// ("mailto:..."), 2 for any other failure.

#include <QString>
#include <QStringList>

/// Sends without attachments. The sender is shown by the mail program from its own account.
int qvx_qt_sendmail(const QString& sender, const QString& address, const QString& subject, const QString& text);
/// Attaches the file when it exists.
int qvx_qt_sendmailWithAttachment(const QString& sender, const QString& address, const QString& subject,
                                  const QString& text, const QString& attachment);
/// Attaches the first two paths of the list that name existing files; further paths are ignored.
int qvx_qt_sendmailWithAttachment(const QString& sender, const QString& address, const QString& subject,
                                  const QString& text, const QStringList& attachments);
/// "MAPI Send Mail Error: <name> ( Error Code <code>)"; the name is empty for a code without one.
QString qvx_qt_sendmail_error(int code);
/// 0 when the address is acceptable, 1 otherwise.
int qvx_qt_check_email(const QString& address);

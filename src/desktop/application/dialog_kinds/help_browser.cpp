#include <qvx/qt/help_browser.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/text_browser.h>

#include <QHBoxLayout>
#include <QTextCodec>

namespace {

// Read through a file of its own, opened only where the name leads to a plain file: a named pipe would wait for a
// writer, a device would never end. The caller's file keeps its name and stays closed.
QString text_of(QWidget* parent, const QFile& file) {
    QFile opened;
    if (!qvx_qt_openPlainFile(opened, file.fileName())) {
        QVX_QT_MessageBox::warning(parent, QObject::tr("Error"), QObject::tr("Cannot open: %1").arg(file.fileName()),
                                   QString());
        return QString();
    }
    return qvx_qt_pageText(opened.readAll(), QTextCodec::codecForLocale());
}

}  // namespace

QVX_QT_HelpBrowser::QVX_QT_HelpBrowser(QWidget* parent, QFile& file, const QString& title)
    : QVX_QT_Dialog(parent, "QVX_QT_HelpBrowser") {
    setAttribute(Qt::WA_DeleteOnClose);
    set_up(text_of(parent, file), title);
}

QVX_QT_HelpBrowser::QVX_QT_HelpBrowser(QWidget* parent, const QString& html, const QString& title)
    : QVX_QT_Dialog(parent, "QVX_QT_HelpBrowser") {
    setAttribute(Qt::WA_DeleteOnClose);
    set_up(html, title);
}

void QVX_QT_HelpBrowser::set_up(const QString& html, const QString& title) {
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    auto* browser = new QVX_QT_TextBrowser(this, "");
    browser->setMinimumSize(500, 400);
    browser->setHtml(html);
    layout->addWidget(browser, 1);
    auto* row = new QHBoxLayout;
    auto* close = new QVX_QT_PushButton(tr("Close"), this, "button_close");
    close->setFixedSize(close->sizeHint());
    row->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(row);
    close->setFocus();
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setCaption(tr("Manual about ") + title);
    show();
}

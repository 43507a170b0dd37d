#include <qvx/qt/preview_widget.h>
#include <qvx/qt/reader_wait.h>

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

namespace {

// The texts of the print run's window, translated under the context of the print run.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_QT_PreviewWidget)
};

class ReaderWait {
  public:
    ReaderWait(QWidget* parent, const QString& name) : parent_(parent), name_(name) {}
    ~ReaderWait() { delete window_.data(); }
    ReaderWait(const ReaderWait&) = delete;
    ReaderWait& operator=(const ReaderWait&) = delete;

    bool operator()() {
        if (!shown_) {
            shown_ = true;
            window_ = new QProgressDialog(Texts::tr("Waiting for %1 to take the printed file...").arg(name_),
                                          Texts::tr("Abort"), 0, 0, parent_);
            window_->setWindowTitle("Quorvex: " + Texts::tr("Printing"));
            window_->setWindowModality(Qt::WindowModal);
            window_->setMinimumDuration(0);
            window_->show();
        }
        QCoreApplication::processEvents();
        // A window closed with its parent gives the write up as well.
        return !window_.isNull() && !window_->wasCanceled();
    }

  private:
    QPointer<QWidget> parent_;
    QString name_;
    QPointer<QProgressDialog> window_;
    bool shown_ = false;
};

}  // namespace

std::function<bool()> qvx_qt_readerWait(QWidget* parent, const QString& name) {
    auto wait = std::make_shared<ReaderWait>(parent, name);
    return [wait] { return (*wait)(); };
}

// The export through the job runner and the export program, with a busy dialog and the program's output.

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <memory>

#include <qvx/qt/busy_dialog.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/process.h>
#include <qvx/t/environment.h>
#include <qvx/t/utf16_cut.h>

#include "qvx/g/export.h"

namespace {

// The export's texts, translated under the context "QVX_G_Export", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_G_Export)
};

/// How often the wait for the runner looks at the busy dialog's abort button.
constexpr int abort_poll_ms = 200;

/// The full name of a program of the suite: in the program folder, as "name.exe" or "name", else along the
/// search path.
QString suite_program(const char* name) {
    QString found = QString::fromLatin1(name) + QStringLiteral(".exe");
    if (GetQuorvex()->SearchFile(found, true, false)) return found;
    for (const QString& candidate : {QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(".exe")}) {
        found = candidate;
        if (GetQuorvex()->SearchFile(found, false, false)) return found;
    }
    return {};
}

/// The message shows at most this many of the runner's last lines, so that it still fits on a screen; the lines
/// before them are counted, not kept, so that a runner that prints without end takes no more memory.
constexpr int most_output_lines = 20;
/// A line is shown up to this many characters and an ellipsis, so that the message still fits on a screen.
constexpr int most_line_characters = 1000;
/// Output without a line end, as a progress count prints, is read in pieces of this many bytes, so that it waits
/// for no line end that may never come; a piece holds more characters than a line shows.
constexpr qint64 output_piece_bytes = 4 * most_line_characters + 1;

/// The last lines the runner printed, and how many came before them.
class OutputTail {
  public:
    void add(const QString& text) {
        if (text.isEmpty()) return;
        if (!open_line_ || lines_.isEmpty()) {
            lines_ << QString();
            line_cut_ = false;
        }
        QString& line = lines_.last();
        const bool ends = text.endsWith(QLatin1Char('\n'));
        if (!line_cut_)
            line += ends ? text.chopped(1) : text;
        if (!line_cut_ && line.size() > most_line_characters) {
            line.truncate(static_cast<int>(qvx_t_wholeUtf16Units(line, most_line_characters)));
            line += QChar(0x2026);
            line_cut_ = true;
        }
        if (ends)
            line += QLatin1Char('\n');
        open_line_ = !ends;
        while (lines_.size() > most_output_lines) {
            lines_.removeFirst();
            ++left_out_;
        }
    }
    bool isEmpty() const { return lines_.isEmpty(); }
    /// The lines kept, after a line that counts those left out before them.
    QString text() const {
        QString shown = lines_.join(QString());
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (left_out_ == 0) return shown;
        return Texts::tr("(%1 earlier lines not shown)").arg(left_out_) + QLatin1Char('\n') + shown;
    }

  private:
    QStringList lines_;
    long long left_out_ = 0;
    bool open_line_ = false;  ///< the last line kept has no line end yet
    bool line_cut_ = false;   ///< the last line kept is longer than it is shown
};

/// Text the runner printed, without the NUL characters that a message cannot show. Qt's decoding of a byte array
/// ends at its first NUL byte, which lost the rest of the piece.
QString printed_text(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes.constData(), bytes.size()).remove(QChar(0));
}

/// What the runner printed and how it ended.
struct RunOutcome {
    OutputTail output;
    bool aborted = false;
    bool failed = false;
};

/// Waits for the runner, collecting its output, until it ends or the user aborts.
RunOutcome wait_for(QVX_QT_Process& process, QVX_QT_BusyDialog& busy) {
    RunOutcome outcome;
    QEventLoop loop;
    QTimer poll;
    const auto collect = [&] {
        while (process.canReadLine() || process.bytesAvailable() >= output_piece_bytes)
            outcome.output.add(printed_text(process.readLine(output_piece_bytes)));
    };
    const auto look = [&] {
        collect();
        if (!process.isRunning() || busy.isAborted()) loop.quit();
    };
    QObject::connect(&process, &QProcess::readyRead, &loop, collect);
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, look);
    QObject::connect(&busy, &QVX_QT_BusyDialog::signalAborted, &loop, look);
    QObject::connect(&poll, &QTimer::timeout, &loop, look);
    poll.start(abort_poll_ms);
    if (process.isRunning() && !busy.isAborted()) loop.exec();
    outcome.aborted = busy.isAborted() && process.isRunning();
    if (!outcome.aborted) {
        process.waitForFinished();
        outcome.failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    }
    collect();
    // The last line may have no line end.
    outcome.output.add(printed_text(process.readAll()));
    return outcome;
}

}  // namespace

int QVX_G_Export::execExport() {
    setAborted(false);
    if (getAnzBilder() < 1) return 1;
    if ((getCurType() & exportProgramTypes) == 0) return 2;
    if (getRpq().isEmpty()) return 3;
    QString range;
    if (getCurUmfang() == 1) {
        range = QString::number(std::clamp(getCurBild(), 1, getAnzBilder()));
    } else if (getCurUmfang() == 2) {
        if (checkUmfangString(getUmfangString(), &range, nullptr) != 0 || range.isEmpty()) return 4;
    }
    if (!getPath().isEmpty() && qvx_qt_isSameFile(qvx_qt_maskFileName(getPath(), false), getRpq()))
        return 7;
    const QString runner = suite_program("hlvjob");
    const QString exporter = suite_program("jvx");
    if (runner.isEmpty() || exporter.isEmpty()) return 5;

    // The absolute name keeps an RPQ name that begins with "-" from reading as an option.
    QStringList arguments{exporter, QFileInfo(getRpq()).absoluteFilePath(), getTypePara(getCurType())};
    if (getCurOpt() & optionSeparateFiles) arguments << QStringLiteral("-OSEPARAT");
    if (!getPath().isEmpty()) arguments << QStringLiteral("-F") + qvx_qt_maskFileName(getPath(), false);
    if (!range.isEmpty()) arguments << range;

    auto busy = std::make_unique<QVX_QT_BusyDialog>(Texts::tr("Execute JVX"), QApplication::activeWindow(), nullptr);
    busy->setText(Texts::tr("Grafic export..."));
    QObject::connect(busy.get(), &QVX_QT_BusyDialog::signalAborted, busy.get(), &QVX_QT_BusyDialog::slotAborted);
    busy->show();
    std::unique_ptr<QVX_QT_Process> process(GetQuorvex()->ExecuteProcess(runner, arguments));
    if (!process) return 6;
    RunOutcome outcome = wait_for(*process, *busy);
    setAborted(outcome.aborted);
    process.reset();
    busy->hide();
    if (!outcome.output.isEmpty()) {
        QVX_QT_MessageBox::information(QApplication::activeWindow(),
                                       outcome.aborted ? Texts::tr("Export aborted") : Texts::tr("Export finished"),
                                       outcome.output.text(), QString(), QString(), QString(), 0, -1);
    }
    return outcome.failed ? 6 : 0;
}

QString QVX_G_Export::errorText(int code) {
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("QVX_G_Export", "No pictures in RPQ file"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "Invalid/unknown export graphic type"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "Invalid RPQ name"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "Invalid picture selection"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "Export program JVX.EXE was not found"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "Export with program JVX.EXE was finished with errors"),
        QT_TRANSLATE_NOOP("QVX_G_Export", "The output file is the RPQ file itself")};
    return code >= 1 && code <= static_cast<int>(std::size(texts)) ? Texts::tr(texts[code - 1]) : QString();
}

int QVX_G_Export::execExportAndShowErrorMessages(QWidget* parent) {
    const int result = execExport();
    if (result > 0) {
        QMessageBox::critical(parent, Texts::tr("Export graphics"),
                              Texts::tr("Error during export:\n") + errorText(result), QMessageBox::Ok);
    }
    return result;
}

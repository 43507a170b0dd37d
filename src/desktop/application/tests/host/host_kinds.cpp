/*
 * Supplies two kinds of document, beam and sketch, with their views, commands, docks and files,
 * for a host program of the frame. A sub-window is built with document and view linked, and the
 * view's action hook registers the kind's tool bar, dock and status label in the main window. From
 * then on commands reach a document through the multiplexer, and the document answers with signals
 * that fill the dock and label. Each edit passes through one shared step that marks the document
 * modified, sends those signals and repaints. Screen and print share the same drawing code.
 */
#include "host_kinds.h"

#include <qvx/qt/action.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/dock_widget.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/multiplexer.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/tool_bar.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace qvx::host {

namespace {

// A command of a kind: its entry in the Edit menu and on the kind's tool bar, wired through the
// multiplexer to the slot of the active document of the kind.
struct Command {
    const char* text;
    const char* shortcut;
    int picture;
    // Text made by SLOT(), matched at run time: renaming the slot in the document class still
    // compiles but breaks the command.
    const char* slot;
};

const Command beam_commands[] = {
    {"&Add Span", "Ctrl+Shift+A", 2028, SLOT(slotAddSpan())},
    {"&Remove Last Span", "Ctrl+Shift+R", 1107, SLOT(slotRemoveSpan())},
};
const Command sketch_commands[] = {
    {"&Add Line", "Ctrl+Shift+L", 2124, SLOT(slotAddLine())},
    {"&Clear Sheet", "Ctrl+Shift+K", 2007, SLOT(slotClear())},
};

constexpr int edit_menu = 2;

// What sets one kind's frame apart from the other's, so that one function can register both.
struct KindFrame {
    int kind;
    const char* document_class;
    const char* tool_bar_title;
    const char* tool_bar_name;
    const char* dock_title;
    const char* dock_name;
    const Command* commands;
    int command_count;
};

// The class name must be the full one with its namespaces, as the multiplexer matches on it, and
// the last number must equal the rows in the command table.
const KindFrame beam_frame{beamKind, "qvx::host::BeamDocument", "Beam", "beamToolBar", "Spans", "spansDock",
                           beam_commands, 2};
const KindFrame sketch_frame{sketchKind, "qvx::host::SketchDocument", "Sketch", "sketchToolBar", "Sheet",
                             "sheetDock", sketch_commands, 2};

// All commands of a kind share one object name, which must stay the same as the one given at
// registration.
QList<QAction*> kind_actions(QVX_QT_MainWindow* window, int kind) {
    return window->findChildren<QAction*>(QString("kind%1Command").arg(kind));
}

// The tool bar, dock, status label and commands of a kind, registered once per main window.
void register_kind(QVX_QT_MainWindow* window, const KindFrame& frame) {
    QVX_QT_Collector* collector = window->getCollector();
    // A tool bar already held for the kind serves as the mark that registration is done. Without
    // this check, each further view of the kind would add another set.
    if (collector->toolBarCount(frame.kind) > 0) {
        return;
    }
    QVX_QT_Multiplexer* multiplexer = window->getMultiplexer();
    auto* tool_bar = new QVX_QT_ToolBar(frame.tool_bar_title, window, frame.tool_bar_name);
    window->addToolBar(tool_bar);
    for (int index = 0; index < frame.command_count; ++index) {
        const Command& command = frame.commands[index];
        auto* action = new QVX_QT_Action(qvx_qt_icon(command.picture, 16), QObject::tr(command.text),
                                         QKeySequence(command.shortcut), window,
                                         qPrintable(QString("kind%1Command").arg(frame.kind)));
        tool_bar->addAction(action);
        collector->addAction(action, frame.kind);
        // Names a class instead of a receiver object, so the command can be wired before it is
        // known which document will get it.
        multiplexer->connect(action, SIGNAL(triggered()), command.slot, frame.document_class);
    }
    collector->addToolBar(tool_bar, frame.kind, QVX_QT_Collector::showWithKind);

    // The dock borrows the picture of the first command, so a kind needs at least one.
    auto* dock = new QVX_QT_DockWidget(qvx_qt_pixmap(frame.commands[0].picture, 16), frame.dock_title, window,
                                       frame.dock_name);
    auto* summary = new QLabel(dock);
    summary->setObjectName("summary");
    summary->setMargin(6);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Beams list their spans one by one, while the sketch dock shows the same summary text as the
    // status label.
    if (frame.kind == beamKind) {
        auto* list = new SpanList(dock);
        list->setObjectName("spans");
        dock->setWidget(list);
        multiplexer->connect(SIGNAL(signalSpansChanged(QStringList)), list, SLOT(setSpans(QStringList)),
                             frame.document_class);
    } else {
        dock->setWidget(summary);
        multiplexer->connect(SIGNAL(signalSummary(QString)), summary, SLOT(setText(QString)), frame.document_class);
    }
    dock->init();
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    collector->addDockWidget(dock, frame.kind);

    auto* status = new QLabel(window);
    status->setObjectName(QString("kind%1Status").arg(frame.kind));
    collector->addStatusLabel(status, frame.kind);
    multiplexer->connect(SIGNAL(signalSummary(QString)), status, SLOT(setText(QString)), frame.document_class);
}

// Returns the trimmed lines that are not blank. An empty file gives an empty list with ok set, so
// callers must look at ok to tell it from a file that could not be opened.
QStringList read_lines(const QString& path, bool& ok) {
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    QStringList lines;
    QTextStream stream(&file);
    while (ok && !stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

// A document with no file yet has a name in angle brackets, such as "<new.beam>".
bool is_new(const QString& path) {
    return path.startsWith('<');
}

// Builds the sub-window, document and view of a kind and links them in both directions. Returns
// null when an existing file cannot be loaded. That is found out before the view is made, so no
// half-linked view is left.
template <typename View, typename Document>
QVX_QT_MdiSubWindow* make_linked(int kind, const QString& path) {
    auto* sub = new QVX_QT_MdiSubWindow(nullptr, kind == beamKind ? "beamWindow" : "sketchWindow");
    sub->setChildId(kind);
    // The kind's picture, which its task button shows too.
    sub->setWindowIcon(qvx_qt_icon(kind == beamKind ? 1001 : 2012, 16));
    auto* document = new Document(sub, "document");
    if (!is_new(path) && !document->load(path)) {
        delete sub;
        return nullptr;
    }
    auto* view = new View(sub);
    sub->setWidget(view);
    sub->setDocument(document);
    sub->setView(view);
    document->setView(view);
    view->setDocument(document);
    document->setFileName(path);
    return sub;
}

}  // namespace

bool BeamDocument::load(const QString& path) {
    bool ok = false;
    spans_.clear();
    for (const QString& line : read_lines(path, ok)) {
        spans_ << line.toDouble();
    }
    return ok;
}

// Sends the whole state, not the change, so a receiver can be filled from nothing. Two spans of 5
// give "5.00 m" twice and the summary "2 spans, 10.00 m".
void BeamDocument::emitAllSignals() {
    QStringList texts;
    double length = 0;
    for (const double span : spans_) {
        texts << QString("%1 m").arg(span, 0, 'f', 2);
        length += span;
    }
    emit signalSpansChanged(texts);
    emit signalSummary(QString("%1 spans, %2 m").arg(spans_.size()).arg(length, 0, 'f', 2));
}

void BeamDocument::slotFileSave() {
    QStringList lines;
    for (const double span : spans_) {
        // Written with up to six significant digits, the default of QString::number.
        lines << QString::number(span);
    }
    save(lines);
}

void BeamDocument::slotAddSpan() {
    // Starts at 5 and then moves toward 5 from whatever the last span is: 10 is followed by 9,
    // then 8.2.
    spans_ << (spans_.isEmpty() ? 5.0 : spans_.last() * 0.8 + 1.0);
    changed();
}

void BeamDocument::slotRemoveSpan() {
    // With no span left nothing changes, so the document is not marked modified either.
    if (!spans_.isEmpty()) {
        spans_.removeLast();
        changed();
    }
}

// The shared end of every edit. The view may be missing, and its repaint is only scheduled, so it
// sees the finished data.
void KindDocument::changed() {
    setModified(true);
    emitAllSignals();
    if (getView() != nullptr) {
        getView()->update();
    }
}

// Writes the lines and clears the modified mark only on success. A document without a file yet
// returns early and stays modified.
void KindDocument::save(const QStringList& lines) {
    if (is_new(getFileName())) {
        return;
    }
    const QString file = getSaveFileName();
    // Holds the reason for a failure and is empty on success. An empty list is written as a single
    // line break, which reads back as no lines.
    const std::optional<QString> failure =
        file.isEmpty() ? std::optional<QString>(tr("The name leads to no file that can be written."))
                       : qvx_qt_saveWhole(file, (lines.join('\n') + '\n').toUtf8());
    if (failure) {
        qvx_qt_errorMessage((file.isEmpty() ? getFileName() : file) + "\n\n" + *failure);
        return;
    }
    setModified(false);
}

// Each line holds x1 y1 x2 y2. Lines with any other number of fields are skipped and do not make
// the load fail.
bool SketchDocument::load(const QString& path) {
    bool ok = false;
    lines_.clear();
    for (const QString& line : read_lines(path, ok)) {
        const QStringList numbers = line.split(' ', Qt::SkipEmptyParts);
        if (numbers.size() == 4) {
            lines_ << QLineF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(),
                             numbers[3].toDouble());
        }
    }
    return ok;
}

void SketchDocument::emitAllSignals() {
    emit signalSummary(QString("%1 lines").arg(lines_.size()));
}

void SketchDocument::slotFileSave() {
    QStringList texts;
    for (const QLineF& line : lines_) {
        texts << QString("%1 %2 %3 %4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
    }
    save(texts);
}

void SketchDocument::slotAddLine() {
    const int n = lines_.size();
    // The remainders spread the lines while keeping them inside the 100 by 100 sheet: the first
    // runs from (10,10) to (90,80), the second from (17,21) to (85,71). The pattern repeats after
    // 1260 lines.
    lines_ << QLineF(10 + 7 * (n % 9), 10 + 11 * (n % 5), 90 - 5 * (n % 7), 80 - 9 * (n % 4));
    changed();
}

void SketchDocument::slotClear() {
    lines_.clear();
    changed();
}

void KindView::createActions(QVX_QT_MainWindow* mainWindow, int) {
    register_kind(mainWindow, kind_ == beamKind ? beam_frame : sketch_frame);
}

void KindView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, rect());
}

// False on the request hands printing over to the library. The prepare step then fixes the range
// to a single page.
bool KindView::preparePrint(QVX_QT_PrintInfo* info) {
    if (info->todo() == QVX_QT_PrintInfo::PrintRequest) {
        return false;  // the print run of the library prints it
    }
    if (info->todo() == QVX_QT_PrintInfo::Prepare) {
        info->printer()->setFromTo(1, 1);
        info->setCurPage(1);
    }
    return true;
}

bool KindView::paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo*) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = painter.window();
    // The picture keeps the view's proportions on the sheet.
    const double scale = std::min(sheet.width() / std::max(1, width()), sheet.height() / std::max(1, height()));
    const QSizeF size(width() * scale, height() * scale);
    draw(painter, QRectF(sheet.topLeft(), size));
    return true;
}

bool KindView::addToMenu(QVX_QT_Menu* menu, int menuId, int) {
    if (menuId != edit_menu) {
        return false;
    }
    // These are the same action objects as on the tool bar, so a command has one shortcut and one
    // connection.
    menu->addActions(kind_actions(getMainWindow(), kind_));
    return true;
}

void BeamView::draw(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, Qt::white);
    const auto* document = qobject_cast<BeamDocument*>(getDocument());
    // Returning here also keeps the scale below from dividing by the length of an empty beam.
    if (document == nullptr || document->spans().isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, tr("No spans yet: Edit, Add Span"));
        return;
    }
    double length = 0;
    for (const double span : document->spans()) {
        length += span;
    }
    const double margin = area.width() / 25;
    // For a width of 1000 the margin is 40 and 920 remain, so two spans of 5 get a scale of 92 and
    // supports at 40, 500 and 960.
    const double scale = (area.width() - 2 * margin) / length;
    const double y = area.center().y();
    const double unit = area.height() / 30;  // support size and text height
    painter.setPen(QPen(QColor(40, 60, 120), unit / 3));
    painter.drawLine(QPointF(area.left() + margin, y), QPointF(area.left() + margin + length * scale, y));
    painter.setPen(QPen(Qt::black, 0));
    const auto support = [&](double at) {
        // A sixth of the unit is half the beam's pen width, so the tip touches the beam's lower
        // edge.
        const QPointF tip(at, y + unit / 6);
        painter.setBrush(QColor(220, 200, 120));
        painter.drawPolygon(QPolygonF({tip, tip + QPointF(-unit / 2, unit), tip + QPointF(unit / 2, unit)}));
    };
    double x = area.left() + margin;
    // The first support comes before the loop, as a beam has one more support than spans.
    support(x);
    for (const double span : document->spans()) {
        const double next = x + span * scale;
        painter.drawText(QRectF(x, y - 2.5 * unit, next - x, 1.5 * unit), Qt::AlignCenter,
                         QString("%1 m").arg(span, 0, 'f', 2));
        support(next);
        x = next;
    }
}

void SketchView::draw(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, QColor(250, 250, 240));
    QPen grid(QColor(200, 200, 190), 1);
    // A cosmetic pen keeps its width in pixels whatever the painter's scale.
    grid.setCosmetic(true);
    painter.setPen(grid);
    for (int step = 0; step <= 10; ++step) {
        const double x = area.left() + area.width() * step / 10.0;
        const double y = area.top() + area.height() * step / 10.0;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    const auto* document = qobject_cast<SketchDocument*>(getDocument());
    if (document == nullptr) {
        return;
    }
    // The shift and scale below must not leak into the caller's painter.
    painter.save();
    painter.translate(area.topLeft());
    // Sketch coordinates run from 0 to 100 both ways: on an area 500 wide, x = 90 lands 450 from
    // the left edge.
    painter.scale(area.width() / 100.0, area.height() / 100.0);
    QPen pen(QColor(170, 30, 30), 2);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (const QLineF& line : document->lines()) {
        painter.drawLine(line);
    }
    painter.restore();
}

int kind_of(const QString& path) {
    // Without the closing bracket cut off, "<new.beam>" would have the suffix "beam>" and match no
    // kind.
    const QString extension = QFileInfo(path.endsWith('>') ? path.chopped(1) : path).suffix().toLower();
    return extension == "beam" ? beamKind : extension == "sketch" ? sketchKind : 0;
}

// Null means either an unknown kind or a file that could not be loaded, so callers must check the
// result.
QVX_QT_MdiSubWindow* make_sub_window(int kind, const QString& path) {
    if (kind == beamKind) {
        return make_linked<BeamView, BeamDocument>(kind, path);
    }
    if (kind == sketchKind) {
        return make_linked<SketchView, SketchDocument>(kind, path);
    }
    return nullptr;
}

}  // namespace qvx::host

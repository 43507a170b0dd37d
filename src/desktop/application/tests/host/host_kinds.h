#pragma once
// The two kinds of document of the test host: beams (child id 1), a row of spans drawn with their supports,
// and sketches (child id 2), lines on a sheet. Each kind brings its tool bar, dock, status label and the
// entries of its Edit menu.

#include <qvx/qt/document.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/view.h>

#include <QLineF>
#include <QPainter>
#include <QListWidget>
#include <QStringList>
#include <QVector>

namespace qvx::host {

enum Kind { beamKind = 1, sketchKind = 2 };

/// What both kinds of document share: a change marks them modified and goes out to the view and the
/// receivers of their signals.
class KindDocument : public QVX_QT_Document {
    Q_OBJECT

  public:
    using QVX_QT_Document::QVX_QT_Document;

  protected:
    void changed();
    /// Writes `lines` whole into the file the document was opened from, or says why it cannot.
    void save(const QStringList& lines);
};

/// Spans in metres, one a line in a ".beam" file.
class BeamDocument : public KindDocument {
    Q_OBJECT

  public:
    using KindDocument::KindDocument;

    bool load(const QString& path);
    const QVector<double>& spans() const { return spans_; }
    void emitAllSignals() override;

  signals:
    void signalSpansChanged(QStringList spans);
    void signalSummary(QString summary);

  public slots:
    void slotFileSave() override;
    void slotAddSpan();
    void slotRemoveSpan();

  private:
    QVector<double> spans_;
};

/// Lines "x1 y1 x2 y2", in hundredths of the sheet, one a line in a ".sketch" file.
class SketchDocument : public KindDocument {
    Q_OBJECT

  public:
    using KindDocument::KindDocument;

    bool load(const QString& path);
    const QVector<QLineF>& lines() const { return lines_; }
    void emitAllSignals() override;

  signals:
    void signalSummary(QString summary);

  public slots:
    void slotFileSave() override;
    void slotAddLine();
    void slotClear();

  private:
    QVector<QLineF> lines_;
};

/// What both kinds of view share: the tool bar, dock, status label and Edit entries of their kind.
class KindView : public QVX_QT_View {
    Q_OBJECT

  public:
    KindView(QWidget* parent, int kind) : QVX_QT_View(parent, "view"), kind_(kind) {}

    void createActions(QVX_QT_MainWindow* mainWindow, int supportFlag) override;
    bool addToMenu(QVX_QT_Menu* menu, int menuId, int supportFlag) override;
    /// One page: the picture of the document.
    bool preparePrint(QVX_QT_PrintInfo* info) override;
    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override;

  protected:
    /// Draws the document into `area`, on the screen and on paper alike.
    virtual void draw(QPainter& painter, const QRectF& area) = 0;
    void paintEvent(QPaintEvent* event) override;

  private:
    int kind_;
};

class BeamView : public KindView {
    Q_OBJECT

  public:
    explicit BeamView(QWidget* parent) : KindView(parent, beamKind) {}

  protected:
    void draw(QPainter& painter, const QRectF& area) override;
};

class SketchView : public KindView {
    Q_OBJECT

  public:
    explicit SketchView(QWidget* parent) : KindView(parent, sketchKind) {}

  protected:
    void draw(QPainter& painter, const QRectF& area) override;
};

/// The spans of the active beam, in the beams' dock.
class SpanList : public QListWidget {
    Q_OBJECT

  public:
    using QListWidget::QListWidget;

  public slots:
    void setSpans(const QStringList& spans) {
        clear();
        addItems(spans);
    }
};

/// The kind of a file by its extension; 0 for none of the host's.
int kind_of(const QString& path);

/// A sub-window with a document of `kind` read from `path` (a new, empty one for a name in "<>"), or
/// null when the file cannot be read.
QVX_QT_MdiSubWindow* make_sub_window(int kind, const QString& path);

}  // namespace qvx::host

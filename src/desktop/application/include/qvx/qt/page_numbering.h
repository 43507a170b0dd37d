#pragma once
// Edits the page numbering of a page layout: none, a text only, numbers from a first page with a format,
// continuous numbers or the numbers of the input. Every change goes straight into the layout.

#include <QWidget>
#include <memory>

class QVX_QT_PageLayout;

class QVX_QT_PageNumbering : public QWidget {
    Q_OBJECT

  public:
    /// Flag 1 adds "Continous Page"; flag 2 labels the numbered choice "Current Page:".
    QVX_QT_PageNumbering(int flags, QWidget* parent, const char* name);
    QVX_QT_PageNumbering(QWidget* parent, const char* name);
    ~QVX_QT_PageNumbering() override;

    /// Shows the layout's numbering; not owned.
    void setPageLayout(QVX_QT_PageLayout* layout);
    /// Enables the group, which starts disabled.
    void setEnabled(bool enabled);
    void setDralixPAGEEnabled(bool enabled);
    void setDralixPAGEVisible(bool visible);

  signals:
    void signalDralixPAGEtoggled(bool checked);

  public slots:
    void slotPageNumberingToggled(bool checked);
    void slotPageNumberingChanged();

  private:
    void init(int flags);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

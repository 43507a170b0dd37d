#pragma once
// The dialog in which the user sets up a graphics export: file type, pictures, pen scale, output file and
// options. Accepting writes the choices back into the export.

#include <qvx/qt/dialog.h>

#include <memory>

class QVX_G_Export;

class QVX_G_ExportDialog : public QVX_QT_Dialog {
    Q_OBJECT
  public:
    /// Builds the groups the export offers; the modal flag is not used.
    QVX_G_ExportDialog(QVX_G_Export* exportSettings, QWidget* parent, const char* name, bool modal,
                       Qt::WindowFlags flags);
    ~QVX_G_ExportDialog() override;

  public slots:
    /// Checks the selection and the output folder, writes the choices back and closes with 2.
    void accept() override;
    /// Lets the user pick the output file.
    void slotOpen();
    void slotUmfangChanged(int id);
    /// 0, or the error of the picture selection, shown in a message.
    int slotCheckUmfangString();
    void slotTypeChanged(int index);
    void slotOpt1to1Changed();

  private:
    /// The dialog's groups, each null where the export offers nothing of it.
    QWidget* type_group();
    QWidget* range_group();
    QWidget* pen_scale_group();
    QWidget* path_group();
    QWidget* options_group();
    /// The output path typed, or the export's, without double quotes.
    QString typedPath() const;
    QString pathWithExtension() const;
    int currentType() const;
    struct Private;
    std::unique_ptr<Private> d_;
};

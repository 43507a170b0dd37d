#pragma once
// The encoding in which a text list was read, and the choice of the one in which it is written.

#include <qvx/qt/dialog.h>

class QLabel;
class QVX_QT4_ComboBox;
class QVX_T_Liste;

/// The dialog "tl_properties" for one list, which it does not own.
class TLProperties : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    TLProperties(QVX_T_Liste* list, QWidget* parent);
    ~TLProperties() override;

    /// Whether OK changed the list's flags.
    bool changed() const { return changed_; }

  public slots:
    /// Stores the write flags of the choice when they differ from the list's, and accepts.
    void slotOk();
    void slotCurrentIndexChanged(int index);

  private:
    QVX_T_Liste* list_;
    QVX_QT4_ComboBox* write_box_;
    QLabel* write_signature_;
    bool changed_ = false;
};

/// Runs the dialog; true when the user confirmed another write encoding, which the list then has.
bool qvx_t_tlProperties(QVX_T_Liste* list, QWidget* parent);

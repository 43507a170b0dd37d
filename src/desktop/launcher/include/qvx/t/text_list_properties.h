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
    /// Stores the write flags of the choice when they differ from the list's, and accepts; where the choice changes
    /// more than the encoding and the user does not confirm it, the dialog stays open.
    void slotOk();
    void slotCurrentIndexChanged(int index);

  private:
    /// Whether the user confirms what the write choice at `index` does beside changing the encoding: the lines
    /// keep their characters, so where the file's bytes are read otherwise in that encoding, or windows-1252
    /// cannot hold a character, the user is asked first.
    bool confirmed(int index);

    QVX_T_Liste* list_;
    QVX_QT4_ComboBox* write_box_;
    QLabel* write_signature_;
    bool changed_ = false;
};

/// Runs the dialog; true when the user confirmed another write encoding, which the list then has.
bool qvx_t_tlProperties(QVX_T_Liste* list, QWidget* parent);

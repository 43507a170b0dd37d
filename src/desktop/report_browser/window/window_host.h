/*
 * Adapts a report window to the ViewHost interface, so that page views can work with the window
 * through that interface. Requests for widgets and actions are met from PgrView's static members
 * and are the same for all hosts, while the three slots go to the one window given at
 * construction.
 */
#pragma once
// What the page views see of their report window: the shared status widgets and actions, and the window's
// slots they call back.

#include "pgrview/pgr_view.h"
#include "pgrview/view_host.h"

class WindowHost : public ViewHost {
  public:
    explicit WindowHost(PgrView& window) : window_(window) {}

    bool actionsAvailable() const override { return PgrView::actionsAvailable(); }
    QLabel* zoomStatus() const override;
    QSlider* zoomSlider() const override;
    QLabel* pageStatus() const override;
    QLabel* pictStatus() const override;
    QLabel* formatStatus() const override;
    QComboBox* boxPictures() const override;
    QActionGroup* actionGroupRpq() const override;
    QAction* actionZoom() const override;
    QAction* actionViewRegister() const override;
    QAction* actionViewContents() const override;
    QAction* actionZoomBack() const override;
    QAction* actionZoomPage() const override;
    QAction* actionRotateLeft() const override;
    QAction* actionRotateRight() const override;
    QAction* actionEditCopy() const override;
    QAction* actionAnimationStart() const override;
    QAction* actionAnimationStop() const override;

    void slotUpdateGUI() override { window_.slotUpdateGUI(); }
    void slotActivated(JvxView* view) override { window_.slotActivated(view); }
    void slotSetPicture(int index) override { window_.slotSetPicture(index); }

  private:
    // Held by reference and not owned: the window has to outlive this host, or the slot calls
    // would reach a destroyed object.
    PgrView& window_;
};

#pragma once
// The camera operations of a graphics widget.

#include <memory>

namespace qvx::gs::v2 {

namespace detail {
struct ModelViewData;
}

/// The camera of one widget. Copies share it.
class View {
  public:
    explicit View(const std::shared_ptr<detail::ModelViewData>& data);
    View(const View&) = default;
    View& operator=(const View&) = default;
    virtual ~View();

    /// Fits the camera to everything in the model at the end of the widget's next frame, so that the fit
    /// includes what that frame draws. Returns at once; nothing happens if the widget is gone by then.
    void fit();

  private:
    struct Impl;
    std::shared_ptr<detail::ModelViewData> data_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2

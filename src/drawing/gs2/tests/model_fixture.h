#pragma once
// A kit model without a window, and a `Draw` on it, for the tests that inspect what was drawn.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/model_view_data.h"
#include "qvx/kit3d/model.h"
#include "qvx/log/log.h"

namespace qvx::gs::v2::testing {

class ModelFixture : public ::testing::Test {
  protected:
    /// The material segments of the model, in the order they were made.
    std::vector<kit3d::SegmentKey> material_segments() const { return model.segment().subsegments(); }

    kit3d::Model model = kit3d::Model::create();
    std::shared_ptr<detail::ModelViewData> data =
        std::make_shared<detail::ModelViewData>(detail::ModelViewData{&model, {}, {}, {}, {}});
    Draw draw{data};
};

/// The process log's console records while it lives.
class CapturedLog {
  public:
    CapturedLog() : console_(std::clog.rdbuf(captured_.rdbuf())) {
        static const bool enabled = (log::enable_console_output(log::severity_level(0)), true);
        (void)enabled;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    ~CapturedLog() { std::clog.rdbuf(console_); }

    std::size_t count(const std::string& message) const {
        const std::string text = captured_.str();
        std::size_t found = 0;
        for (auto at = text.find(message); at != std::string::npos; at = text.find(message, at + 1)) {
            ++found;
        }
        return found;
    }

  private:
    std::ostringstream captured_;
    std::streambuf* console_;
};

}  // namespace qvx::gs::v2::testing

#pragma once
// An opener for tests: records every address it is asked to open, opens nothing, and can be
// told to refuse as a device without a browser would.
#include "runtime/net/UrlOpener.h"

#include <vector>

namespace runtime::net {

class RecordingUrlOpener : public UrlOpener {
public:
    // The addresses that passed the scheme check and reached the opener, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    void refuseAll(std::string reason) { refusal_ = std::move(reason); }

protected:
    OpenResult launch(const std::string& url) override {
        if (!refusal_.empty()) return {false, refusal_};
        opened_.push_back(url);
        return {true, ""};
    }

private:
    std::vector<std::string> opened_;
    std::string refusal_;
};

} // namespace runtime::net

#pragma once
// The load record of one module: the address it came from, how much of it has arrived, and the
// progress events of its arrival. Every display object reaches the record of its own domain.
#include "runtime/core/Domain.h"
#include "runtime/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace runtime::display {

class LoaderInfo : public events::EventDispatcher {
public:
    LoaderInfo(core::DomainId domain, std::string url) : domain_(domain), url_(std::move(url)) {}

    core::DomainId domain() const { return domain_; }
    // The address of the module's file (file:// for a file).
    const std::string& url() const { return url_; }
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    // Records arrived bytes and sends a "progress" event.
    void reportProgress(double loaded, double total);

    static std::shared_ptr<LoaderInfo> forDomain(core::DomainId domain);
    static void set(core::DomainId domain, std::shared_ptr<LoaderInfo> info);
    static void remove(core::DomainId domain);
    // Tests: no records (the host's is made again when asked for).
    static void reset();

private:
    core::DomainId domain_;
    std::string url_;
    double bytesLoaded_ = 0, bytesTotal_ = 0;
};

} // namespace runtime::display

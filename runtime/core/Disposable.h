#pragma once
// The lifetime rule of objects that the actions and handlers they run may end: dispose() acts
// exactly once and at once on behaviour (every registration the object keeps here ends, then the
// object's own steps run), and disposed() tells steps still running that they start nothing again.
// The memory goes with the last owner, as for any other object.
#include "runtime/core/Registration.h"

#include <vector>

namespace runtime::core {

class Disposable {
public:
    Disposable() = default;
    // Destruction ends the registrations still kept; the subclass's own steps run only through
    // dispose(), which a subclass whose end should do them calls from its own destructor.
    virtual ~Disposable();
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    // Only the first call acts. The registrations end before the own steps, so they end even
    // when those throw.
    void dispose();
    bool disposed() const { return disposed_; }

protected:
    // The object's own steps of dispose(), after its registrations have ended; overrides call
    // their base.
    virtual void onDispose() {}
    // Kept until dispose(); a registration made once the object is disposed ends at once.
    void addRegistration(Registration registration);

private:
    void endRegistrations();

    bool disposed_ = false;
    std::vector<Registration> registrations_;
};

} // namespace runtime::core

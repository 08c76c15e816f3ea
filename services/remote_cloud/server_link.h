#pragma once

namespace Velkor {

// The link to the server behind a device's cloud calls, for code that must tell a short outage
// from a server that is gone. The remote database answers it; a back end on the device has no link.
class ServerLink {
public:
    virtual ~ServerLink() = default;
    // Real seconds since the link was last up; 0 while it is up.
    virtual double SecondsWithoutServer() const = 0;
};

}  // namespace Velkor

#pragma once

#include <stdexcept>
#include <string>

namespace Velkor {

// An error the cloud back end answers with: a refused path, a failed write, a corrupt store.
class CloudError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database can't be reached just now: the request may succeed when tried again.
class CloudUnavailable : public CloudError {
public:
    using CloudError::CloudError;
};

}  // namespace Velkor

#pragma once

#include <stdexcept>
#include <string>

namespace Velkor {

// An error the cloud back end answers with: a refused path, a failed write, a corrupt store.
class CloudError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Velkor

#pragma once

namespace Velkor {
class BaseBehaviour {
public:
    virtual ~BaseBehaviour() = default;
};
}  // namespace Velkor

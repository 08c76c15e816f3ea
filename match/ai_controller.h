#pragma once

namespace Velkor {

// What the match needs of a computer player's controller: its strength. The controllers
// themselves sit on top of the match and plug in through GameManager::aiControllerFactory.
class IAiController {
public:
    virtual ~IAiController() = default;
    virtual void SetAiLevel(int level) = 0;
    virtual int aiLevel() const = 0;
};

}  // namespace Velkor

#pragma once

namespace Velkor::Zorv {

// One instance for the whole process, made on the first read of Instance. T keeps its constructor
// private and befriends PureSingleton<T>, so nothing else can make a second one.
template <class T>
class PureSingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    PureSingleton() = default;
};

}  // namespace Velkor::Zorv

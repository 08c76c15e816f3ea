#pragma once

// The C++ library of the browser's build has coroutines only as the Coroutines TS: the same
// names one namespace further in, which the compiler looks up there too.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

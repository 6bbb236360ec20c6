#pragma once
// An object in the library's own storage that is never destroyed. A port left open when the
// process ends still receives: its adapter's thread uses these objects while the exit handlers
// run, and the adapter is closed (its thread joined) only by a later exit handler. T must hold
// no memory of its own once the library may be unloaded (an empty set holds none).

#include <new>
#include <utility>

namespace ks::test {

// One object per T, made on first use with the arguments of that use.
template <class T, class... TArgs>
T& Immortal(TArgs&&... args)
{
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* const object = new (storage) T(std::forward<TArgs>(args)...);
  return *object;
}

}  // namespace ks::test

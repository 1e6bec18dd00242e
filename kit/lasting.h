// A module's state that is built on first use and never destroyed.
//
// The kit is torn down explicitly (ShutdownKit, or the player closing the window). Any other
// end of the process, such as Xlib ending it when the X server goes away, must not run
// destructors that call into SDL: on a dead display connection SDL_DestroyWindow waits forever,
// and freeing a sound would pull it from under the audio thread, which still mixes.
#pragma once

#include <new>

namespace kit {

template <typename T>
class Lasting {
   public:
    Lasting() : value_(*::new (storage_) T()) {}
    Lasting(const Lasting&) = delete;
    Lasting& operator=(const Lasting&) = delete;

    T& get() { return value_; }

   private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T& value_;
};

}  // namespace kit

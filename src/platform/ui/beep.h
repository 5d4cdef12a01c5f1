#pragma once
#include <functional>

namespace platform::ui {

// The default system beep; tests count beeps through the hook.
void beep();
void setBeepHook(std::function<void()> hook);  // empty: the real beep

}  // namespace platform::ui

// The one entry point through which events from Qt reach the window's handlers.
#pragma once

#include <functional>

namespace pinloom::controls {

// Runs a handler on behalf of a Qt event. An error it raises ends the handler and is reported
// here; nothing unwinds through a Qt frame.
class EventGuard {
 public:
  virtual ~EventGuard() = default;
  virtual void Run(const std::function<void()>& handler) noexcept = 0;
};

}  // namespace pinloom::controls

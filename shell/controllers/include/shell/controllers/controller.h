#pragma once

namespace TuffinWickley::Controllers {

// A global controller: a component under the project context that the composition root binds
// for injection and initializes once, in bind order, when the context wakes. It lives for the
// whole run; scenes reach it only through injection.
class IController {
 public:
  virtual ~IController() = default;
  virtual void Initialize() = 0;

 protected:
  IController() = default;
  IController(const IController&) = default;
  IController& operator=(const IController&) = default;
};

}  // namespace TuffinWickley::Controllers

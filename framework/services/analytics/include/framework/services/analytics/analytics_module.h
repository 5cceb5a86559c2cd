#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Analytics {

class AnalyticsModule {
 public:
  // Gives the engine the analytics service's state: the facade (made on first use, as the
  // service's contract says) and the default configuration's loader. Once per engine
  // (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Analytics

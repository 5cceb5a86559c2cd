/*
 * Holds the parts of the runtime pool that do not depend on its item type, two log lines and a
 * throw, so the header needs neither the log nor the exception headers. Both log lines carry the
 * copy as context.
 */
#include "toolkit/pools/templates_pool/template_pool_runtime.h"

#include <stdexcept>

#include "engine/core/log_context.h"
#include "engine/log/log.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool::detail {

void LogBastardInstance(const engine::Ref<engine::SceneObject>& copy) {
  engine::Log::Error("TemplatePoolRuntime: bastard instance", engine::LogContextOf(copy));
}

void LogRepeatedlyReturnedInstance(const engine::Ref<engine::SceneObject>& copy) {
  engine::Log::Error("TemplatePoolRuntime: repeatedly return instance", engine::LogContextOf(copy));
}

void ThrowNoUserDataFactory() {
  throw std::logic_error(
      "TemplatePoolRuntime: no user-data factory is set; set userDataFactory before Spawn");
}

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool::detail

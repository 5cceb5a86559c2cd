#pragma once

// A level of a minigame: collections of tasks. Minigames derive their own level types from it.

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/content_configs/task_configs.h"

namespace TuffinWickley::Configs::Levels {

class TasksCollection {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Levels.TasksCollection";
  static void Describe(engine::TypeBuilder<TasksCollection>& b);

  const std::vector<engine::Ref<Tasks::TaskConfig>>& Tasks() const { return _tasks; }
  // The collection lists a task (an authoring check).
  bool CheckTasksCount() const { return !_tasks.empty(); }

 private:
  std::vector<engine::Ref<Tasks::TaskConfig>> _tasks;
};

class LevelConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Levels.LevelConfig";
  static void Describe(engine::TypeBuilder<LevelConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<TasksCollection>& TasksCollections() const { return tasksCollection; }
  // The level lists a collection (an authoring check).
  bool CheckCollectionsCount() const { return !tasksCollection.empty(); }

 private:
  std::vector<TasksCollection> tasksCollection;
};

}  // namespace TuffinWickley::Configs::Levels

#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// Where the program keeps its data. The data root comes from `--data-root DIR`, else
// $XDG_DATA_HOME/tuffin-wickley, else ~/.local/share/tuffin-wickley; with neither variable set
// there is no default (never a shared temporary folder). Its sub-folders stand in for the
// device's folders:
//   persistent/  the engine's persistent data folder
//   files/       the Android application files folder (getFilesDir)
//   data/        the Android application data folder (applicationInfo.dataDir)
//   cache/       the Android cache folder (getCacheDir)
// Main thread; each engine has its own, and tests point it at a temporary folder.
//
// An engine holds an advisory lock on its data root ("data-root.lock" in it) until the engine is
// gone or another root is set, so two programs never work in one root at once: setting a root
// that another program holds waits, logged, until that program ends.
class Paths {
 public:
  // The value of `--data-root DIR` or `--data-root=DIR` among the arguments, if present.
  static std::optional<std::filesystem::path> DataRootFromArguments(
      std::span<const std::string_view> arguments);

  // Uses `root` as the data root: creates it and its sub-folders, takes its lock (waiting while
  // another program holds it) and then removes the temporary files that writes cut short by a
  // crash left there (see RemoveStaleReplacementFiles). A root where no lock can be had (no
  // locks on its file system) is used with a warning, and its temporary files are left, as
  // another program may be writing them. Setting the root this engine holds again changes
  // nothing. A root that cannot be made or written to throws FileError, naming the root and the
  // reason, and the data root stays as it was.
  static void SetDataRoot(const std::filesystem::path& root);

  // The data root; on first use without SetDataRoot, the default one (set up then, so this throws
  // FileError as SetDataRoot does, and when neither XDG_DATA_HOME nor HOME is set).
  static const std::filesystem::path& dataRoot();
  static std::filesystem::path persistentData();
  static std::filesystem::path androidFiles();
  static std::filesystem::path androidData();
  static std::filesystem::path cache();
};

}  // namespace engine

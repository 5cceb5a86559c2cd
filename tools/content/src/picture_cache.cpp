// The pictures of the content cache: each description drawn into a PNG with its sprite.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cache_build.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/language_table.h"
#include "engine/platform/file.h"
#include "tools/content/picture_description.h"
#include "tools/content/picture_painter.h"

namespace tuffin::content::detail {
namespace {

// Every description under the content folder, by its path there, in order.
std::vector<std::string> FindDescriptions(const std::filesystem::path& content) {
  // Paths are kept relative with forward slashes, since MakePicture turns them into addresses, and
  // sorted so that pictures and errors come in the same order on each run.
  std::vector<std::string> found;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           content, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(error) && name.ends_with(kPictureSuffix)) {
      found.push_back(std::filesystem::relative(it->path(), content).generic_string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The pictures a description makes: its address and the label's text in each.
std::vector<std::pair<std::string, std::string>> Variants(CacheBuild& build,
                                                          const PictureDescription& picture,
                                                          const std::string& address,
                                                          const std::string& file) {
  // A label with a term makes one picture per language that has a text for it: "ui/title" with en
  // and de gives "ui/title_en" and "ui/title_de", and no plain "ui/title". Other pictures keep
  // their address.
  if (!picture.label) return {{address, ""}};
  if (picture.label->term.empty()) return {{address, picture.label->text}};
  std::vector<std::pair<std::string, std::string>> variants;
  if (build.table != nullptr) {
    for (const engine::LanguageInfo& language : build.table->languages()) {
      if (const auto text = build.table->Find(picture.label->term, language.code)) {
        variants.emplace_back(address + "_" + language.code, std::string(*text));
      }
    }
  }
  // A missing table and a term unknown in each language end here alike, as an error and an empty
  // list, so nothing is painted.
  if (variants.empty()) {
    build.report.errors.push_back(file + ": label.term: '" + picture.label->term +
                                  "' has no text in the language table");
  }
  return variants;
}

// Failures go into the report and end only this picture, or only one variant of it; the remaining
// descriptions are still made.
void MakePicture(CacheBuild& build, const std::string& file) {
  // FindDescriptions returns only names that end with the suffix, so this subtraction cannot wrap.
  const std::string address = file.substr(0, file.size() - kPictureSuffix.size());
  if (!IsPlainPath(address)) {
    build.report.errors.push_back(file +
                                  ": a picture's path is its address: parts of letters, "
                                  "digits, '_' and '-' only");
    return;
  }
  std::string error;
  std::optional<PictureDescription> picture;
  try {
    engine::FileReadOptions options;
    // The read is capped at the same limit the parser checks, so an oversized file is not first
    // taken into memory whole.
    options.maxBytes = PictureDescription::kMaxBytes;
    picture = ReadPictureDescription(engine::File::ReadAllText(build.content / file, options), file,
                                     error);
  } catch (const std::exception& failure) {
    error = file + ": cannot be read (" + failure.what() + ")";
  }
  if (!picture) {
    build.report.errors.push_back(error);
    return;
  }
  for (const auto& [made, label] : Variants(build, *picture, address, file)) {
    const std::unique_ptr<engine::Texture2D> texture = PaintPicture(*picture, label, error);
    if (!texture) {
      build.report.errors.push_back(file + ": " + error);
      continue;
    }
    const std::string png = made + ".png";
    // A variant that Add turns down is neither written nor counted.
    if (!build.Add(made, png, "Texture", file)) continue;
    // The sprite's default name is the last part of the address: "ui/title_en" gives "title_en".
    // Without a slash, rfind returns npos, which plus one is 0, so the whole address is taken.
    const std::string name = made.substr(made.rfind('/') + 1);
    // Both writes are done before their results are combined. Put straight into the || below, the
    // metadata would be skipped whenever the picture had changed.
    const bool pictureChanged = build.Write(png, engine::ImageCodec::EncodePng(*texture));
    const bool metaChanged = build.Write(png + ".meta.json", PictureMetaJson(*picture, name));
    ++(pictureChanged || metaChanged ? build.report.picturesWritten : build.report.picturesKept);
  }
}

}  // namespace

void MakePictures(CacheBuild& build) {
  for (const std::string& file : FindDescriptions(build.content)) MakePicture(build, file);
}

}  // namespace tuffin::content::detail

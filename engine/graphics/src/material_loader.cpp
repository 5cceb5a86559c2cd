// The "Material" loader: a material file becomes a material on its shader, with the textures it
// names by address loaded first.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/graphics/graphics_content.h"
#include "engine/graphics/shader.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// Holds the parsed description between reading the file and making the material, so the addresses
// it lists can be resolved in between.
class PreparedMaterial final : public PreparedAsset {
 public:
  PreparedMaterial(std::string fileName, MaterialDesc desc)
      : _fileName(std::move(fileName)), _desc(std::move(desc)) {}

  std::vector<std::string> dependencies() const override {
    std::vector<std::string> addresses;
    for (const MaterialTexture& texture : _desc.textures) {
      if (texture.texture.empty()) continue;
      // Keeps the order of first mention and drops repeats: textures A, B, A give A, B.
      if (std::find(addresses.begin(), addresses.end(), texture.texture) == addresses.end()) {
        addresses.push_back(texture.texture);
      }
    }
    return addresses;
  }

  // Checks every texture address before making anything, so that an error can name the entry by
  // its index, such as textures[2].
  LoadedAsset Build(const AssetResolver& resolve) override {
    for (std::size_t i = 0; i < _desc.textures.size(); ++i) {
      const std::string& address = _desc.textures[i].texture;
      if (address.empty()) continue;
      const Object* asset = resolve(address);
      // The cast gives null both for a missing asset and for one of another type; the message
      // tells them apart by printing "nothing" or the type's name.
      if (dynamic_cast<const Texture*>(asset) == nullptr) {
        throw ContentError(_fileName + ": textures[" + std::to_string(i) +
                           "].texture: the asset at '" + address + "' is a " +
                           std::string(asset != nullptr ? asset->typeName() : "nothing") +
                           ", not a texture");
      }
    }
    // MakeMaterial looks textures up by address, so it gets the same resolver narrowed to
    // textures.
    const auto find = [&resolve](std::string_view address) {
      return dynamic_cast<Texture*>(resolve(address));
    };
    std::unique_ptr<Material> material = MakeMaterial(_desc, find, ContentStem(_fileName));
    // A null result becomes an exception, so Build either returns a material or throws.
    if (material == nullptr) throw ContentError(_fileName + ": the material cannot be made");
    return LoadedAsset(std::move(material));
  }

 private:
  std::string _fileName;
  MaterialDesc _desc;
};

}  // namespace

// Parses the file and checks its shader before any texture is asked for, so a bad file fails early
// with a ContentError that names it.
std::unique_ptr<PreparedAsset> PrepareMaterial(const AssetSource& source) {
  // An own copy of the name, since the prepared material keeps it for the errors Build may throw.
  const std::string fileName(source.fileName);
  const ContentDocument document = ContentDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size()),
      fileName);
  MaterialDesc desc;
  ContentReader::ReadRecord(document, &desc, TypeInfoOf<MaterialDesc>());
  if (Shader::Find(desc.shader) == nullptr) {
    throw ContentError(fileName + ": shader: no shader is registered as '" + desc.shader + "'");
  }
  return std::make_unique<PreparedMaterial>(fileName, std::move(desc));
}

}  // namespace engine

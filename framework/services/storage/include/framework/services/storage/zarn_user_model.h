#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/reflect/type_builder.h"
#include "engine/serialize/json_error.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/dump_model.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/user_model_types.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/services/storage/zarn_storage_io_helper.h"

namespace Zarn::Storage::UserModel {

// A persisted user record as a configuration asset: one record in memory, one encrypted file in
// the default store.
class ZarnUserModelBase : public engine::Object {
 public:
  // Named here rather than by a kTypeName, which every model type would inherit.
  static void Describe(engine::TypeBuilder<ZarnUserModelBase>& b) {
    b.name("Zarn.Storage.UserModel.ZarnUserModelBase").field("type", &ZarnUserModelBase::type);
  }

  ZarnUserModelType type = ZarnUserModelType::Default;

  virtual const std::string& fileName() const = 0;
  virtual void ResetData() = 0;
  virtual void Reset() = 0;
  virtual void Load() = 0;
  virtual void Save() = 0;

 protected:
  explicit ZarnUserModelBase(std::string name = {}) : engine::Object(std::move(name)) {}
};

namespace detail {

// The type name without namespace or template arguments ("MainData").
std::string ShortTypeName(std::string_view qualifiedName);

// The file a model of T is stored in unless it is named: the last part of T's kTypeName, or its
// short type name when it has none.
template <class T>
std::string DefaultFileName() {
  if constexpr (requires { std::string_view(T::kTypeName); }) {
    const std::string_view full(T::kTypeName);
    const std::size_t dot = full.rfind('.');
    return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
  } else {
    return ShortTypeName(engine::TypeNameOf<T>());
  }
}

// What a record file holds, read and deciphered with the per-device key.
struct StoredRecord {
  std::string stored;               // the bytes as they lie in the store
  std::optional<std::string> json;  // none when it does not decipher
};

// Reads the record file `fileName` for a Load; none when there is nothing to load. That is when
// there is no file, and when the file is larger than the store takes: it is then moved aside
// under the first free UnreadableCopyName (renamed, not read or copied) and logged, or, when the
// copies would then pass their bound (see KeepCopy), left in place for the next save to replace. A
// text that does not decipher is logged and gives no JSON; keeping a copy of it is the caller's
// part (see KeepUnreadableCopy). Anything else in the record's place that the store will not read
// (a folder, a link) throws the store's error and is left as it is, as does a device key that
// cannot be had.
std::optional<StoredRecord> ReadRecordFile(IStorage& storage, const std::string& fileName);

// The text a save writes: the record's JSON enciphered with the per-device key. Made before
// anything is written or kept, so a save that cannot encipher touches nothing.
template <engine::Describable T>
std::string StoredTextOf(T& record) {
  return CryptHelper::Encrypt(engine::JsonUtility::ToJson(record));
}

// "<fileName>.unreadable" for index 0, "<fileName>.unreadable.<index>" after it.
std::string UnreadableCopyName(std::string_view fileName, std::size_t index = 0);

// Keeps `stored` (the bytes as they lay in the store) beside the record under the first free
// UnreadableCopyName, unless a copy already holds exactly these bytes (then nothing is written).
// A copy is never replaced, so the first one, usually the real progress, outlives every later
// unreadable file. The copies of one record are bounded, at 1000 and at 16 MiB together: a text
// that would pass the bound is not kept (none is returned, nothing is written). Returns the name
// that holds the bytes. Store failures throw.
std::optional<std::string> KeepCopy(IStorage& storage, const std::string& fileName,
                                    std::string_view stored);

// KeepCopy for a Load that found an unreadable text, so the next save cannot destroy the only
// copy of it. Logs the name used, or that the bound left the text unkept (the next save may then
// replace it); returns false (and logs) when a store failure kept the copy from being made.
bool KeepUnreadableCopy(IStorage& storage, const std::string& fileName,
                        std::string_view stored) noexcept;

// KeepCopy for a save that is about to replace a text that the last Load did not take in. Logs
// the name used, or that the bound left the text unkept; when a store failure keeps the copy
// from being made it logs that the save is refused and throws.
void KeepCopyBeforeSave(IStorage& storage, const std::string& fileName, std::string_view stored);

// For the first save after a Load that failed on a store error: the stored bytes that the save
// would replace, read now, are kept as KeepCopyBeforeSave keeps them. No file or an empty one:
// there is nothing to keep. A store that still fails, or still finds something it will not read
// in the record's place, refuses the save (logged, thrown), and so does a text that deciphers
// when the bound leaves no room for its copy: it may be the record that the load missed.
void KeepStoredTextBeforeSave(IStorage& storage, const std::string& fileName);

// Logs the failure as an exception and raises it on the exception event.
void ReportFailure(std::string_view methodName, const std::string& fileName,
                   std::exception_ptr failure) noexcept;

}  // namespace detail

// TUserModel is a described record type with a default constructor.
//
// Load, Save, Reset and ResetData(value) never throw: failures are logged and raised on
// ZarnUserModelExceptionsHandler::exception() with the method name and the file key.
//
// A record file that exists but does not decipher, or whose JSON does not parse, is never
// silently replaced: Load keeps a copy of its bytes as "<fileName>.unreadable" (".unreadable.1",
// ... when an earlier, different copy is there) and loads nothing from it; a file too large for
// the store is renamed to that name instead. The copies are bounded in number and bytes: past
// the bound a text is not kept (logged) and the next save replaces it. After a Load that could not
// read the store at all, or found something other than a record file in the record's place (a
// folder, a link: reported as a "Load" failure and left as it is), the next Save first keeps the
// stored bytes the same way, and is refused (reported as a "Save" failure) while no copy can be
// kept, past the bound too unless the text is damaged.
//
// A game's model is a configuration asset type deriving from it, described with it as its base,
// so its asset may author the starting record ("_userModel") and another file key ("_fileName"):
//   static void Describe(engine::TypeBuilder<MainDataConfig>& b) {
//     b.name("Game.MainDataConfig").base<ZarnUserModel<MainData>>();
//   }
template <class TUserModel>
requires engine::Describable<TUserModel> && std::default_initializable<TUserModel>
class ZarnUserModel : public ZarnUserModelBase {
 public:
  static void Describe(engine::TypeBuilder<ZarnUserModel>& b) {
    b.template base<ZarnUserModelBase>()
        .field("_userModel", &ZarnUserModel::_userModel)
        .field("_fileName", &ZarnUserModel::_fileName);
  }

  // The record starts as `authored` (the asset's value); the file key is the record type's
  // short name.
  explicit ZarnUserModel(TUserModel authored = TUserModel{})
      : _userModel(std::move(authored)), _fileName(detail::DefaultFileName<TUserModel>()) {}

  // The record in memory; callers change it in place.
  TUserModel& userData() { return _userModel; }
  const TUserModel& userData() const { return _userModel; }

  const std::string& fileName() const override { return _fileName; }
  // The asset may carry another file key.
  void SetFileName(std::string fileName) { _fileName = std::move(fileName); }

  // The record type's defaults (not the asset's values). Nothing is written.
  void ResetData() override { _userModel = TUserModel{}; }

  // A deep copy of `value` through JSON. Nothing is written; on failure the record stays.
  void ResetData(TUserModel& value) {
    try {
      _userModel = ZarnStorageIOHelper::Clone(value);
    } catch (...) {
      detail::ReportFailure("ResetData (override existing)", _fileName, std::current_exception());
    }
  }

  // ResetData(), then the file is deleted; the next Save writes the reset record.
  void Reset() override {
    try {
      ResetData();
      ZarnStorageIOHelper::ClearFile(_fileName);
      // The file is gone on purpose: nothing is left to keep.
      _unkeptUnreadable.reset();
      _lastLoadMissedTheStore = false;
    } catch (...) {
      detail::ReportFailure("Reset", _fileName, std::current_exception());
    }
  }

  // Fields named in the stored JSON take the stored values; the others keep theirs. No file:
  // nothing changes. AfterLoad runs unless the load failed.
  void Load() override {
    try {
      _lastLoadMissedTheStore = true;  // until the store has answered
      IStorage& storage = ZarnStorage::defaultStorage();
      const std::optional<detail::StoredRecord> record = detail::ReadRecordFile(storage, _fileName);
      _lastLoadMissedTheStore = false;
      if (record) TakeIn(storage, *record);
      AfterLoad();
    } catch (...) {
      detail::ReportFailure("Load", _fileName, std::current_exception());
    }
  }

  // BeforeSave, then the record's JSON, enciphered with the per-device key, replaces the file.
  void Save() override {
    try {
      BeforeSave();
      const std::string stored = detail::StoredTextOf(_userModel);
      IStorage& storage = ZarnStorage::defaultStorage();
      KeepPendingUnreadableCopy(storage);
      KeepStoredTextOfAMissedLoad(storage);
      storage.Write(_fileName, stored);
    } catch (...) {
      detail::ReportFailure("Save", _fileName, std::current_exception());
    }
  }

  void Apply() { OnApply(); }

  // The dump's entry for fileName, decoded with the dump's key; none when the dump has no such
  // entry. The record in memory is not touched. Malformed Base64 in the entry throws.
  std::optional<TUserModel> DecodeFromDump(const UserFiles::DumpModel& dumpModel) const {
    const UserFiles::DumpFile* entry = dumpModel[_fileName];
    if (entry == nullptr) return std::nullopt;
    return entry->template Decode<TUserModel>(dumpModel.key);
  }

 protected:
  virtual void OnApply() {}
  virtual void BeforeSave() {}
  virtual void AfterSave() {}
  virtual void AfterLoad() {}

 private:
  void TakeIn(IStorage& storage, const detail::StoredRecord& record) {
    if (!record.json) {
      RememberUnreadable(storage, record.stored);
      return;
    }
    try {
      // Parses the whole text before changing anything.
      engine::JsonUtility::FromJsonOverwrite(*record.json, _userModel);
    } catch (const engine::JsonError&) {
      RememberUnreadable(storage, record.stored);
      throw;
    }
    _unkeptUnreadable.reset();
  }

  void RememberUnreadable(IStorage& storage, const std::string& stored) {
    if (detail::KeepUnreadableCopy(storage, _fileName, stored)) {
      _unkeptUnreadable.reset();
    } else {
      _unkeptUnreadable = stored;  // tried again before the save that would replace it
    }
  }

  // Both throw when the copy still cannot be made, so the save does not replace the only copy.
  void KeepPendingUnreadableCopy(IStorage& storage) {
    if (!_unkeptUnreadable) return;
    detail::KeepCopyBeforeSave(storage, _fileName, *_unkeptUnreadable);
    _unkeptUnreadable.reset();
  }
  void KeepStoredTextOfAMissedLoad(IStorage& storage) {
    if (!_lastLoadMissedTheStore) return;
    detail::KeepStoredTextBeforeSave(storage, _fileName);
    _lastLoadMissedTheStore = false;
  }

  TUserModel _userModel;
  std::string _fileName;
  std::optional<std::string> _unkeptUnreadable;
  // The last Load failed before the store told what it holds (no current activity, I/O
  // error), so the record in memory never took in the stored text.
  bool _lastLoadMissedTheStore = false;
};

}  // namespace Zarn::Storage::UserModel

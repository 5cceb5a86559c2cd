#include "framework/services/storage/zarn_user_model.h"

#include "engine/log/log.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Storage::UserModel::detail {

std::string ShortTypeName(std::string_view qualifiedName) {
    const std::string_view plain = qualifiedName.substr(0, qualifiedName.find('<'));
    const std::size_t colons = plain.rfind("::");
    return std::string(colons == std::string_view::npos ? plain : plain.substr(colons + 2));
}

StoredRecord ReadStoredRecord(IStorage& storage, const std::string& fileName) {
    StoredRecord record;
    record.stored = storage.Read(fileName);
    try {
        record.json = CryptHelper::DecryptChecked(record.stored, CryptHelper::defaultBytesKey());
    } catch (const Zarn::Core::Security::CryptoError&) {
        // Written on another device or with other key settings, or damaged: the record keeps its
        // values. The cipher's failure names no key and no content.
        engine::Log::Exception(std::current_exception());
    }
    return record;
}

std::string UnreadableCopyName(std::string_view fileName) {
    return std::string(fileName) + ".unreadable";
}

bool KeepUnreadableCopy(IStorage& storage, const std::string& fileName,
                        std::string_view stored) noexcept {
    const std::string copyName = UnreadableCopyName(fileName);
    try {
        storage.Write(copyName, stored);
        engine::Log::Error("The user file " + fileName +
                           " could not be read; its stored text is kept as " + copyName +
                           " and nothing was loaded from it");
        return true;
    } catch (...) {
        engine::Log::Error("The user file " + fileName +
                           " could not be read and no copy of it could be kept");
        engine::Log::Exception(std::current_exception());
        return false;
    }
}

void ReportFailure(std::string_view methodName, const std::string& fileName,
                   std::exception_ptr failure) noexcept {
    try {
        engine::Log::Exception(failure);
        ZarnUserModelExceptionsHandler::ReportException(
            ZarnUserModelExceptionArgs(std::string(methodName), fileName, failure));
    } catch (...) {
        // Nothing may reach game code from here; a failure to report is all that is left.
    }
}

}  // namespace Zarn::Storage::UserModel::detail

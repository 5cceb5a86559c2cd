/*
 * Loads an asset as text or bytes, from a file or through a web request, depending on the form of
 * its address. The shared loader makes that choice and the derived loaders extract the result. The
 * helpers keep a loader alive in their own coroutine while its load is awaited.
 */
#include "framework/services/network/streaming_assets_loader.h"

#include <optional>

#include "framework/services/network/async_operation_task_await.h"

namespace Zarn::Core {

template <class T>
engine::Task<std::optional<T>> StreamingAssetsLoader<T>::Load(std::string url) {
  if (url.find("://") == std::string::npos) {
    co_return GetResultFromFile(url);
  }
  engine::WebRequest request = engine::WebRequest::Get(url);
  request.SetMaxResponseBytes(_maxBytes);
  AsyncOperationTaskAwait completion(request.SendWebRequest());
  engine::Task<int> done = completion.task();
  co_await done;
  std::optional<T> result;
  // Only a failed transfer leaves the result empty; a 404 still yields its body. The result is
  // taken before Dispose, while the download handler is still available.
  if (!request.isNetworkError()) {
    result = GetResultFromRequest(request);
  }
  request.Dispose();
  co_return result;
}

// The template's body is visible only in this source, so a loader for another type needs its own
// instantiation here.
template class StreamingAssetsLoader<std::string>;
template class StreamingAssetsLoader<engine::Bytes>;

std::string StreamingAssetsTextLoader::GetResultFromRequest(
    const engine::WebRequest& request) const {
  return request.downloadHandler().text();
}

std::string StreamingAssetsTextLoader::GetResultFromFile(const std::string& path) const {
  return engine::File::ReadAllText(path, engine::FileReadOptions{.maxBytes = maxBytes()});
}

engine::Bytes StreamingAssetsBytesLoader::GetResultFromRequest(
    const engine::WebRequest& request) const {
  return request.downloadHandler().data();
}

engine::Bytes StreamingAssetsBytesLoader::GetResultFromFile(const std::string& path) const {
  return engine::File::ReadAllBytes(path, engine::FileReadOptions{.maxBytes = maxBytes()});
}

engine::Task<std::optional<std::string>> StreamingAssetsHelper::LoadText(std::string path) {
  StreamingAssetsTextLoader loader;
  engine::Task<std::optional<std::string>> load = loader.Load(std::move(path));
  std::optional<std::string> text = co_await load;
  co_return text;
}

engine::Task<std::optional<engine::Bytes>> StreamingAssetsHelper::LoadBytes(std::string path) {
  StreamingAssetsBytesLoader loader;
  engine::Task<std::optional<engine::Bytes>> load = loader.Load(std::move(path));
  std::optional<engine::Bytes> bytes = co_await load;
  co_return bytes;
}

}  // namespace Zarn::Core

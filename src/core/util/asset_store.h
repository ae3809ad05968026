// Where packaged files (asset lists, translations) come from: the program's resources in the app,
// a folder or an in-memory map in tests and tools.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace util {

class AssetStore {
  public:
    virtual ~AssetStore() = default;
    // The whole UTF-8 text of the packaged file at `path` ("assets/characterlist.json"),
    // or nothing when there is no such file.
    virtual std::optional<std::string> read(std::string_view path) const = 0;
};

// Reads packaged paths relative to a folder on disk (the source tree in tests and tools).
class FolderAssetStore : public AssetStore {
  public:
    explicit FolderAssetStore(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> read(std::string_view path) const override;

  private:
    std::string root_;
};

// Serves fixed texts by path; tests use it for small hand-made asset files.
class MemoryAssetStore : public AssetStore {
  public:
    MemoryAssetStore() = default;
    explicit MemoryAssetStore(std::map<std::string, std::string, std::less<>> files)
        : files_(std::move(files)) {}
    void put(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    std::optional<std::string> read(std::string_view path) const override;

  private:
    std::map<std::string, std::string, std::less<>> files_;
};

// Raised when a packaged file is asked for that does not exist.
class AssetNotFound : public std::runtime_error {
  public:
    explicit AssetNotFound(const std::string& path)
        : std::runtime_error("Unable to load asset: \"" + path + "\"."), path_(path) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Installs the store every asset read goes through; returns the previous one.
std::shared_ptr<AssetStore> setAssetStore(std::shared_ptr<AssetStore> store);
// The installed store; throws std::logic_error when none was installed.
const AssetStore& assetStore();

}  // namespace util

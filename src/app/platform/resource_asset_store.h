// The packaged files as the program carries them: Qt resources under ":/".
#pragma once

#include "core/util/asset_store.h"

class ResourceAssetStore : public util::AssetStore {
  public:
    // Reads ":/" + path; nothing when the program carries no such file.
    std::optional<std::string> read(std::string_view path) const override;
};

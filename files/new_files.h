// SPDX-License-Identifier: MIT
// Files that are only ever made new, never written over (the backups of modules).
#pragma once

#include <filesystem>
#include <string_view>

namespace kavlo::files {

// Makes every missing folder of `path` readable by its owner only. True when `path` is a folder.
bool MakeOwnerOnlyFolders(const std::filesystem::path& path);

enum class NewFileWrite { Written, Exists, Failed };

// Writes `bytes` into a file made new under `path` (owner-only), never over an existing
// one; a failed write leaves no file.
NewFileWrite WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavlo::files

#pragma once

#include "CoreMinimal.h"

// Makes Path a regular file of Size bytes that takes no room on disk (a sparse file, its parent folders created):
// a size check can meet a file of gigabytes without a test writing them.
bool MakeSparseFile(const FString& Path, int64 Size);

inline constexpr int64 OneAndAHalfGiB = 3 * (static_cast<int64>(1) << 29);

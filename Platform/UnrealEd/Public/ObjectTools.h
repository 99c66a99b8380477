#pragma once

#include "AssetRegistry/AssetData.h"
#include "CoreMinimal.h"

/** The editor's deletion of assets. */
namespace ObjectTools
{
	/**
	 * Deletes the assets: each is loaded when it is not in memory, leaves memory and the asset registry, and a
	 * package left without assets loses its file. Deletion is not undoable. Returns the number of assets deleted.
	 */
	UNREALED_API int32 DeleteAssets(const TArray<FAssetData>& AssetsToDelete, bool bShowConfirmation = true);
}

#pragma once

#include "CoreMinimal.h"
#include "Engine/DataTable.h"
#include "UObject/ObjectPtr.h"

class USkeleton;

/** A table pairing bones, curves and notifies with their mirrored counterparts, for the skeleton it was made for. */
class UMirrorDataTable : public UDataTable
{
	DECLARE_CLASS_INTRINSIC(UMirrorDataTable, UDataTable, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMirrorDataTable() = default;

	/** The skeleton whose names the rows mirror; searchable in the asset registry. */
	TObjectPtr<USkeleton> Skeleton;

	/** Adds "Skeleton", the skeleton's export path, to the data table's tags. */
	ENGINE_API void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
};

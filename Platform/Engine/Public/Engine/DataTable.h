#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

/** A table of rows of one struct type. */
class UDataTable : public UObject
{
	DECLARE_CLASS_INTRINSIC(UDataTable, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UDataTable() = default;

	/** The struct every row has. */
	TObjectPtr<UScriptStruct> RowStruct;

	const UScriptStruct* GetRowStruct() const { return RowStruct.Get(); }

	/** Adds "RowStructure", the row struct's path name ("None" without one). */
	ENGINE_API void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
};

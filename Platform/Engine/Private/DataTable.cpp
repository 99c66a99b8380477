/*
 * Registers UDataTable and publishes its row structure's path as an asset registry tag.
 */
#include "Engine/DataTable.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UDataTable, UObject, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("RowStruct"), &UDataTable::RowStruct);
})

void UDataTable::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	UObject::GetAssetRegistryTags(OutTags);
	// A table without a row structure still gets the tag, with the value "None".
	OutTags.Add(FAssetRegistryTag(TEXT("RowStructure"), RowStruct ? RowStruct->GetPathName() : FString(TEXT("None")), FAssetRegistryTag::TT_Alphabetical));
}

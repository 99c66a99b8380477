/*
 * Gives mirror tables a reflected Skeleton property and adds the skeleton's export path to the
 * asset registry tags, so a table's skeleton can be read without loading the table.
 */
#include "Animation/MirrorDataTable.h"
#include "Animation/Skeleton.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMirrorDataTable, UDataTable, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Skeleton"), &UMirrorDataTable::Skeleton, CPF_Edit | CPF_AssetRegistrySearchable);
	Class->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
})

void UMirrorDataTable::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	UDataTable::GetAssetRegistryTags(OutTags);
	OutTags.Add(FAssetRegistryTag(TEXT("Skeleton"), FObjectPropertyBase::GetExportPath(Skeleton), FAssetRegistryTag::TT_Alphabetical));
}

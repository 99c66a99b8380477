/*
 * Describes an asset by its package, path, name, class and tags, so that it can be handled without
 * the object. One constructor reads these from a live object; the methods turn the stored names
 * back into text, into the object or into its class. Both lookups search memory first and load
 * only if asked.
 */
#include "AssetRegistry/AssetData.h"
#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

FAssetData::FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FTopLevelAssetPath InAssetClassPath, FAssetDataTagMap InTags)
	: PackageName(InPackageName), PackagePath(InPackagePath), AssetName(InAssetName), AssetClassPath(InAssetClassPath), TagsAndValues(MoveTemp(InTags))
{
}

FAssetData::FAssetData(const UObject* InAsset)
{
	// A null asset leaves the record with its default fields.
	if (!InAsset)
	{
		return;
	}
	const FString Package = InAsset->GetOutermost()->GetName();
	PackageName = FName(*Package);
	PackagePath = FName(*FPackageName::GetLongPackagePath(Package));
	AssetName = InAsset->GetFName();
	AssetClassPath = InAsset->GetClass()->GetClassPathName();
	PackageFlags = InAsset->GetOutermost()->GetPackageFlags();
	TArray<UObject::FAssetRegistryTag> Tags;
	InAsset->GetAssetRegistryTags(Tags);
	for (const UObject::FAssetRegistryTag& Tag : Tags)
	{
		TagsAndValues.Add(Tag.Name, Tag.Value);
	}
}

FString FAssetData::GetFullName() const
{
	return AssetClassPath.GetAssetName().ToString() + TEXT(" ") + GetObjectPathString();
}

FString FAssetData::GetExportTextName() const
{
	return AssetClassPath.ToString() + TEXT("'") + GetObjectPathString() + TEXT("'");
}

UObject* FAssetData::FastGetAsset(bool bLoad, TSet<FName> LoadTags) const
{
	if (!IsValid())
	{
		return nullptr;
	}
	// The search comes before any load, so bLoad costs nothing for an object already in memory.
	// IsAssetLoaded passes false and so never triggers a load.
	UObject* Found = StaticFindObject(UObject::StaticClass(), nullptr, *GetObjectPathString());
	return (Found || !bLoad) ? Found : StaticLoadObject(UObject::StaticClass(), nullptr, *GetObjectPathString(), nullptr, LOAD_NoWarn);
}

bool FAssetData::IsAssetLoaded() const
{
	return FastGetAsset(false) != nullptr;
}

UClass* FAssetData::GetClass(EResolveClass ResolveClass) const
{
	if (!AssetClassPath.IsValid())
	{
		return nullptr;
	}
	UClass* Found = FindObject<UClass>(nullptr, *AssetClassPath.ToString());
	return (Found || ResolveClass == EResolveClass::No) ? Found : LoadObject<UClass>(nullptr, *AssetClassPath.ToString(), nullptr, LOAD_NoWarn);
}

#pragma once

#include "CoreMinimal.h"
#include "Containers/Set.h"
#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/TopLevelAssetPath.h"

class UClass;
class UObject;

/**
 * The asset registry tags of one asset: name to text value, in the order they were given. Copies share one
 * map (records are copied into every query result); a change to a shared map copies it first.
 */
class COREUOBJECT_API FAssetDataTagMap
{
public:
	using FTagMap = TMap<FName, FString>;

	FAssetDataTagMap() = default;
	explicit FAssetDataTagMap(FTagMap InTags) : Tags(MakeShared<FTagMap>(MoveTemp(InTags))) {}

	const FString* Find(FName Tag) const { return Tags ? Tags->Find(Tag) : nullptr; }
	bool Contains(FName Tag) const { return Tags && Tags->Contains(Tag); }
	int32 Num() const { return Tags ? Tags->Num() : 0; }
	void Add(FName Tag, const FString& Value)
	{
		if (!Tags)
		{
			Tags = MakeShared<FTagMap>();
		}
		else if (!Tags.IsUnique())
		{
			Tags = MakeShared<FTagMap>(*Tags);
		}
		Tags->Add(Tag, Value);
	}
	auto begin() const { return GetTags().begin(); }
	auto end() const { return GetTags().end(); }

private:
	const FTagMap& GetTags() const
	{
		static const FTagMap NoTags;
		return Tags ? *Tags : NoTags;
	}

	TSharedPtr<FTagMap> Tags;
};

/** Whether FAssetData::GetClass loads a class that is not in memory. */
enum class EResolveClass : uint8
{
	No,
	Yes,
};

/**
 * What the asset registry knows of one asset without loading it: package, name, class and tags.
 * A record from a file on disk and one made from an object in memory look the same.
 */
struct FAssetData
{
	/** "/Game/Folder/Asset". */
	FName PackageName;
	/** "/Game/Folder". */
	FName PackagePath;
	/** "Asset". */
	FName AssetName;
	/** "/Script/Engine.Blueprint". */
	FTopLevelAssetPath AssetClassPath;
	FAssetDataTagMap TagsAndValues;
	uint32 PackageFlags = 0;

	FAssetData() = default;
	COREUOBJECT_API FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FTopLevelAssetPath InAssetClassPath, FAssetDataTagMap InTags = FAssetDataTagMap());
	/** The record of an asset in memory, with the tags it reports. */
	COREUOBJECT_API explicit FAssetData(const UObject* InAsset);

	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	/** "/Game/Folder/Asset.Asset". */
	FString GetObjectPathString() const { return IsValid() ? PackageName.ToString() + TEXT(".") + AssetName.ToString() : FString(); }
	FSoftObjectPath GetSoftObjectPath() const { return FSoftObjectPath(FTopLevelAssetPath(PackageName, AssetName)); }
	FSoftObjectPath ToSoftObjectPath() const { return GetSoftObjectPath(); }
	/** "Blueprint /Game/Folder/Asset.Asset". */
	COREUOBJECT_API FString GetFullName() const;
	COREUOBJECT_API FString GetExportTextName() const;

	/** The asset, loading its package when needed; null when it cannot be loaded. LoadTags mean nothing here. */
	UObject* GetAsset(TSet<FName> LoadTags = {}) const { return FastGetAsset(true, MoveTemp(LoadTags)); }
	COREUOBJECT_API UObject* FastGetAsset(bool bLoad = false, TSet<FName> LoadTags = {}) const;
	COREUOBJECT_API bool IsAssetLoaded() const;
	/** The asset's class when it is in memory, or loaded when ResolveClass says so. */
	COREUOBJECT_API UClass* GetClass(EResolveClass ResolveClass = EResolveClass::No) const;
	bool IsInstanceOf(const UClass* BaseClass) const
	{
		const UClass* Class = GetClass();
		return Class && Class->IsChildOf(BaseClass);
	}

	/** The tag's value, read as a ValueType; false without the tag. Tags hold text, so only FString is defined. */
	template <typename ValueType>
	bool GetTagValue(FName Tag, ValueType& OutValue) const;
	template <typename ValueType>
	ValueType GetTagValueRef(FName Tag) const
	{
		static_assert(std::is_same_v<ValueType, FString>, "tags are read as text");
		FString Value;
		GetTagValue(Tag, Value);
		return Value;
	}
	bool FindTag(FName Tag) const { return TagsAndValues.Contains(Tag); }

	bool operator==(const FAssetData& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
	bool operator!=(const FAssetData& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FAssetData& Data) { return HashCombine(GetTypeHash(Data.PackageName), GetTypeHash(Data.AssetName)); }
};

template <>
inline bool FAssetData::GetTagValue<FString>(FName Tag, FString& OutValue) const
{
	if (const FString* Value = TagsAndValues.Find(Tag))
	{
		OutValue = *Value;
		return true;
	}
	return false;
}

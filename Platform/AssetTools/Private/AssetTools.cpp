#include "AssetTools.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Engine/World.h"
#include "Factories/Factory.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "UObject/ObjectRedirector.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
	/**
	 * True when the package holds an asset (or an object of that name) in memory, has a file, or is known to the
	 * asset registry. The registry's names ignore letter case, as the file systems of the editor's platforms
	 * usually do: "/Game/M_rock" is taken by "/Game/M_Rock".
	 */
	bool AssetToolsIsTaken(const FString& PackageName, const FString& AssetName)
	{
		if (const UPackage* Package = FindPackage(nullptr, *PackageName))
		{
			if (!Package->GetAssets().IsEmpty() || StaticFindObject(nullptr, const_cast<UPackage*>(Package), *AssetName))
			{
				return true;
			}
		}
		TArray<FAssetData> Registered;
		IAssetRegistry::GetChecked().GetAssetsByPackageName(FName(*PackageName), Registered, false, false);
		return !Registered.IsEmpty() || FPackageName::DoesPackageExist(PackageName);
	}

	/** True when the redirector leads to the asset itself or to a class the asset generated. */
	bool AssetToolsLeadsTo(const UObjectRedirector* Redirector, const UObject* Asset)
	{
		const UClass* Class = Cast<UClass>(Redirector->DestinationObject);
		return Redirector->DestinationObject == Asset || (Class && Class->ClassGeneratedBy == Asset);
	}

	bool AssetToolsSave(UPackage* Package, UObject* Asset, const FString& Filename)
	{
		// As the editor's save of a package: its standalone objects, failures logged.
		FSavePackageArgs SaveArgs;
		SaveArgs.TopLevelFlags = RF_Standalone;
		SaveArgs.Error = GLog;
		return UPackage::SavePackage(Package, Asset, *Filename, SaveArgs);
	}

	/** The redirectors of a loaded package holding nothing else; empty when it holds anything that is no redirector. */
	TArray<UObjectRedirector*> AssetToolsRedirectorsOnly(UPackage* Package)
	{
		TArray<UObjectRedirector*> Redirectors;
		for (UObject* Asset : Package->GetAssets())
		{
			UObjectRedirector* Redirector = Cast<UObjectRedirector>(Asset);
			if (!Redirector)
			{
				return {};
			}
			Redirectors.Add(Redirector);
		}
		return Redirectors;
	}

	/**
	 * The redirectors of the package named PackageName when it holds nothing else and every one of them leads to
	 * Asset: what an earlier rename of the asset left at its old name, which a rename may take back. Empty otherwise.
	 */
	TArray<UObjectRedirector*> AssetToolsOwnRedirectors(const FString& PackageName, const UObject* Asset)
	{
		static const FTopLevelAssetPath RedirectorClassPath = UObjectRedirector::StaticClass()->GetClassPathName();
		TArray<FAssetData> Records;
		IAssetRegistry::GetChecked().GetAssetsByPackageName(FName(*PackageName), Records, false, false);
		if (Records.ContainsByPredicate([](const FAssetData& Record) { return Record.AssetClassPath != RedirectorClassPath; }))
		{
			return {};
		}
		UPackage* Package = FindPackage(nullptr, *PackageName);
		Package = Package ? Package : LoadPackage(nullptr, *PackageName, LOAD_NoWarn | LOAD_Quiet);
		TArray<UObjectRedirector*> Redirectors = Package ? AssetToolsRedirectorsOnly(Package) : TArray<UObjectRedirector*>();
		const bool bAllLeadHere =
			!Redirectors.ContainsByPredicate([Asset](const UObjectRedirector* Redirector) { return !AssetToolsLeadsTo(Redirector, Asset); });
		return bAllLeadHere ? Redirectors : TArray<UObjectRedirector*>();
	}

	/**
	 * Takes out of Referencers the packages that hold only redirectors leading into OldPackage (left by earlier
	 * renames of this asset) and returns them loaded, so that they can be pointed at the asset's new place rather
	 * than lead through one more redirector.
	 */
	TArray<UPackage*> AssetToolsTakeRedirectorPackages(const UPackage* OldPackage, TArray<FName>& Referencers)
	{
		static const FTopLevelAssetPath RedirectorClassPath = UObjectRedirector::StaticClass()->GetClassPathName();
		TArray<UPackage*> RedirectorPackages;
		Referencers.RemoveAll([&](const FName& Referencer) {
			TArray<FAssetData> Records;
			IAssetRegistry::GetChecked().GetAssetsByPackageName(Referencer, Records, true, false);
			if (Records.IsEmpty() || Records.ContainsByPredicate([](const FAssetData& Record) { return Record.AssetClassPath != RedirectorClassPath; }))
			{
				return false;
			}
			UPackage* Package = LoadPackage(nullptr, *Referencer.ToString(), LOAD_None);
			const TArray<UObjectRedirector*> Redirectors = Package ? AssetToolsRedirectorsOnly(Package) : TArray<UObjectRedirector*>();
			const bool bLeadsHere = !Redirectors.IsEmpty() && Redirectors.ContainsByPredicate([OldPackage](const UObjectRedirector* Redirector) {
				return Redirector->DestinationObject && Redirector->DestinationObject->GetOutermost() == OldPackage;
			});
			if (bLeadsHere)
			{
				RedirectorPackages.Add(Package);
			}
			return bLeadsHere;
		});
		return RedirectorPackages;
	}

	/**
	 * Writes the redirector packages again, now that their redirectors lead straight to the asset's new place. One
	 * that cannot be written still leads to the old path, so it goes back into Referencers to keep a redirector there.
	 */
	void AssetToolsRewriteRedirectors(const TArray<UPackage*>& RedirectorPackages, TArray<FName>& Referencers)
	{
		for (UPackage* Package : RedirectorPackages)
		{
			const FString Filename = FPackageName::LongPackageNameToFilename(Package->GetName(), FPackageName::GetAssetPackageExtension());
			if (!AssetToolsSave(Package, AssetToolsRedirectorsOnly(Package)[0], Filename))
			{
				UE_LOG(LogAssetTools, Warning, TEXT("RenameAssets: could not write the redirector %s again"), *Filename);
				Referencers.Add(Package->GetFName());
			}
		}
	}
}

FString FAssetTools::FreePackageName(const FString& AssetName, const FString& PackagePath)
{
	FString PackageName = PackagePath;
	PackageName.PathAppend(*AssetName, AssetName.Len());
	if (AssetName.IsEmpty() || !FPackageName::IsValidLongPackageName(PackageName))
	{
		UE_LOG(LogAssetTools, Warning, TEXT("'%s' is not a valid package name for a new asset"), *PackageName);
		return FString();
	}
	if (AssetToolsIsTaken(PackageName, AssetName))
	{
		UE_LOG(LogAssetTools, Warning, TEXT("An asset already exists at %s"), *PackageName);
		return FString();
	}
	return PackageName;
}

UObject* FAssetTools::CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext)
{
	const FString PackageName = FreePackageName(AssetName, PackagePath);
	if (PackageName.IsEmpty() || !Factory || !AssetClass)
	{
		return nullptr;
	}
	UPackage* Package = CreatePackage(*PackageName);
	UObject* NewAsset = Factory->FactoryCreateNew(AssetClass, Package, FName(*AssetName), RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn,
		CallingContext);
	if (!NewAsset)
	{
		UE_LOG(LogAssetTools, Warning, TEXT("The factory %s made no %s at %s"), *Factory->GetClass()->GetName(), *AssetClass->GetName(), *PackageName);
		return nullptr;
	}
	FAssetRegistryModule::AssetCreated(NewAsset);
	NewAsset->MarkPackageDirty();
	return NewAsset;
}

UObject* FAssetTools::DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject)
{
	const FString PackageName = FreePackageName(AssetName, PackagePath);
	if (PackageName.IsEmpty() || !OriginalObject)
	{
		return nullptr;
	}
	UObject* Copy = StaticDuplicateObject(OriginalObject, CreatePackage(*PackageName), FName(*AssetName));
	if (Copy)
	{
		FAssetRegistryModule::AssetCreated(Copy);
		Copy->MarkPackageDirty();
	}
	return Copy;
}

bool FAssetTools::RenameAssets(const TArray<FAssetRenameData>& AssetsAndNames)
{
	TArray<FString> NewPackageNames;
	for (const FAssetRenameData& Data : AssetsAndNames)
	{
		UObject* Asset = Data.Asset.Get();
		if (!Asset || Asset->GetOuter() != Asset->GetOutermost())
		{
			UE_LOG(LogAssetTools, Warning, TEXT("RenameAssets: an asset to rename is gone or not an asset"));
			return false;
		}
		FString NewPackageName = Data.NewPackagePath;
		NewPackageName.PathAppend(*Data.NewName, Data.NewName.Len());
		// A change of letter case alone is a rename onto the asset's own name, which is taken.
		const bool bUnchanged = NewPackageName.Equals(Asset->GetOutermost()->GetName(), ESearchCase::CaseSensitive)
			&& Data.NewName.Equals(Asset->GetName(), ESearchCase::CaseSensitive);
		// The asset's own redirector at the new name is no other asset: the rename replaces it.
		if (!bUnchanged && AssetToolsOwnRedirectors(NewPackageName, Asset).IsEmpty() && FreePackageName(Data.NewName, Data.NewPackagePath).IsEmpty())
		{
			return false;
		}
		NewPackageNames.Add(bUnchanged ? FString() : NewPackageName);
	}
	bool bAllRenamed = true;
	for (int32 Index = 0; Index < AssetsAndNames.Num(); ++Index)
	{
		if (!NewPackageNames[Index].IsEmpty())
		{
			bAllRenamed &= RenameAsset(AssetsAndNames[Index].Asset.Get(), NewPackageNames[Index], AssetsAndNames[Index].NewName);
		}
	}
	return bAllRenamed;
}

bool FAssetTools::RenameAsset(UObject* Asset, const FString& NewPackageName, const FString& NewName)
{
	UPackage* OldPackage = Asset->GetOutermost();
	const FString OldPackageName = OldPackage->GetName();
	const FString OldName = Asset->GetName();
	const FString OldObjectPath = Asset->GetPathName();
	const bool bOldPackageWasDirty = OldPackage->IsDirty();
	FString OldFilename;
	const bool bOnDisk = FPackageName::DoesPackageExist(OldPackageName, &OldFilename);

	// What an earlier rename of the asset left at the new name goes, and its package is no referrer to keep.
	const TArray<UObjectRedirector*> Replaced = NewPackageName == OldPackageName ? TArray<UObjectRedirector*>() : AssetToolsOwnRedirectors(NewPackageName, Asset);
	TArray<FName> Referencers;
	IAssetRegistry::GetChecked().GetReferencers(FName(*OldPackageName), Referencers);
	Referencers.Remove(FName(*OldPackageName));
	if (!Replaced.IsEmpty())
	{
		Referencers.Remove(FName(*NewPackageName));
	}
	// Loaded before the move, while their redirectors still find the asset at its old path.
	const TArray<UPackage*> RedirectorPackages = AssetToolsTakeRedirectorPackages(OldPackage, Referencers);

	// Referring packages may name the asset or a class it generated (a Blueprint's "<Name>_C"): each gets a redirector.
	TArray<TPair<FString, UObject*>> Redirected = {{OldName, Asset}};
	ForEachObjectWithOuter(OldPackage, [Asset, &Redirected](UObject* Object) {
		const UClass* Class = Cast<UClass>(Object);
		if (Class && Class->ClassGeneratedBy == Asset && !Class->HasAnyFlags(RF_Transient))
		{
			Redirected.Add({Object->GetName(), Object});
		}
	}, false);

	UPackage* NewPackage = NewPackageName == OldPackageName ? OldPackage : CreatePackage(*NewPackageName);
	// The replaced redirectors step aside (into the transient package) so that the asset can take their names;
	// they come back if the new file cannot be written.
	TArray<FName> ReplacedNames;
	for (UObjectRedirector* Redirector : Replaced)
	{
		ReplacedNames.Add(Redirector->GetFName());
		Redirector->Rename(*MakeUniqueObjectName(GetTransientPackage(), UObjectRedirector::StaticClass(), Redirector->GetFName()).ToString(), GetTransientPackage(),
			REN_NonTransactional | REN_DontCreateRedirectors);
	}
	Asset->Rename(*NewName, NewPackage == OldPackage ? nullptr : NewPackage, REN_NonTransactional);
	NewPackage->SetDirtyFlag(true);

	// A saved asset moves on disk: the new file first; only once it is written does the old one change.
	if (bOnDisk)
	{
		const FString NewFilename = FPackageName::LongPackageNameToFilename(NewPackageName,
			UWorld::FindWorldInPackage(NewPackage) ? FPackageName::GetMapPackageExtension() : FPackageName::GetAssetPackageExtension());
		if (NewFilename.IsEmpty() || !AssetToolsSave(NewPackage, Asset, NewFilename))
		{
			UE_LOG(LogAssetTools, Warning, TEXT("RenameAssets: could not write %s; %s stays where it was"), *NewFilename, *OldObjectPath);
			Asset->Rename(*OldName, NewPackage == OldPackage ? nullptr : OldPackage, REN_NonTransactional);
			OldPackage->SetDirtyFlag(bOldPackageWasDirty);
			for (int32 Index = 0; Index < Replaced.Num(); ++Index)
			{
				Replaced[Index]->Rename(*ReplacedNames[Index].ToString(), NewPackage, REN_NonTransactional | REN_DontCreateRedirectors);
			}
			if (NewPackage != OldPackage)
			{
				NewPackage->SetDirtyFlag(false);
			}
			return false;
		}
	}
	// The new file took the place of the redirectors' file, and the registry read it back when it was saved.
	for (UObjectRedirector* Redirector : Replaced)
	{
		Redirector->ClearFlags(RF_Public | RF_Standalone);
		Redirector->MarkAsGarbage();
	}

	if (bOnDisk)
	{
		AssetToolsRewriteRedirectors(RedirectorPackages, Referencers);
	}

	UObjectRedirector* Redirector = nullptr;
	if (!Referencers.IsEmpty())
	{
		for (const TPair<FString, UObject*>& Entry : Redirected)
		{
			UObjectRedirector* Made = NewObject<UObjectRedirector>(OldPackage, UObjectRedirector::StaticClass(), FName(*Entry.Key), RF_Public | RF_Standalone);
			Made->DestinationObject = Entry.Value;
			Redirector = Redirector ? Redirector : Made;
		}
	}
	FAssetRegistryModule::AssetRenamed(Asset, OldObjectPath);
	FAssetRegistryModule::AssetCreated(Asset);
	if (!bOnDisk)
	{
		// A package that never had a file and now holds nothing has nothing to save: left dirty, saving every
		// changed package would try to write it, empty, and fail.
		if (!Redirector && OldPackage != NewPackage)
		{
			OldPackage->SetDirtyFlag(false);
		}
		return true;
	}
	if (Redirector)
	{
		if (!AssetToolsSave(OldPackage, Redirector, OldFilename))
		{
			UE_LOG(LogAssetTools, Warning, TEXT("RenameAssets: could not write the redirector %s; the old file still holds the asset"), *OldFilename);
		}
	}
	else if (OldPackage != NewPackage)
	{
		IFileManager::Get().Delete(*OldFilename, false, true, true);
		OldPackage->SetLoadedFilename(FString());
		OldPackage->SetDirtyFlag(false);
		FAssetRegistryModule::PackageDeleted(OldPackage);
	}
	return true;
}

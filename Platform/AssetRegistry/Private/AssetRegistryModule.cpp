#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistryImpl.h"

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry)

void FAssetRegistryModule::StartupModule()
{
	TUniquePtr<FAssetRegistryImpl> Registry = MakeUnique<FAssetRegistryImpl>();
	Registry->StartFollowingSaves();
	AssetRegistry = MoveTemp(Registry);
}

void FAssetRegistryModule::ShutdownModule()
{
	// Only an orderly shut-down lets go of the engine's events: at process exit they may be gone already.
	static_cast<FAssetRegistryImpl*>(AssetRegistry.Get())->StopFollowingSaves();
	AssetRegistry.Reset();
}

IAssetRegistry& FAssetRegistryModule::Get() const
{
	check(AssetRegistry);
	return *AssetRegistry;
}

void FAssetRegistryModule::AssetCreated(UObject* NewAsset)
{
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->AssetCreated(NewAsset);
	}
}

void FAssetRegistryModule::AssetDeleted(UObject* DeletedAsset)
{
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->AssetDeleted(DeletedAsset);
	}
}

void FAssetRegistryModule::AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath)
{
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->AssetRenamed(RenamedAsset, OldObjectPath);
	}
}

void FAssetRegistryModule::PackageDeleted(UPackage* DeletedPackage)
{
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->PackageDeleted(DeletedPackage);
	}
}

IAssetRegistry* IAssetRegistry::Get()
{
	FAssetRegistryModule* Module = FModuleManager::GetModulePtr<FAssetRegistryModule>(TEXT("AssetRegistry"));
	return Module ? &Module->Get() : nullptr;
}

IAssetRegistry& IAssetRegistry::GetChecked()
{
	IAssetRegistry* Registry = Get();
	check(Registry);
	return *Registry;
}

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistryImpl.h"

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry)

void FAssetRegistryModule::StartupModule()
{
	TUniquePtr<FAssetRegistryImpl> Registry = MakeUnique<FAssetRegistryImpl>();
	Registry->StartFollowingSaves();
	AssetRegistry = MoveTemp(Registry);
	UE::AssetRegistry::Private::IAssetRegistrySingleton::Singleton = AssetRegistry.Get();
}

void FAssetRegistryModule::ShutdownModule()
{
	// Only an orderly shut-down lets go of the engine's events: at process exit they may be gone already.
	static_cast<FAssetRegistryImpl*>(AssetRegistry.Get())->StopFollowingSaves();
	UE::AssetRegistry::Private::IAssetRegistrySingleton::Singleton = nullptr;
	AssetRegistry.Reset();
}

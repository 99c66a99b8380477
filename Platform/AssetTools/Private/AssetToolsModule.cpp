/*
 * Holds the asset tools from module startup to shutdown; Get() asserts when called outside that
 * span.
 */
#include "AssetToolsModule.h"
#include "AssetTools.h"

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)

void FAssetToolsModule::StartupModule()
{
	AssetTools = MakeUnique<FAssetTools>();
}

void FAssetToolsModule::ShutdownModule()
{
	AssetTools.Reset();
}

IAssetTools& FAssetToolsModule::Get() const
{
	check(AssetTools);
	return *AssetTools;
}

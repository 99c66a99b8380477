#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** The "AssetTools" module: owns the asset tools while it is loaded. */
class FAssetToolsModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	virtual IAssetTools& Get() const;

	/** The module, loaded on first use; the tools themselves are on Get(). */
	static FAssetToolsModule& GetModule() { return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")); }

private:
	TUniquePtr<IAssetTools> AssetTools;
};

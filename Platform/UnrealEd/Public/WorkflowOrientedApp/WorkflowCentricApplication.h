#pragma once

#include "CoreMinimal.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "WorkflowOrientedApp/ApplicationMode.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"

class FWorkflowAllowedTabSet;

/** An asset editor made of modes, each with its own set of tabs. */
class FWorkflowCentricApplication : public FAssetEditorToolkit
{
public:
	/** Switches to the mode: its tab spawners replace those of the mode before. */
	UNREALED_API virtual void SetCurrentMode(FName NewMode);
	UNREALED_API FName GetCurrentMode() const { return CurrentModeName; }
	UNREALED_API TSharedPtr<FApplicationMode> GetCurrentModePtr() const;
	UNREALED_API TSharedPtr<FApplicationMode> GetApplicationMode(FName ModeName) const;
	/** Registers a spawner for each factory of the set with the editor's tab manager. */
	UNREALED_API void PushTabFactories(FWorkflowAllowedTabSet& FactorySetToPush);

protected:
	UNREALED_API void AddApplicationMode(FName ModeName, TSharedRef<FApplicationMode> Mode);

private:
	TMap<FName, TSharedRef<FApplicationMode>> ApplicationModeList;
	FName CurrentModeName;
};

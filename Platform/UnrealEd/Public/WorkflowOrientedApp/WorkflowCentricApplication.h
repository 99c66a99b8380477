#pragma once

#include "CoreMinimal.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "WorkflowOrientedApp/ApplicationMode.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"

class FWorkflowAllowedTabSet;

/** An asset editor made of modes, each with its own set of tabs. */
class UNREALED_API FWorkflowCentricApplication : public FAssetEditorToolkit
{
public:
	void AddApplicationMode(FName ModeName, TSharedRef<FApplicationMode> Mode);
	/** Switches to the mode: its tab spawners replace those of the mode before. */
	virtual void SetCurrentMode(FName NewMode);
	FName GetCurrentMode() const { return CurrentModeName; }
	TSharedPtr<FApplicationMode> GetCurrentModePtr() const;
	TSharedPtr<FApplicationMode> GetApplicationMode(FName ModeName) const;
	/** Registers a spawner for each factory of the set with the editor's tab manager. */
	void PushTabFactories(FWorkflowAllowedTabSet& FactorySetToPush);

private:
	TMap<FName, TSharedRef<FApplicationMode>> ApplicationModeList;
	FName CurrentModeName;
};

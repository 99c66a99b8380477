#pragma once

#include "CoreMinimal.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"

class FAssetEditorToolkit;

/** The assistant's tab inside a Blueprint editor: one per editor, listed in the editor's window menu. */
class FOrlixAIBlueprintTabFactory : public FWorkflowTabFactory
{
public:
	explicit FOrlixAIBlueprintTabFactory(TSharedPtr<FAssetEditorToolkit> InHostingApp);

	/** Spawns the tab and records it as the module's Blueprint-editor tab. */
	TSharedRef<SDockTab> SpawnTab(const FWorkflowTabSpawnInfo& Info) const override;
	TSharedRef<SWidget> CreateTabBody(const FWorkflowTabSpawnInfo& Info) const override;
};

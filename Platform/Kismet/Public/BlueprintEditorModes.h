#pragma once

#include "CoreMinimal.h"
#include "WorkflowOrientedApp/ApplicationMode.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"
#include "WorkflowOrientedApp/WorkflowTabManager.h"

class FBlueprintEditor;

/** Names of the Blueprint editor's modes. */
struct KISMET_API FBlueprintEditorApplicationModes
{
	static const FName StandardBlueprintEditorMode;
	static const FName BlueprintDefaultsMode;
};

/**
 * A mode of the Blueprint editor. Setting it up asks the Blueprint editor module's subscribers for their
 * tab factories (for this mode and editor) and for extensions of the mode's default layout.
 */
class KISMET_API FBlueprintEditorApplicationMode : public FApplicationMode
{
public:
	FBlueprintEditorApplicationMode(TSharedPtr<FBlueprintEditor> InBlueprintEditor, FName InModeName);

	void RegisterTabFactories(TSharedPtr<FTabManager> InTabManager) override;

protected:
	TWeakPtr<FBlueprintEditor> MyBlueprintEditor;
	FWorkflowAllowedTabSet BlueprintEditorTabFactories;
};

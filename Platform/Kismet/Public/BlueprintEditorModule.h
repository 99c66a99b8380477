#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/LayoutExtender.h"
#include "Modules/ModuleInterface.h"
#include "WorkflowOrientedApp/WorkflowCentricApplication.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"

class FBlueprintEditor;
class FWorkflowAllowedTabSet;
class IToolkitHost;
class UBlueprint;

/** The interface of the Blueprint editor toolkit. */
class KISMET_API IBlueprintEditor : public FWorkflowCentricApplication
{
};

/** The Blueprint editor module ("Kismet"): opens Blueprint editors and lets others extend their tabs and layouts. */
class FBlueprintEditorModule : public IModuleInterface
{
public:
	DECLARE_EVENT_ThreeParams(FBlueprintEditorModule, FOnRegisterTabs, FWorkflowAllowedTabSet&, FName, TSharedPtr<FBlueprintEditor>);
	DECLARE_EVENT_OneParam(FBlueprintEditorModule, FOnRegisterLayoutExtensions, FLayoutExtender&);

	/** Broadcast for every mode a Blueprint editor sets up: the mode's tab set, its name and the editor. */
	FOnRegisterTabs& OnRegisterTabsForEditor() { return RegisterTabsForEditor; }
	/** Broadcast for every mode a Blueprint editor sets up, with the extender of its default layout. */
	FOnRegisterLayoutExtensions& OnRegisterLayoutExtensions() { return RegisterLayoutExtensions; }

	/** While loaded, opening a Blueprint through the asset editor subsystem opens a Blueprint editor on it. */
	void StartupModule() override;
	void ShutdownModule() override;

	virtual TSharedRef<IBlueprintEditor> CreateBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
		UBlueprint* Blueprint, bool bShouldOpenInDefaultsMode = false);

private:
	FOnRegisterTabs RegisterTabsForEditor;
	FOnRegisterLayoutExtensions RegisterLayoutExtensions;
};

#pragma once

#include "CoreMinimal.h"
#include "BlueprintEditorModule.h"

class SGraphEditor;
class UBlueprint;
class UEdGraph;

/**
 * The Blueprint editor. Headless: it sets up its modes (each asking the module's subscribers for tabs and
 * layout extensions), has a tab manager and a command list, and keeps the graph editors it opened with
 * the focused one.
 */
class KISMET_API FBlueprintEditor : public IBlueprintEditor
{
public:
	void InitBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const TArray<UBlueprint*>& InBlueprints,
		bool bShouldOpenInDefaultsMode);

	FName GetToolkitFName() const override { return FName(TEXT("BlueprintEditor")); }
	FText GetBaseToolkitName() const override { return INVTEXT("Blueprint Editor"); }
	bool IsBlueprintEditor() const override { return true; }

	UBlueprint* GetBlueprintObj() const;
	/** The graph of the graph editor that has the focus, or null. */
	virtual UEdGraph* GetFocusedGraph() const;
	/** Opens (or finds) the editor of Graph and, with bSetFocus, gives it the focus. */
	TSharedPtr<SGraphEditor> OpenGraphAndBringToFront(UEdGraph* Graph, bool bSetFocus = true);
	bool CloseWindow() override;

private:
	TArray<UBlueprint*> Blueprints;
	TArray<TSharedRef<SGraphEditor>> GraphEditors;
	TWeakPtr<SGraphEditor> FocusedGraphEdPtr;
};

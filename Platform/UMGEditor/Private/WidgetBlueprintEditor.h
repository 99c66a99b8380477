#pragma once

#include "CoreMinimal.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "UObject/GCObject.h"

class UWidgetBlueprint;

/**
 * The headless Widget Blueprint editor: opening it registers it with the asset editor subsystem for the Widget
 * Blueprint it edits; it has no designer or graph view.
 */
class FWidgetBlueprintEditor : public FAssetEditorToolkit, public FGCObject
{
public:
	void InitWidgetBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, UWidgetBlueprint* InBlueprint);

	FName GetToolkitFName() const override { return FName(TEXT("WidgetBlueprintEditor")); }
	FText GetBaseToolkitName() const override { return INVTEXT("Widget Editor"); }

	UWidgetBlueprint* GetWidgetBlueprintObj() const { return WidgetBlueprint; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FWidgetBlueprintEditor"); }

private:
	TObjectPtr<UWidgetBlueprint> WidgetBlueprint;
};

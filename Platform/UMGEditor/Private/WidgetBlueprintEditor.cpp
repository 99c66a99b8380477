/*
 * Keeps the edited Widget Blueprint in a member set before the toolkit opens, and reports it to
 * the garbage collector so that it stays alive.
 */
#include "WidgetBlueprintEditor.h"
#include "WidgetBlueprint.h"

void FWidgetBlueprintEditor::InitWidgetBlueprintEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
	UWidgetBlueprint* InBlueprint)
{
	WidgetBlueprint = InBlueprint;
	InitAssetEditor(Mode, InitToolkitHost, GetToolkitFName(), {InBlueprint});
}

void FWidgetBlueprintEditor::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(WidgetBlueprint);
}

#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"
#include "Templates/SubclassOf.h"

class UActorComponent;

/**
 * Add <Component>: a call of the actor's AddComponent that makes a component of TemplateType; the template's
 * name and the call's internal parameters are hidden, and the result is of the component's class.
 */
class UK2Node_AddComponent : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AddComponent, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_AddComponent();

	/** Whether the template's variables are shown as inputs. */
	bool bHasExposedVariable = false;
	/** The Blueprint a copied node came from, for the paste to find the template it names. */
	FString TemplateBlueprint;
	TSubclassOf<UObject> TemplateType;

	UEdGraphPin* GetTemplateNamePinChecked() const { return FindPinChecked(TEXT("TemplateName"), EGPD_Input); }
	UEdGraphPin* GetRelativeTransformPin() const { return FindPin(TEXT("RelativeTransform"), EGPD_Input); }
	UEdGraphPin* GetManualAttachmentPin() const { return FindPin(TEXT("bManualAttachment"), EGPD_Input); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void PrepareForCopying() override;
	void PostPasteNode() override;
};

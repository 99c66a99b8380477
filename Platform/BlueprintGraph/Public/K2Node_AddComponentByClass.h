#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/**
 * Add Component by Class: adds a component of the chosen class to the actor on its Target input and returns it. The
 * attachment inputs (Manual Attachment, Relative Transform) show only for a scene component's class.
 */
class BLUEPRINTGRAPH_API UK2Node_AddComponentByClass : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AddComponentByClass, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_AddComponentByClass() = default;

	/** Target, then the base pins (exec first), then the attachment inputs of the actor's AddComponentByClass, hidden. */
	void AllocateDefaultPins() override;
	/** The attachment inputs show once a scene component's class is chosen on the Class pin. */
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	/** The class's spawn inputs; the attachment inputs show for a scene component's class. */
	void CreatePinsForClass(UClass* InClass, TArray<UEdGraphPin*>* OutClassPins) override;

protected:
	FText GetBaseNodeTitle() const override;
	FText GetDefaultNodeTitle() const override;
	FText GetNodeTitleFormat() const override;
	UClass* GetClassPinBaseClass() const override;

	UEdGraphPin* GetRelativeTransformPin() const;
	UEdGraphPin* GetManualAttachmentPin() const;

	/** Whether the class chosen on the Class pin (not one wired in) is a scene component's. */
	bool IsSceneComponent() const;

	void SetSceneComponentPinsHidden(bool bHidden);
};

#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

class UAnimGraphNode_CustomProperty;

/** Lists the target class's properties that can be pins on a custom property node, and makes the pins the list shows. */
struct FCustomPropertyOptionalPinManager : public FOptionalPinManager
{
	FCustomPropertyOptionalPinManager(UAnimGraphNode_CustomProperty* InCustomPropertyNode, TArray<UEdGraphPin*>* InOldPins);

	/** A new record can be toggled, and is shown unless the property is not editable on instances. */
	void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override;
	/** Public properties editable and visible to Blueprints, of a type pins carry and not private to their Blueprint. */
	bool CanTreatPropertyAsOptional(FProperty* TestProperty) const override;
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property) const override;

	void CreateCustomPins(UClass* TargetClass);

protected:
	UAnimGraphNode_CustomProperty* CustomPropertyNode;
	TArray<UEdGraphPin*>* OldPins;
};

#pragma once

#include "CoreMinimal.h"
#include "K2Node_MakeContainer.h"

/**
 * Make Map: pairs of inputs "Key 0"/"Value 0", "Key 1"/"Value 1", ... into the "Map" output. Keys take the map's key
 * type, values its value type; each side is a wildcard until something typed is wired or set on it.
 */
class BLUEPRINTGRAPH_API UK2Node_MakeMap : public UK2Node_MakeContainer
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeMap, UK2Node_MakeContainer, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MakeMap();

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetMenuCategory() const override;
	FName GetOutputPinName() const override;
	/** "Key <pair>" for an even index, "Value <pair>" for an odd one. */
	FName GetPinName(int32 PinIndex) const override;
	/** Keys and values alternate among the inputs. */
	void GetKeyAndValuePins(TArray<UEdGraphPin*>& KeyPins, TArray<UEdGraphPin*>& ValuePins) const override;
	void AddInputPin() override;
};

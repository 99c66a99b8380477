#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_StructOperation.h"

/**
 * Get Class Defaults: the default values of the class on its "Class" input, one output per Blueprint-visible
 * property. ShowPinForProperties keeps which properties show as pins (at first the class's own, not its parents').
 */
class UK2Node_GetClassDefaults : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetClassDefaults, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetClassDefaults() = default;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	/** The Class input. */
	BLUEPRINTGRAPH_API UEdGraphPin* FindClassPin() const
	{
		return FindClassPin(Pins);
	}

	/** The class whose defaults are read: the Class pin's default, else the class type wired into it. */
	BLUEPRINTGRAPH_API UClass* GetInputClass() const;

protected:
	/** The Class input among FromPins. */
	BLUEPRINTGRAPH_API UEdGraphPin* FindClassPin(const TArray<UEdGraphPin*>& FromPins) const;

	void CreateOutputPins(UClass* InClass);

private:
	static FName ClassPinName;

	TArray<FOptionalPinFromProperty> ShowPinForProperties;
	/** Containers of instanced objects (and maps keyed or valued by objects) are left out: their defaults would be shared references. */
	bool bExcludeObjectContainers = true;

	/** The class of the old Class pin while ReconstructNode makes the pins again. */
	UClass* ReconstructingClass = nullptr;
};

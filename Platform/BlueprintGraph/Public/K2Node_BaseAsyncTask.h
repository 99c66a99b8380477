#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Base of the latent nodes built on a proxy object: a static factory function makes the proxy, whose
 * Blueprint-assignable multicast delegates become the node's execution outputs and whose delegate parameters
 * become its data outputs; the factory's parameters are the node's inputs.
 */
class UK2Node_BaseAsyncTask : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BaseAsyncTask, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_BaseAsyncTask() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	FName ProxyFactoryFunctionName;
	UClass* ProxyFactoryClass = nullptr;
	UClass* ProxyClass = nullptr;
	FName ProxyActivateFunctionName;

	/** The factory function; null when its class no longer has it. */
	BLUEPRINTGRAPH_API UFunction* GetFactoryFunction() const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
};

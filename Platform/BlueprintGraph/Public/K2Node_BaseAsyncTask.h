#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Base of the latent nodes built on a proxy object: a static factory function makes the proxy, whose
 * Blueprint-assignable multicast delegates become the node's execution outputs and whose delegate parameters
 * become its data outputs; the factory's parameters are the node's inputs.
 */
class BLUEPRINTGRAPH_API UK2Node_BaseAsyncTask : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BaseAsyncTask, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_BaseAsyncTask() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Latent: event graphs and macros only. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	/** One plain entry for the node's class; a node class that stands for one proxy sets it up in its constructor. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	/** The factory function; null when its class no longer has it. */
	UFunction* GetFactoryFunction() const;

protected:
	/** The name of the function that makes the proxy. */
	FName ProxyFactoryFunctionName;
	/** The class that declares the factory function. */
	TObjectPtr<UClass> ProxyFactoryClass;
	/** The class of the proxy the factory makes. */
	TObjectPtr<UClass> ProxyClass;
	/** The proxy's function called once its delegates are bound; none when the proxy starts by itself. */
	FName ProxyActivateFunctionName;
};

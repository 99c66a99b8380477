#pragma once

#include "CoreMinimal.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UFunction;
class UK2Node_CallFunction;

/** Makes call nodes (UK2Node_CallFunction) of one Blueprint-callable function. */
class BLUEPRINTGRAPH_API UBlueprintFunctionNodeSpawner : public UBlueprintNodeSpawner
{
	DECLARE_CLASS_INTRINSIC(UBlueprintFunctionNodeSpawner, UBlueprintNodeSpawner, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UBlueprintFunctionNodeSpawner() = default;

	/** A spawner of calls to Function, with its menu texts: display name, "Category", "ToolTip" and "Keywords". */
	static UBlueprintFunctionNodeSpawner* Create(const UFunction* Function, UObject* Outer = nullptr);
	/** The same with nodes of NodeClass (interface messages). */
	static UBlueprintFunctionNodeSpawner* Create(TSubclassOf<UK2Node_CallFunction> NodeClass, const UFunction* Function, UObject* Outer = nullptr);

	/** The function the nodes call; null once it no longer exists. */
	const UFunction* GetFunction() const { return Function.Get(); }

	UEdGraphNode* Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const override;

protected:
	void CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const override;

private:
	TWeakObjectPtr<UFunction> Function;
};

#pragma once

#include "CoreMinimal.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FProperty;
class UK2Node_Variable;

/** Makes getters or setters (NodeClass) of one member variable of a class. */
class BLUEPRINTGRAPH_API UBlueprintVariableNodeSpawner : public UBlueprintNodeSpawner
{
	DECLARE_CLASS_INTRINSIC(UBlueprintVariableNodeSpawner, UBlueprintNodeSpawner, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UBlueprintVariableNodeSpawner() = default;

	/**
	 * A spawner of NodeClass nodes (UK2Node_VariableGet or UK2Node_VariableSet) for the member VarProperty of OwnerClass
	 * (the property's own class when null), named "Get %s" or "Set %s" in the "Variables" category.
	 */
	static UBlueprintVariableNodeSpawner* CreateFromMemberOrParam(TSubclassOf<UK2Node_Variable> NodeClass, const FProperty* VarProperty,
		UEdGraph* VarContext = nullptr, UClass* OwnerClass = nullptr, UObject* Outer = nullptr);

	/** The variable's property; null once the class no longer has it. */
	const FProperty* GetVarProperty() const;
	/** The class whose member the variable is. */
	UClass* GetVarOuter() const { return OwnerClass.Get(); }

	UEdGraphNode* Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const override;

protected:
	void CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const override;

private:
	TWeakObjectPtr<UClass> OwnerClass;
	FName VarName;
};

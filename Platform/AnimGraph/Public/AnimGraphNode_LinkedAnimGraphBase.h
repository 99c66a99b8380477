#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_CustomProperty.h"
#include "Engine/MemberReference.h"
#include "Templates/Function.h"

class FCompilerResultsLog;
struct FAnimNode_LinkedAnimGraph;

/**
 * Base of the nodes that run a function of another anim instance (its anim graph, or a layer): its pose parameters
 * are the node's pose inputs, its other inputs the exposed property pins. FunctionReference names that function.
 */
class UAnimGraphNode_LinkedAnimGraphBase : public UAnimGraphNode_CustomProperty
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LinkedAnimGraphBase, UAnimGraphNode_CustomProperty, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_LinkedAnimGraphBase() = default;

	/** The target class's "Tooltip" metadata, else the node's description. */
	FText GetTooltipText() const override;
	/** The target class's "Category" metadata, else "Animation|Linked Anim Graphs". */
	FText GetMenuCategory() const override;
	/** The target class's "DisplayName" metadata, else the target Blueprint's name over "Linked Anim Graph". */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** A chain of linked instances that comes back to this node, a node that runs its own Blueprint, or an incompatible target are errors. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The pose output, then a local-space pose input per pose parameter of the linked function, when the target class is loaded. */
	void CreateOutputPins() override;
	/** A new target class (or layer) points FunctionReference at the linked function and makes the pins again. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	bool IsStructuralProperty(FProperty* InProperty) const override;
	bool NeedsToSpecifyValidTargetClass() const override { return false; }

	virtual FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() { return nullptr; }
	virtual const FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() const { return nullptr; }

protected:
	/** Whether the linked instances reached from this node come back to a node already on the way. */
	bool HasInstanceLoop();
	static bool HasInstanceLoop_Recursive(UAnimGraphNode_LinkedAnimGraphBase* CurrNode, TArray<FGuid>& VisitedNodes, TArray<FGuid>& NodeStack);

	/** Called when FunctionReference resolves to a function that was renamed. */
	virtual void HandleFunctionReferenceChanged(FName InNewName) {}

	/** Calls InFunc for each input parameter of InFunction, pose parameters first. */
	void IterateFunctionParameters(UFunction* InFunction, TFunctionRef<void(const FName&, const FEdGraphPinType&)> InFunc) const;

	/** The function of the target this node runs. */
	FMemberReference FunctionReference;
};

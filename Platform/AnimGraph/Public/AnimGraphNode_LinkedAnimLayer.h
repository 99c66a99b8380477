#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_LinkedAnimGraphBase.h"
#include "Animation/AnimNode_LinkedAnimLayer.h"

/**
 * Runs an anim layer (Node.Layer): a layer of an implemented layer interface (Node.Interface), which another instance
 * may provide, or one of the Animation Blueprint's own ("self").
 */
class UAnimGraphNode_LinkedAnimLayer : public UAnimGraphNode_LinkedAnimGraphBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LinkedAnimLayer, UAnimGraphNode_LinkedAnimGraphBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_LinkedAnimLayer() = default;

	FAnimNode_LinkedAnimLayer Node;

	/** The id of the interface's layer graph the node refers to. */
	FGuid InterfaceGuid;

	FText GetTooltipText() const override;
	/** "<Layer>" or "<Interface> - <Layer>" over "Anim Layer (self)" or "Linked Anim Layer". */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** A node without a layer, or naming an interface the Blueprint does not implement, or sharing its layer with another node, is an error. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;

	/** Sets the layer the node runs and points FunctionReference at it. */
	void SetLayerName(FName InName);
	/** The layer the node runs: the name FunctionReference holds. */
	FName GetLayerName() const;

protected:
	FAnimNode_CustomProperty* GetCustomPropertyNode() override { return &Node; }
	const FAnimNode_CustomProperty* GetCustomPropertyNode() const override { return &Node; }
	/** Without an instance class the layer is looked up in the node's own Blueprint. */
	UClass* GetTargetSkeletonClass() const override;

	FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() override;
	const FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() const override;
	bool IsStructuralProperty(FProperty* InProperty) const override;
	void HandleFunctionReferenceChanged(FName InNewName) override;

	/** A pin per input of the layer's function that is no pose, for each shown record; the records are rebuilt from that function. */
	void CreateCustomPins(TArray<UEdGraphPin*>* OldPins) override;

	/** The implemented interface that has a graph named after the layer, or null for a self layer. */
	TSubclassOf<UInterface> GetInterfaceForLayer() const;

	/** Reports layers that reach themselves again through the graphs of the layers they run, and linked layers nested in linked layers. */
	void ValidateCircularRefAndNesting(const UEdGraph* CurrentGraph, const TArray<UEdGraph*>& AllGraphs, TArray<const UEdGraph*> GraphStack, bool bWithinLinkedLayerGraph,
		FCompilerResultsLog& MessageLog);
};

#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_StructOperation.h"
#include "Engine/MemberReference.h"

class FCompilerResultsLog;
class FStructProperty;
class USkeleton;
class UAnimationAsset;
class UAnimBlueprint;
class UAnimGraphNodeBinding;
class USkeleton;

/**
 * Base of the nodes of anim graphs. Each holds its runtime node as a structure property (conventionally "Node"),
 * and its pins come from that structure: every editable member is a record of ShowPinForProperties, and the records
 * shown are its input pins, in the list's order (pose inputs are always shown; members marked "PinShownByDefault"
 * or "PinHiddenByDefault" can be toggled); nodes other than sinks have a pose output "Pose". An array member gives
 * one pin per element, named after the member and the element's index ("BlendPose_0").
 */
class ANIMGRAPH_API UAnimGraphNode_Base : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Base, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_Base() = default;

	TArray<FOptionalPinFromProperty> ShowPinForProperties;

	/** The runtime node's members the user marked "Always Dynamic", so that they can be set from outside. */
	TSet<FName> AlwaysDynamicProperties;

	/** Functions of the Animation Blueprint the node calls before its first update, when it becomes relevant and on each update. */
	FMemberReference InitialUpdateFunction;
	FMemberReference BecomeRelevantFunction;
	FMemberReference UpdateFunction;

	/** The structure property that holds the runtime node, or null. */
	FStructProperty* GetFNodeProperty() const;
	UScriptStruct* GetFNodeType() const;
	/** The runtime node's memory in this object. */
	void* GetFNodeMemory() const;
	/** A sink ends a graph (the result nodes): it has no pose output. */
	virtual bool IsSinkNode() const { return false; }
	/** The animation asset the node plays, for asset players. */
	virtual UAnimationAsset* GetAnimationAsset() const { return nullptr; }
	/** Whether a transition getter can read this node's play time (asset players). */
	virtual bool DoesSupportTimeForTransitionGetter() const { return false; }
	UAnimBlueprint* GetAnimBlueprint() const;

	void AllocateDefaultPins() override;
	/** The pose output: "Pose" in local space; sinks have none. */
	virtual void CreateOutputPins();
	/** A node's last say on a pin made for its runtime node's member (an array's element at ArrayIndex, else INDEX_NONE). */
	virtual void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const {}
	/** The node's own checks when its Animation Blueprint compiles, ForSkeleton its target skeleton. */
	virtual void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) {}
	/** The compile checks anim graphs in place: each node makes its animation checks as the graph is checked. */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;
	/** A pin the user hid hands the value it was given to the runtime node's member as the pins are made again. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	/** The engine tells the node's property bindings first; nodes here have none, so the pins are simply made again. */
	void ReconstructNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Offers the node's class, unless it is a sink (a graph's result, placed with the graph). */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** The class's "Category" metadata, else "Animation". */
	FText GetMenuCategory() const override;
	/** Anim nodes belong in graphs whose schema is the animation graph schema or derives from it. */
	bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const override;
	/** A node placed or pasted in an Animation Blueprint gets its binding, as the editor's do. */
	void PostPlacedNewNode() override;
	void PostPasteNode() override;

protected:
	/** Rebuilds the list and makes the pins it shows, then the outputs; OldPins are the pins being replaced, if any. */
	void InternalPinCreation(TArray<UEdGraphPin*>* OldPins);
	/** Pins beyond the runtime node's members (the exposed properties of a linked instance); OldPins are the pins being replaced, if any. */
	virtual void CreateCustomPins(TArray<UEdGraphPin*>* OldPins) {}
	/** The member of NodeType an input pin was made for, and the array element's index (INDEX_NONE for a member that is no array). */
	virtual void GetPinAssociatedProperty(const UScriptStruct* NodeType, const UEdGraphPin* InputPin, FProperty*& OutProperty, int32& OutIndex) const;

private:
	/** Makes the node's binding when it has none: the kind its Animation Blueprint's nodes take. */
	void EnsureBindingsArePresent();

	/** What the node's pins are bound to, kept as its sub-object. */
	TObjectPtr<UAnimGraphNodeBinding> Binding;

	/** The name other nodes of the Animation Blueprint reference this node by; None when it has none. */
	FName Tag;
};

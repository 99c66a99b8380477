#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_LinkedInputPose.h"
#include "Engine/MemberReference.h"
#include "Templates/Function.h"

/** A parameter the user gave an input pose: what its pin is made from. */
struct FAnimBlueprintFunctionPinInfo
{
	static UScriptStruct* StaticStruct();

	FAnimBlueprintFunctionPinInfo()
		: Name(NAME_None)
	{
		Type.ResetToDefaults();
	}

	FAnimBlueprintFunctionPinInfo(const FName& InName, const FEdGraphPinType& InType)
		: Name(InName)
		, Type(InType)
	{
	}

	/** The name of this parameter */
	FName Name;
	/** The type of this parameter */
	FEdGraphPinType Type;

	bool operator==(const FAnimBlueprintFunctionPinInfo&) const = default;
};

/**
 * An input of an anim graph or layer ("Input Pose"): the pose Node.Name that a node running the graph hands in, and
 * the parameters that come with it. Each makes a parameter of the function the graph compiles to, in the order of the
 * graph's nodes. In an implemented layer interface's graph the node is the interface's: FunctionReference names the
 * interface's layer function and InputPoseIndex its pose parameter, and its parameter pins are that function's.
 */
class ANIMGRAPH_API UAnimGraphNode_LinkedInputPose : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LinkedInputPose, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	FAnimNode_LinkedInputPose Node;

	TArray<FAnimBlueprintFunctionPinInfo> Inputs;

	/** Reference to the stub function we use to build our parameters */
	FMemberReference FunctionReference;

	/** The index of the input pose, used alongside FunctionReference to build parameters */
	int32 InputPoseIndex;

	UAnimGraphNode_LinkedInputPose();

	/** A new name or parameter list makes the pins, the Blueprint's functions and its own layer nodes' pins again. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	FText GetTooltipText() const override;
	/** "Input Pose"; the full title adds the pose's name below. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	/** Only in a graph the user may delete, or in the anim graph. */
	bool CanUserDeleteNode() const override;
	/** Never copied: a paste skips it, as the editor's does. */
	bool CanDuplicateNode() const override;
	/** The pose output, then a pin per parameter: the stub function's, then the user's if the node is editable. */
	void AllocateDefaultPins() override;
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	/** A new node in an editable graph takes the first free pose name of the Blueprint ("InPose", "InPose_0", ...). */
	void PostPlacedNewNode() override;
	/** Offered in the anim graph only. */
	bool IsCompatibleWithGraph(UEdGraph const* Graph) const override;

	/** @return whether this node is editable. Non-editable nodes are implemented from function interfaces */
	bool IsEditable() const { return CanUserDeleteNode(); }

	/**
	 * Calls InFunc for the pose and each parameter after it: those of the stub function's pose parameter
	 * InputPoseIndex when FunctionReference resolves, else Node.Name and Inputs.
	 */
	void IterateFunctionParameters(TFunctionRef<void(const FName&, const FEdGraphPinType&)> InFunc) const;

private:
	// Helper function for common code in AllocateDefaultPins and ReallocatePinsDuringReconstruction
	void AllocatePinsInternal();

	/** Create pins from the user-defined Inputs array */
	void CreateUserDefinedPins();

	/** Create pins from the stub function FunctionReference */
	void CreatePinsFromStubFunction(const UFunction* Function);

	/** Reconstruct any layer nodes in this BP post-edit */
	static void ReconstructLayerNodes(UBlueprint* InBlueprint);

	/** Names each new parameter (None) uniquely in the Blueprint's anim graphs ("InputParam", "InputParam_0", ...). */
	void HandleInputPinArrayChanged();
};

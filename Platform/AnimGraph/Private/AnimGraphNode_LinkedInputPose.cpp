/*
 * Brings a pose and its parameters into an anim graph or layer. The parameters have two sources: a
 * function resolved through FunctionReference, where InputPoseIndex picks the pose this node
 * stands for, and the Inputs list that the user edits. IterateFunctionParameters reads the
 * function when there is one and falls back to Node.Name and Inputs when there is none. An edit
 * first names new parameters, then rebuilds this node around a structural change of the Blueprint,
 * and lastly rebuilds the layer nodes that use the Blueprint's own layers.
 */
#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_LinkedAnimLayer.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimBlueprintFunctionPinInfo, TEXT("/Script/AnimGraph"), {
	AddNativeProperty(Struct, TEXT("Name"), &FAnimBlueprintFunctionPinInfo::Name, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Inputs"));
	AddNativeProperty(Struct, TEXT("Type"), &FAnimBlueprintFunctionPinInfo::Type, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Inputs"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LinkedInputPose, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LinkedInputPose::Node, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Inputs"));
	AddNativeProperty(Class, TEXT("Inputs"), &UAnimGraphNode_LinkedInputPose::Inputs, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Inputs"));
	AddNativeProperty(Class, TEXT("FunctionReference"), &UAnimGraphNode_LinkedInputPose::FunctionReference);
	AddNativeProperty(Class, TEXT("InputPoseIndex"), &UAnimGraphNode_LinkedInputPose::InputPoseIndex);
})

namespace
{
	/** InBaseName, else the first of "InBaseName_0", "InBaseName_1", ... that IsUnique accepts. */
	template <typename Predicate>
	FName CreateUniqueName(const FName& InBaseName, Predicate IsUnique)
	{
		// The plain name is tried first: with InputParam and InputParam_0 both taken, the loop
		// rejects those two and returns InputParam_1. It runs until IsUnique accepts a name, so
		// the predicate must not refuse them all.
		FName CurrentName = InBaseName;
		int32 CurrentIndex = 0;
		while (!IsUnique(CurrentName))
		{
			CurrentName = FName(*(InBaseName.ToString() + TEXT("_") + FString::FromInt(CurrentIndex++)));
		}
		return CurrentName;
	}

	/** The input pose nodes of every anim graph and layer of the Blueprint. */
	TArray<UAnimGraphNode_LinkedInputPose*> GetAllLinkedInputPoseNodes(const UAnimBlueprint* AnimBlueprint)
	{
		TArray<UAnimGraphNode_LinkedInputPose*> LinkedInputPoseNodes;
		for (const UEdGraph* Graph : AnimBlueprint->FunctionGraphs)
		{
			// Function graphs that do not use an animation schema are passed over. GetNodesOfClass
			// appends, so the list grows from graph to graph.
			if (Graph && Graph->Schema && Graph->Schema->IsChildOf(UAnimationGraphSchema::StaticClass()))
			{
				Graph->GetNodesOfClass(LinkedInputPoseNodes);
			}
		}
		return LinkedInputPoseNodes;
	}
}

// INDEX_NONE equals no pose's position, so until an index is set a resolved function yields no
// parameters for this node.
UAnimGraphNode_LinkedInputPose::UAnimGraphNode_LinkedInputPose()
	: InputPoseIndex(INDEX_NONE)
{
}

void UAnimGraphNode_LinkedInputPose::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);

	// "Name" is the pose's name (Node.Name) or a parameter's, "Type" a parameter's.
	static const FName InputsName(TEXT("Inputs"));
	static const FName NameName(TEXT("Name"));
	static const FName TypeName(TEXT("Type"));
	const FProperty* Property = PropertyChangedEvent.Property;
	// The test goes by bare property name, so an edit inside an element of Inputs, which arrives
	// as Name or Type, is caught as well as a change of the array itself.
	if (Property && (Property->GetFName() == InputsName || Property->GetFName() == NameName || Property->GetFName() == TypeName))
	{
		// Unnamed parameters need their names before the pins are made, since the pins are created
		// under those names.
		HandleInputPinArrayChanged();
		ReconstructNode();
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetAnimBlueprint());
		// Marking the Blueprint can regenerate its skeleton class, so the node is built once more
		// against the new one. The layer nodes follow last, because they look up their function on
		// that class.
		ReconstructNode();
		ReconstructLayerNodes(GetAnimBlueprint());
	}
}

void UAnimGraphNode_LinkedInputPose::HandleInputPinArrayChanged()
{
	// The nodes are gathered once, but the predicate reads their Inputs afresh on each call, so a
	// name given earlier in this loop already counts as taken. With no other parameters in use,
	// two unnamed entries become InputParam and InputParam_0. Names are compared across the
	// Blueprint's input poses, not just within this node.
	const TArray<UAnimGraphNode_LinkedInputPose*> LinkedInputPoseNodes = GetAllLinkedInputPoseNodes(GetAnimBlueprint());
	for (FAnimBlueprintFunctionPinInfo& Input : Inputs)
	{
		// The editor gives a new parameter a name here, and the pin type last used in its editor, which the stand-in has none of.
		if (Input.Name == NAME_None)
		{
			Input.Name = CreateUniqueName(TEXT("InputParam"), [&LinkedInputPoseNodes](FName InName)
			{
				for (const UAnimGraphNode_LinkedInputPose* LinkedInputPoseNode : LinkedInputPoseNodes)
				{
					for (const FAnimBlueprintFunctionPinInfo& OtherInput : LinkedInputPoseNode->Inputs)
					{
						if (OtherInput.Name == InName)
						{
							return false;
						}
					}
				}
				return true;
			});
		}
	}
}

void UAnimGraphNode_LinkedInputPose::ReconstructLayerNodes(UBlueprint* InBlueprint)
{
	if (!InBlueprint)
	{
		return;
	}
	TArray<UAnimGraphNode_LinkedAnimLayer*> LinkedAnimLayers;
	FBlueprintEditorUtils::GetAllNodesOfClass<UAnimGraphNode_LinkedAnimLayer>(InBlueprint, LinkedAnimLayers);
	for (UAnimGraphNode_LinkedAnimLayer* LinkedAnimLayer : LinkedAnimLayers)
	{
		// Only the Blueprint's own layers: another instance's are made again when the Blueprints compile.
		if (LinkedAnimLayer->Node.Interface.Get() == nullptr)
		{
			LinkedAnimLayer->ReconstructNode();
		}
	}
}

FText UAnimGraphNode_LinkedInputPose::GetTooltipText() const
{
	return FText::FromString(TEXT("Inputs to a sub-animation graph from a parent instance."));
}

FText UAnimGraphNode_LinkedInputPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString DefaultTitle(TEXT("Input Pose"));
	// The pose's name appears only in the full title, and only once it has been set.
	if (TitleType != ENodeTitleType::FullTitle || Node.Name == NAME_None)
	{
		return FText::FromString(DefaultTitle);
	}
	return FText::FromString(DefaultTitle + TEXT("\n") + Node.Name.ToString());
}

FText UAnimGraphNode_LinkedInputPose::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Linked Anim Graphs"));
}

bool UAnimGraphNode_LinkedInputPose::CanUserDeleteNode() const
{
	// A graph implementing a layer interface keeps the interface's inputs; the anim graph is fixed but its inputs are not.
	return GetGraph()->bAllowDeletion || GetGraph()->GetFName() == UEdGraphSchema_K2::GN_AnimGraph;
}

bool UAnimGraphNode_LinkedInputPose::CanDuplicateNode() const
{
	return false;
}

void UAnimGraphNode_LinkedInputPose::AllocatePinsInternal()
{
	// The two steps are independent: a resolved function adds its parameters, and an editable node
	// adds the user's own, whether or not a function was found.
	if (const UFunction* Function = FunctionReference.ResolveFunction(GetBlueprintClassFromNode()))
	{
		CreatePinsFromStubFunction(Function);
	}
	if (IsEditable())
	{
		CreateUserDefinedPins();
	}
}

void UAnimGraphNode_LinkedInputPose::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	AllocatePinsInternal();
}

void UAnimGraphNode_LinkedInputPose::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	AllocatePinsInternal();
	// Split pins can be restored only onto pins that exist again, so this must follow the
	// allocation.
	RestoreSplitPins(OldPins);
}

void UAnimGraphNode_LinkedInputPose::CreateUserDefinedPins()
{
	for (const FAnimBlueprintFunctionPinInfo& PinInfo : Inputs)
	{
		// An output, because the parameter's value flows from this node into the rest of the
		// graph.
		UEdGraphPin* NewPin = CreatePin(EGPD_Output, PinInfo.Type, PinInfo.Name);
		NewPin->PinFriendlyName = FText::FromName(PinInfo.Name);
	}
}

// The editor also writes each pin a tooltip from the function's documentation; the stand-in's stub functions have none.
void UAnimGraphNode_LinkedInputPose::CreatePinsFromStubFunction(const UFunction* Function)
{
	const UEdGraphSchema_K2* K2Schema = GetDefault<UEdGraphSchema_K2>();
	// The walk covers only the parameters that belong to this node's pose, not the whole function.
	// The pose itself is passed to the callback too and is left out below.
	IterateFunctionParameters([this, K2Schema](const FName& InName, const FEdGraphPinType& InPinType)
	{
		if (!UAnimationGraphSchema::IsPosePin(InPinType))
		{
			UEdGraphPin* Pin = CreatePin(EGPD_Output, InPinType, InName);
			K2Schema->SetPinAutogeneratedDefaultValueBasedOnType(Pin);
		}
	});
}

void UAnimGraphNode_LinkedInputPose::PostPlacedNewNode()
{
	// As the editor's: no call to the base, so a placed input pose gets no binding.
	if (!IsEditable())
	{
		return;
	}
	const TArray<UAnimGraphNode_LinkedInputPose*> LinkedInputPoseNodes = GetAllLinkedInputPoseNodes(CastChecked<UAnimBlueprint>(GetGraph()->GetOuter()));
	Node.Name = CreateUniqueName(FAnimNode_LinkedInputPose::DefaultInputPoseName, [this, &LinkedInputPoseNodes](const FName& InNameToCheck)
	{
		for (const UAnimGraphNode_LinkedInputPose* LinkedInputPoseNode : LinkedInputPoseNodes)
		{
			// Skipping this node keeps its current name from blocking itself. If another node
			// already has the default name, this one gets that name with "_0" added.
			if (LinkedInputPoseNode != this && LinkedInputPoseNode->Node.Name == InNameToCheck)
			{
				return false;
			}
		}
		return true;
	});
}

bool UAnimGraphNode_LinkedInputPose::IsCompatibleWithGraph(UEdGraph const* Graph) const
{
	// Judged by the graph's name alone, so the node cannot be placed in a layer graph, only in the
	// main anim graph.
	return Graph->GetFName() == UEdGraphSchema_K2::GN_AnimGraph;
}

// Reports this node's pose first, then its parameters. Take a function with (PoseA, Speed, PoseB,
// Angle, Weight) and InputPoseIndex 1: PoseA raises the count to 1, Speed is passed over as no
// pose is chosen yet, PoseB matches and is reported, then Angle and Weight. With index 0 the
// result is PoseA and Speed, as PoseB ends the loop.
void UAnimGraphNode_LinkedInputPose::IterateFunctionParameters(TFunctionRef<void(const FName&, const FEdGraphPinType&)> InFunc) const
{
	const UFunction* Function = FunctionReference.ResolveFunction(GetBlueprintClassFromNode());
	if (!Function)
	{
		// With no function to read, the node describes itself from its own data, in the same order
		// of pose first and parameters after.
		InFunc(Node.Name, UAnimationGraphSchema::MakeLocalSpacePosePin());
		for (const FAnimBlueprintFunctionPinInfo& PinInfo : Inputs)
		{
			InFunc(PinInfo.Name, PinInfo.Type);
		}
		return;
	}
	// The pose parameter InputPoseIndex, then the parameters up to the next pose.
	const UEdGraphSchema_K2* K2Schema = GetDefault<UEdGraphSchema_K2>();
	int32 CurrentPoseIndex = 0;
	const FProperty* PoseParam = nullptr;
	for (TFieldIterator<FProperty> PropIt(Function); PropIt && (PropIt->PropertyFlags & CPF_Parm); ++PropIt)
	{
		const FProperty* Param = *PropIt;
		const bool bIsFunctionInput = !Param->HasAnyPropertyFlags(CPF_OutParm) || Param->HasAnyPropertyFlags(CPF_ReferenceParm);
		FEdGraphPinType PinType;
		// Plain outputs and parameters without a pin type are skipped before poses are counted, so
		// they do not shift the index.
		if (!bIsFunctionInput || !K2Schema->ConvertPropertyToPinType(Param, PinType))
		{
			continue;
		}
		const bool bIsPose = UAnimationGraphSchema::IsPosePin(PinType);
		if (PoseParam == nullptr)
		{
			if (bIsPose)
			{
				if (CurrentPoseIndex == InputPoseIndex)
				{
					PoseParam = Param;
					InFunc(Param->GetFName(), PinType);
				}
				// Counts poses passed so far, whether or not this one matched; after a match the
				// count is no longer read.
				CurrentPoseIndex++;
			}
		}
		else if (bIsPose)
		{
			break;
		}
		else
		{
			InFunc(Param->GetFName(), PinType);
		}
	}
}

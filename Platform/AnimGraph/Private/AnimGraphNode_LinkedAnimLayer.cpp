/*
 * Handles graph nodes that run an animation layer, either one of this Blueprint's own or one named
 * through an interface class. The layer's name is held twice, in Node.Layer and in
 * FunctionReference, and the two must agree: SetLayerName writes both, a property edit carries the
 * name from Node to the reference, and a renamed function carries it back through
 * HandleFunctionReferenceChanged. Pins for parameters other than poses come from the layer
 * function on the skeleton class. At compile time the node checks its name, its interface, reuse
 * of its layer, and circular or nested layers.
 */
#include "AnimGraphNode_LinkedAnimLayer.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LinkedAnimLayer, UAnimGraphNode_LinkedAnimGraphBase, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LinkedAnimLayer::Node, CPF_Edit);
	AddNativeProperty(Class, TEXT("InterfaceGuid"), &UAnimGraphNode_LinkedAnimLayer::InterfaceGuid);
})

FText UAnimGraphNode_LinkedAnimLayer::GetTooltipText() const
{
	return FText::FromString(TEXT("Runs another linked animation layer graph to process animation"));
}

FText UAnimGraphNode_LinkedAnimLayer::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString DefaultNodeTitle(TEXT("Linked Anim Layer"));
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(DefaultNodeTitle);
	}
	UClass* TargetClass = *Node.Interface;
	// A set interface must come from an Animation Blueprint, or the checked cast fails; no
	// interface means that the layer is this Blueprint's own.
	const UAnimBlueprint* TargetAnimBlueprintInterface = TargetClass ? CastChecked<UAnimBlueprint>(TargetClass->ClassGeneratedBy) : nullptr;
	const bool bIsSelf = TargetAnimBlueprintInterface == nullptr;
	const FString Layer = GetLayerName().ToString();
	// Interface ALI_Body with layer Arms is listed as "ALI_Body - Arms"; without an interface only
	// "Arms" remains.
	const FString Target = bIsSelf ? FString() : TargetAnimBlueprintInterface->GetName() + TEXT(" - ");
	if (TitleType == ENodeTitleType::ListView)
	{
		return FText::FromString(Target + Layer);
	}
	// The editor names the class of a debugged instance's layer here; the stand-in runs no instances.
	return FText::FromString(Target + Layer + TEXT("\n") + (bIsSelf ? FString(TEXT("Anim Layer (self)")) : DefaultNodeTitle));
}

void UAnimGraphNode_LinkedAnimLayer::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);

	// The checks below compare layer names, so a node without one stops after this single error.
	if (GetLayerName() == NAME_None)
	{
		MessageLog.Error(TEXT("Linked anim layer node @@ does not specify a layer."), this);
		return;
	}
	UAnimBlueprint* CurrentBlueprint = Cast<UAnimBlueprint>(GetBlueprint());
	if (UClass* InterfaceClass = *Node.Interface)
	{
		const bool bImplementsInterface = CurrentBlueprint
			&& CurrentBlueprint->ImplementedInterfaces.ContainsByPredicate([InterfaceClass](const FBPInterfaceDescription& InterfaceDesc) { return InterfaceDesc.Interface.Get() == InterfaceClass; });
		if (!bImplementsInterface)
		{
			// The mismatch is an error only if some implemented interface does hold a layer of
			// this name. Otherwise the interface is dropped without a message and validation goes
			// on.
			if (GetInterfaceForLayer() == nullptr)
			{
				// An interface left over from before the layer became one of this Blueprint's own.
				Node.Interface = nullptr;
			}
			else
			{
				MessageLog.Error(TEXT("Linked anim layer node @@ uses interface @@ that this blueprint does not implement."), this, InterfaceClass);
			}
		}
	}
	if (!CurrentBlueprint)
	{
		return;
	}
	TArray<UEdGraph*> Graphs;
	CurrentBlueprint->GetAllGraphs(Graphs);
	TArray<UAnimGraphNode_LinkedAnimLayer*> AllLayerNodes;
	for (const UEdGraph* Graph : Graphs)
	{
		// GetNodesOfClass appends to the array, so after the loop it holds the layer nodes of all
		// these graphs.
		Graph->GetNodesOfClass(AllLayerNodes);
	}
	for (const UAnimGraphNode_LinkedAnimLayer* LayerNode : AllLayerNodes)
	{
		// The message names the graph of the other node, so two nodes that share a layer are
		// reported from both sides when both are validated.
		if (LayerNode != this && LayerNode->GetLayerName() == GetLayerName())
		{
			MessageLog.Error(*FString::Printf(TEXT("Linked anim layer node @@ is also used by graph '%s', layers can be used only once in an animation blueprint."),
				*LayerNode->GetGraph()->GetName()), this);
		}
	}
	for (const UEdGraph* Graph : Graphs)
	{
		if (Graph->GetFName() == Node.Layer)
		{
			// The walk starts in the graph of this node's layer with an empty stack. A valid
			// InterfaceGuid means that everything found inside is already within a linked layer.
			ValidateCircularRefAndNesting(Graph, Graphs, TArray<const UEdGraph*>(), InterfaceGuid.IsValid(), MessageLog);
		}
	}
}

// GraphStack is passed by value, so each branch extends its own copy and sibling nodes do not see
// one another's graphs. bWithinLinkedLayerGraph stays true for everything deeper once it is set.
// Say layer A holds a node for B, and B holds a node for A: the stack grows to A, B, and on the
// second arrival at A the error shows "A->B->A".
void UAnimGraphNode_LinkedAnimLayer::ValidateCircularRefAndNesting(const UEdGraph* CurrentGraph, const TArray<UEdGraph*>& AllGraphs, TArray<const UEdGraph*> GraphStack,
	bool bWithinLinkedLayerGraph, FCompilerResultsLog& MessageLog)
{
	const auto BuildGraphChainString = [](const TArray<const UEdGraph*>& InGraphStack)
	{
		FString GraphChain;
		for (const UEdGraph* Graph : InGraphStack)
		{
			GraphChain += (GraphChain.IsEmpty() ? TEXT("") : TEXT("->")) + Graph->GetName();
		}
		return GraphChain;
	};
	// This test also ends the recursion, which would otherwise go round a circle forever.
	if (GraphStack.Contains(CurrentGraph))
	{
		// The graph that closes the circle is named twice, so that the chain reads as a circle.
		GraphStack.Add(CurrentGraph);
		MessageLog.Error(*FString::Printf(TEXT("Anim layer node @@ in Graph '%s' has a circular dependency '%s'."), *Node.Layer.ToString(), *BuildGraphChainString(GraphStack)), this);
		return;
	}
	GraphStack.Add(CurrentGraph);

	TArray<UAnimGraphNode_LinkedAnimLayer*> LayerNodes;
	CurrentGraph->GetNodesOfClass(LayerNodes);
	for (const UAnimGraphNode_LinkedAnimLayer* LayerNode : LayerNodes)
	{
		// A nesting error is attached to the inner layer node, unlike a circular one, which is
		// attached to the node that began the walk. The walk goes on afterwards, so deeper
		// problems are still reported.
		if (bWithinLinkedLayerGraph && LayerNode->InterfaceGuid.IsValid())
		{
			// With one graph on the stack the node sits directly in the starting layer; further
			// down, the whole chain is named to show how it was reached.
			if (GraphStack.Num() == 1)
			{
				MessageLog.Error(*FString::Printf(TEXT("Linked anim layer node @@ is part of Animation Layer Graph '%s', linked layers cannot be nested."), *CurrentGraph->GetName()), LayerNode);
			}
			else
			{
				MessageLog.Error(*FString::Printf(TEXT("Linked anim layer node @@ is indirectly nested inside another Linked Anim Layer Graph '%s', linked layers cannot be nested."),
					*BuildGraphChainString(GraphStack)), LayerNode);
			}
		}
		for (const UEdGraph* Graph : AllGraphs)
		{
			if (Graph->GetFName() == LayerNode->Node.Layer)
			{
				ValidateCircularRefAndNesting(Graph, AllGraphs, GraphStack, bWithinLinkedLayerGraph || LayerNode->InterfaceGuid.IsValid(), MessageLog);
			}
		}
	}
}

// Writes both copies of the name together, as GetLayerName expects them to match. No pins are
// rebuilt here.
void UAnimGraphNode_LinkedAnimLayer::SetLayerName(FName InName)
{
	Node.Layer = InName;
	if (UClass* TargetClass = GetTargetClass())
	{
		FGuid FunctionGuid;
		UBlueprint::GetFunctionGuidFromClassByFieldName(TargetClass, InName, FunctionGuid);
		FunctionReference.SetExternalMember(InName, TargetClass, FunctionGuid);
	}
	else
	{
		FunctionReference.SetSelfMember(InName);
	}
}

FName UAnimGraphNode_LinkedAnimLayer::GetLayerName() const
{
	// A mismatch is reported but does not stop the call; the reference's name is the one returned.
	ensure(FunctionReference.GetMemberName() == Node.Layer);
	return FunctionReference.GetMemberName();
}

UClass* UAnimGraphNode_LinkedAnimLayer::GetTargetSkeletonClass() const
{
	if (UClass* SuperTargetSkeletonClass = Super::GetTargetSkeletonClass())
	{
		return SuperTargetSkeletonClass;
	}
	// No interface: the layer is one of this Blueprint's own.
	const UAnimBlueprint* CurrentBlueprint = Cast<UAnimBlueprint>(GetBlueprint());
	// Null outside an Animation Blueprint, in which case CreateCustomPins returns before it
	// touches the stored pin settings.
	return CurrentBlueprint ? *CurrentBlueprint->SkeletonGeneratedClass : nullptr;
}

FAnimNode_LinkedAnimGraph* UAnimGraphNode_LinkedAnimLayer::GetLinkedAnimGraphNode()
{
	return &Node;
}

const FAnimNode_LinkedAnimGraph* UAnimGraphNode_LinkedAnimLayer::GetLinkedAnimGraphNode() const
{
	return &Node;
}

bool UAnimGraphNode_LinkedAnimLayer::IsStructuralProperty(FProperty* InProperty) const
{
	// Another layer means another function, so the base has to rebuild the reference and the pins
	// just as it does for a new instance class.
	return Super::IsStructuralProperty(InProperty) || InProperty->GetFName() == TEXT("Layer");
}

void UAnimGraphNode_LinkedAnimLayer::HandleFunctionReferenceChanged(FName InNewName)
{
	// The base calls this while it makes pins. FunctionReference already holds the new name, so
	// only Node has to catch up.
	Node.Layer = InNewName;
}

// Goes through the implemented interfaces in order and returns the first with a graph named like
// the layer. Null means that none of them declares it.
TSubclassOf<UInterface> UAnimGraphNode_LinkedAnimLayer::GetInterfaceForLayer() const
{
	if (const UAnimBlueprint* CurrentBlueprint = Cast<UAnimBlueprint>(GetBlueprint()))
	{
		for (const FBPInterfaceDescription& InterfaceDesc : CurrentBlueprint->ImplementedInterfaces)
		{
			for (const UEdGraph* InterfaceGraph : InterfaceDesc.Graphs)
			{
				if (InterfaceGraph->GetFName() == GetLayerName())
				{
					return InterfaceDesc.Interface;
				}
			}
		}
	}
	return nullptr;
}

void UAnimGraphNode_LinkedAnimLayer::CreateCustomPins(TArray<UEdGraphPin*>* OldPins)
{
	UClass* TargetSkeletonClass = GetTargetSkeletonClass();
	if (!TargetSkeletonClass)
	{
		return;
	}
	const UEdGraphSchema_K2* K2Schema = GetDefault<UEdGraphSchema_K2>();
	// Copied before the list is emptied, because the choice of which pins to show is carried over
	// from it by name.
	const TArray<FOptionalPinFromProperty> OldCustomPinProperties = CustomPinProperties;
	CustomPinProperties.Empty();

	// The engine reads the layer's inputs from the compiled class's anim functions, which are the layer function's
	// parameters other than poses.
	UFunction* LayerFunction = TargetSkeletonClass->FindFunctionByName(Node.GetDynamicLinkFunctionName());
	// The list is already empty here, so a layer function that cannot be found also loses the
	// earlier choices of shown pins.
	if (!LayerFunction)
	{
		return;
	}
	IterateFunctionParameters(LayerFunction, [this, K2Schema, LayerFunction, &OldCustomPinProperties](const FName& PinName, const FEdGraphPinType& PinType)
	{
		// Pose inputs get their pins in the base's CreateOutputPins; a second pin here would
		// double them.
		if (UAnimationGraphSchema::IsPosePin(PinType))
		{
			return;
		}
		// PinName comes from this same function's parameters, so the lookup finds a property and
		// the result is used without a null test.
		const FProperty* Property = LayerFunction->FindPropertyByName(PinName);
		FOptionalPinFromProperty& OptionalPin = CustomPinProperties.AddDefaulted_GetRef();
		OptionalPin.PropertyName = PinName;
		OptionalPin.PropertyFriendlyName = Property->GetDisplayNameText().ToString();
		// If Speed was shown and Weight hidden before, Speed is shown again and Weight stays
		// hidden. A new or renamed parameter has no match and starts hidden.
		OptionalPin.bShowPin = OldCustomPinProperties.ContainsByPredicate([PinName](const FOptionalPinFromProperty& InOptionalPin) { return InOptionalPin.bShowPin && InOptionalPin.PropertyName == PinName; });
		OptionalPin.PropertyTooltip = Property->GetToolTipText();
		OptionalPin.CategoryName = FName(*Property->GetMetaData(TEXT("Category")));
		OptionalPin.bCanToggleVisibility = true;
		OptionalPin.bIsOverrideEnabled = false;
		// A hidden parameter keeps its entry in the list, so that it can be switched on later, but
		// gets no pin.
		if (OptionalPin.bShowPin)
		{
			UEdGraphPin* NewPin = CreatePin(EGPD_Input, PinType, PinName);
			NewPin->PinFriendlyName = FText::FromString(OptionalPin.PropertyFriendlyName.IsEmpty() ? PinName.ToString() : OptionalPin.PropertyFriendlyName);
			K2Schema->SetPinAutogeneratedDefaultValueBasedOnType(NewPin);
		}
	});
}

/*
 * Gives nodes that run another anim graph their titles, their pose input pins and their
 * compile-time checks. FunctionReference connects the steps: an edit of a structural property
 * rewrites it from the runtime node and reconstructs the node, and pin creation then resolves it
 * against the target's skeleton class. Derived classes supply the runtime node through
 * GetLinkedAnimGraphNode, and may widen what counts as structural or react when the referenced
 * function has a new name.
 */
#include "AnimGraphNode_LinkedAnimGraphBase.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimNode_LinkedAnimGraph.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LinkedAnimGraphBase, UAnimGraphNode_CustomProperty, {
	AddNativeProperty(Class, TEXT("FunctionReference"), &UAnimGraphNode_LinkedAnimGraphBase::FunctionReference);
})

namespace
{
	const FText LinkedAnimGraphTitle = FText::FromString(TEXT("Linked Anim Graph"));
}

FText UAnimGraphNode_LinkedAnimGraphBase::GetTooltipText() const
{
	const UClass* TargetClass = GetTargetClass();
	if (TargetClass && !TargetClass->GetMetaData(TEXT("Tooltip")).IsEmpty())
	{
		return FText::FromString(TargetClass->GetMetaData(TEXT("Tooltip")));
	}
	return FText::FromString(TEXT("Runs a linked anim graph in another instance to process animation"));
}

FText UAnimGraphNode_LinkedAnimGraphBase::GetMenuCategory() const
{
	const UClass* TargetClass = GetTargetClass();
	if (TargetClass && !TargetClass->GetMetaData(TEXT("Category")).IsEmpty())
	{
		return FText::FromString(TargetClass->GetMetaData(TEXT("Category")));
	}
	return FText::FromString(TEXT("Animation|Linked Anim Graphs"));
}

FText UAnimGraphNode_LinkedAnimGraphBase::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	UClass* TargetClass = GetTargetClass();
	// A display name set on the class wins for every title type, the menu title included.
	if (TargetClass && !TargetClass->GetMetaData(TEXT("DisplayName")).IsEmpty())
	{
		return FText::FromString(TargetClass->GetMetaData(TEXT("DisplayName")));
	}
	// Past this point TargetClass is not null, which the read of ClassGeneratedBy below relies on.
	if (TitleType == ENodeTitleType::MenuTitle || !TargetClass)
	{
		return LinkedAnimGraphTitle;
	}
	// The engine names the target by its Blueprint, so a target that is no Animation Blueprint's class is a fault.
	const UAnimBlueprint* TargetAnimBlueprint = CastChecked<UAnimBlueprint>(TargetClass->ClassGeneratedBy);
	const FString TargetName = TargetAnimBlueprint->GetName();
	if (TitleType == ENodeTitleType::ListView)
	{
		return FText::FromString(TargetName);
	}
	// For a target named ABP_Hand the title has two lines, "ABP_Hand" above "Linked Anim Graph".
	return FText::FromString(TargetName + TEXT("\n") + LinkedAnimGraphTitle.ToString());
}

void UAnimGraphNode_LinkedAnimGraphBase::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);

	UAnimBlueprint* AnimBP = CastChecked<UAnimBlueprint>(GetBlueprint());
	UClass* OwnClass = AnimBP->GeneratedClass;
	// The search follows targets through other Blueprints, while the next check compares only this
	// node's own target, so a node that targets the class it sits in can be reported by both.
	if (HasInstanceLoop())
	{
		MessageLog.Error(TEXT("Detected loop in linked instance chain starting at @@ inside class @@"), this, OwnClass);
	}
	if (GetTargetClass() == OwnClass)
	{
		MessageLog.Error(TEXT("Linked instance node @@ targets instance class @@ which it is inside, this would cause a loop."), this, OwnClass);
	}
	if (const UAnimBlueprint* TargetAnimBP = Cast<UAnimBlueprint>(UBlueprint::GetBlueprintFromClass(GetTargetClass())))
	{
		if (!AnimBP->IsCompatible(TargetAnimBP))
		{
			MessageLog.Error(TEXT("Linked instance node @@ targets instance class @@ which is incompatible."), this, GetTargetClass());
		}
	}
}

void UAnimGraphNode_LinkedAnimGraphBase::CreateOutputPins()
{
	Super::CreateOutputPins();

	// The skeleton class: while the target compiles its full class is not built yet.
	if (UClass* TargetClass = GetTargetSkeletonClass())
	{
		if (UFunction* Function = FunctionReference.ResolveFunction(TargetClass))
		{
			// When the reference and the runtime node disagree on the function's name, the
			// reference wins, and the derived class is told so that it can update its own copy.
			if (GetLinkedAnimGraphNode()->GetDynamicLinkFunctionName() != FunctionReference.GetMemberName())
			{
				HandleFunctionReferenceChanged(FunctionReference.GetMemberName());
			}
			IterateFunctionParameters(Function, [this](const FName& InName, const FEdGraphPinType& InPinType)
			{
				// Only poses become pins here, and they are inputs although the method is named
				// for outputs; other parameters are left to the derived class.
				if (UAnimationGraphSchema::IsPosePin(InPinType))
				{
					UEdGraphPin* NewPin = CreatePin(EGPD_Input, UAnimationGraphSchema::MakeLocalSpacePosePin(), InName);
					NewPin->PinFriendlyName = FText::FromName(InName);
					CustomizePinData(NewPin, InName, INDEX_NONE);
				}
			});
		}
	}
}

void UAnimGraphNode_LinkedAnimGraphBase::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);

	FProperty* ChangedProperty = PropertyChangedEvent.Property;
	// The null test must come first, since IsStructuralProperty reads the property's name without
	// checking it.
	if (!ChangedProperty || !IsStructuralProperty(ChangedProperty))
	{
		return;
	}
	UClass* TargetClass = GetTargetSkeletonClass();
	const FName FunctionName = GetLinkedAnimGraphNode()->GetDynamicLinkFunctionName();
	// The reference is rebuilt from the runtime node: no name clears it, a name with a target
	// class makes an external member that carries the function's guid, and a name alone makes a
	// self member.
	if (FunctionName == NAME_None)
	{
		FunctionReference = FMemberReference();
	}
	else if (TargetClass)
	{
		FGuid FunctionGuid;
		UBlueprint::GetFunctionGuidFromClassByFieldName(TargetClass, FunctionName, FunctionGuid);
		FunctionReference.SetExternalMember(FunctionName, TargetClass, FunctionGuid);
	}
	else
	{
		FunctionReference.SetSelfMember(FunctionName);
	}
	// This has to come last, because the pins are made from the reference set above.
	ReconstructNode();
}

bool UAnimGraphNode_LinkedAnimGraphBase::IsStructuralProperty(FProperty* InProperty) const
{
	return InProperty->GetFName() == TEXT("InstanceClass");
}

bool UAnimGraphNode_LinkedAnimGraphBase::HasInstanceLoop()
{
	// VisitedList keeps the nodes met in the whole search, CurrentStack only those on the path now
	// being followed.
	TArray<FGuid> VisitedList;
	TArray<FGuid> CurrentStack;
	return HasInstanceLoop_Recursive(this, VisitedList, CurrentStack);
}

// Searches depth first by node guid. Say node A targets a Blueprint that holds node B, and B
// targets the one that holds A. A is pushed, then B; from B, node A is already visited and is not
// followed again, but it is still on the stack, so the result is true. If B's target held no
// linked nodes, B would be popped and the search would go on.
bool UAnimGraphNode_LinkedAnimGraphBase::HasInstanceLoop_Recursive(UAnimGraphNode_LinkedAnimGraphBase* CurrNode, TArray<FGuid>& VisitedNodes, TArray<FGuid>& NodeStack)
{
	if (!VisitedNodes.Contains(CurrNode->NodeGuid))
	{
		VisitedNodes.Add(CurrNode->NodeGuid);
		NodeStack.Add(CurrNode->NodeGuid);

		if (const UAnimBlueprint* AnimBP = Cast<UAnimBlueprint>(UBlueprint::GetBlueprintFromClass(CurrNode->GetTargetClass())))
		{
			TArray<UEdGraph*> Graphs;
			AnimBP->GetAllGraphs(Graphs);
			for (const UEdGraph* Graph : Graphs)
			{
				TArray<UAnimGraphNode_LinkedAnimGraphBase*> LinkedInstanceNodes;
				Graph->GetNodesOfClass(LinkedInstanceNodes);
				for (UAnimGraphNode_LinkedAnimGraphBase* LinkedInstanceNode : LinkedInstanceNodes)
				{
					// A node not visited yet is followed; a visited one still on the stack closes a loop.
					if ((!VisitedNodes.Contains(LinkedInstanceNode->NodeGuid) && HasInstanceLoop_Recursive(LinkedInstanceNode, VisitedNodes, NodeStack))
						|| NodeStack.Contains(LinkedInstanceNode->NodeGuid))
					{
						return true;
					}
				}
			}
		}
	}
	// Popping here keeps two nodes that lead to the same third node from being taken for a loop.
	// When a loop is found the stack is left as it is, since the search ends there.
	NodeStack.Remove(CurrNode->NodeGuid);
	return false;
}

// Calls InFunc for the function's inputs in two passes. For the parameters (PoseA, Speed, PoseB)
// it sees PoseA, PoseB, Speed. The loops stop at the first property without CPF_Parm, as
// parameters come before local variables.
void UAnimGraphNode_LinkedAnimGraphBase::IterateFunctionParameters(UFunction* InFunction, TFunctionRef<void(const FName&, const FEdGraphPinType&)> InFunc) const
{
	const UEdGraphSchema_K2* K2Schema = GetDefault<UEdGraphSchema_K2>();
	const auto IterateParam = [K2Schema, &InFunc](FProperty* InParam, bool bInPoses)
	{
		// A reference parameter carries the out flag too but still brings a value in, so it counts
		// as an input; a plain out parameter does not.
		const bool bIsFunctionInput = !InParam->HasAnyPropertyFlags(CPF_OutParm) || InParam->HasAnyPropertyFlags(CPF_ReferenceParm);
		FEdGraphPinType PinType;
		// The conversion fills PinType, so it must run before the pose test. A parameter with no
		// matching pin type is skipped in both passes.
		if (bIsFunctionInput && K2Schema->ConvertPropertyToPinType(InParam, PinType) && UAnimationGraphSchema::IsPosePin(PinType) == bInPoses)
		{
			InFunc(InParam->GetFName(), PinType);
		}
	};
	// Poses first, then the other parameters.
	for (TFieldIterator<FProperty> PropIt(InFunction); PropIt && (PropIt->PropertyFlags & CPF_Parm); ++PropIt)
	{
		IterateParam(*PropIt, true);
	}
	for (TFieldIterator<FProperty> PropIt(InFunction); PropIt && (PropIt->PropertyFlags & CPF_Parm); ++PropIt)
	{
		IterateParam(*PropIt, false);
	}
}

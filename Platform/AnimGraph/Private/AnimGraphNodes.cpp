#include "AnimGraphNode_Base.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "EdGraph/EdGraph.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FOptionalPinFromProperty, TEXT("/Script/AnimGraph"), {
	AddNativeProperty(Struct, TEXT("PropertyName"), &FOptionalPinFromProperty::PropertyName);
	AddNativeProperty(Struct, TEXT("PropertyFriendlyName"), &FOptionalPinFromProperty::PropertyFriendlyName);
	AddNativeProperty(Struct, TEXT("PropertyTooltip"), &FOptionalPinFromProperty::PropertyTooltip);
	AddNativeProperty(Struct, TEXT("CategoryName"), &FOptionalPinFromProperty::CategoryName);
	AddNativeProperty(Struct, TEXT("bShowPin"), &FOptionalPinFromProperty::bShowPin, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bCanToggleVisibility"), &FOptionalPinFromProperty::bCanToggleVisibility);
	AddNativeProperty(Struct, TEXT("bPropertyIsCustomized"), &FOptionalPinFromProperty::bPropertyIsCustomized);
	AddNativeProperty(Struct, TEXT("bIsOverrideEnabled"), &FOptionalPinFromProperty::bIsOverrideEnabled);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Base, UK2Node, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UAnimGraphNode_Base::ShowPinForProperties, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Root, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Root::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateResult, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_StateResult::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_TransitionResult, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_TransitionResult::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateMachineBase, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("EditorStateMachineGraph"), &UAnimGraphNode_StateMachineBase::EditorStateMachineGraph);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateMachine, UAnimGraphNode_StateMachineBase, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_StateMachine::Node, CPF_Edit);
})

namespace
{
	bool IsPoseLinkProperty(const FProperty* Property)
	{
		const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
		return StructProperty && StructProperty->Struct->IsChildOf(FPoseLinkBase::StaticStruct());
	}

	bool IsOptionalPinProperty(const FProperty* Property, bool& bOutShownByDefault, bool& bOutAlways)
	{
		bOutAlways = Property->HasMetaData(TEXT("AlwaysAsPin"));
		bOutShownByDefault = bOutAlways || Property->HasMetaData(TEXT("PinShownByDefault"));
		return bOutShownByDefault || Property->HasMetaData(TEXT("PinHiddenByDefault"));
	}

	/** A member's value as a pin default: booleans as "true"/"false", the rest in the engine's text form. */
	FString PinDefaultFromProperty(const FProperty* Property, const void* Value)
	{
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			return Bool->GetPropertyValue(Value) ? TEXT("true") : TEXT("false");
		}
		FString Text;
		Property->ExportTextItem_Direct(Text, Value, nullptr, nullptr, PPF_None);
		return Text;
	}
}

FStructProperty* UAnimGraphNode_Base::GetFNodeProperty() const
{
	for (TFieldIterator<FStructProperty> It(GetClass()); It; ++It)
	{
		if (It->Struct->IsChildOf(FAnimNode_Base::StaticStruct()))
		{
			return *It;
		}
	}
	return nullptr;
}

UScriptStruct* UAnimGraphNode_Base::GetFNodeType() const
{
	const FStructProperty* Property = GetFNodeProperty();
	return Property ? Property->Struct : nullptr;
}

void* UAnimGraphNode_Base::GetFNodeMemory() const
{
	const FStructProperty* Property = GetFNodeProperty();
	return Property ? const_cast<void*>(Property->ContainerPtrToValuePtr<void>(this)) : nullptr;
}

UAnimBlueprint* UAnimGraphNode_Base::GetAnimBlueprint() const
{
	return Cast<UAnimBlueprint>(GetBlueprint());
}

void UAnimGraphNode_Base::RebuildOptionalPinEntries()
{
	TArray<FOptionalPinFromProperty> Rebuilt;
	if (const UScriptStruct* NodeType = GetFNodeType())
	{
		for (TFieldIterator<FProperty> It(NodeType); It; ++It)
		{
			bool bShownByDefault = false;
			bool bAlways = false;
			if (IsPoseLinkProperty(*It) || !IsOptionalPinProperty(*It, bShownByDefault, bAlways))
			{
				continue;
			}
			FOptionalPinFromProperty Entry(It->GetFName(), bShownByDefault, !bAlways);
			if (const FOptionalPinFromProperty* Previous = ShowPinForProperties.FindByPredicate(
					[&It](const FOptionalPinFromProperty& Old) { return Old.PropertyName == It->GetFName(); }))
			{
				Entry.bShowPin = bAlways || Previous->bShowPin;
				Entry.bIsOverrideEnabled = Previous->bIsOverrideEnabled;
			}
			Entry.PropertyFriendlyName = It->GetDisplayNameText().ToString();
			Entry.PropertyTooltip = It->GetToolTipText();
			if (const FString* Category = It->FindMetaData(TEXT("Category")))
			{
				Entry.CategoryName = FName(**Category);
			}
			Rebuilt.Add(MoveTemp(Entry));
		}
	}
	ShowPinForProperties = MoveTemp(Rebuilt);
}

void UAnimGraphNode_Base::AllocateDefaultPins()
{
	RebuildOptionalPinEntries();
	const UScriptStruct* NodeType = GetFNodeType();
	const void* NodeMemory = GetFNodeMemory();
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	if (NodeType && NodeMemory)
	{
		for (TFieldIterator<FProperty> It(NodeType); It; ++It)
		{
			if (IsPoseLinkProperty(*It))
			{
				CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, CastField<FStructProperty>(*It)->Struct, It->GetFName());
				continue;
			}
			const FOptionalPinFromProperty* Entry = ShowPinForProperties.FindByPredicate(
				[&It](const FOptionalPinFromProperty& Candidate) { return Candidate.PropertyName == It->GetFName(); });
			FEdGraphPinType PinType;
			if (!Entry || !Entry->bShowPin || !Schema->ConvertPropertyToPinType(*It, PinType))
			{
				continue;
			}
			UEdGraphPin* Pin = CreatePin(EGPD_Input, PinType, It->GetFName());
			Pin->PinFriendlyName = It->GetDisplayNameText();
			Pin->PinToolTip = It->GetToolTipText().ToString();
			Pin->DefaultValue = PinDefaultFromProperty(*It, It->ContainerPtrToValuePtr<void>(NodeMemory));
			Pin->AutogeneratedDefaultValue = Pin->DefaultValue;
		}
	}
	if (!IsSinkNode())
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FPoseLink::StaticStruct(), TEXT("Pose"));
	}
}

void UAnimGraphNode_Base::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	const UScriptStruct* NodeType = GetFNodeType();
	void* NodeMemory = GetFNodeMemory();
	for (UEdGraphPin* OldPin : OldPins)
	{
		const FOptionalPinFromProperty* Entry = ShowPinForProperties.FindByPredicate(
			[OldPin](const FOptionalPinFromProperty& Candidate) { return Candidate.PropertyName == OldPin->PinName; });
		const FProperty* Property = NodeType && Entry && !Entry->bShowPin ? NodeType->FindPropertyByName(OldPin->PinName) : nullptr;
		if (Property && OldPin->Direction == EGPD_Input && OldPin->LinkedTo.IsEmpty() && !OldPin->DoesDefaultValueMatchAutogenerated()
			&& Property->ImportText_Direct(*OldPin->GetDefaultAsString(), Property->ContainerPtrToValuePtr<void>(NodeMemory), this, PPF_None))
		{
			// The node keeps the value now; the pin goes without leaving an orphan behind.
			OldPin->DefaultValue = OldPin->AutogeneratedDefaultValue;
		}
	}
	AllocateDefaultPins();
}

FText UAnimGraphNode_Base::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	FString Name = GetClass()->GetName();
	Name.RemoveFromStart(TEXT("AnimGraphNode_"));
	return FText::FromString(NameToDisplayString(Name, false));
}

FText UAnimGraphNode_Root::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Output Pose"));
}

FText UAnimGraphNode_StateResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Output Animation Pose"));
}

FText UAnimGraphNode_TransitionResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Result"));
}

UAnimGraphNode_StateMachineBase::UAnimGraphNode_StateMachineBase()
{
	bCanRenameNode = true;
}

FString UAnimGraphNode_StateMachineBase::GetStateMachineName() const
{
	return EditorStateMachineGraph ? EditorStateMachineGraph->GetName() : TEXT("(null)");
}

FText UAnimGraphNode_StateMachineBase::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (!EditorStateMachineGraph)
	{
		if (TitleType == ENodeTitleType::MenuTitle || TitleType == ENodeTitleType::ListView)
		{
			return FText::FromString(TEXT("State Machine"));
		}
		return FText::FromString(TitleType == ENodeTitleType::FullTitle ? TEXT("Error: No Graph\nState Machine") : TEXT("Error: No Graph"));
	}
	if (TitleType == ENodeTitleType::FullTitle)
	{
		return FText::FromString(EditorStateMachineGraph->GetName() + TEXT("\nState Machine"));
	}
	return FText::FromName(EditorStateMachineGraph->GetFName());
}

void UAnimGraphNode_StateMachineBase::PostPlacedNewNode()
{
	check(!EditorStateMachineGraph);
	UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(this, NAME_None, UAnimationStateMachineGraph::StaticClass(), UAnimationStateMachineSchema::StaticClass());
	EditorStateMachineGraph = CastChecked<UAnimationStateMachineGraph>(Graph);
	EditorStateMachineGraph->OwnerAnimGraphNode = this;

	EditorStateMachineGraph->Rename(*MakeUniqueStateMachineName(TEXT("New State Machine")), this, REN_DontCreateRedirectors);
	if (const UEdGraphSchema* Schema = EditorStateMachineGraph->GetSchema())
	{
		Schema->CreateDefaultNodesForGraph(*EditorStateMachineGraph);
	}
	AddGraphToParentSubGraphs();
}

void UAnimGraphNode_StateMachineBase::PostPasteNode()
{
	UAnimGraphNode_Base::PostPasteNode();
	if (!EditorStateMachineGraph)
	{
		return;
	}
	const FString Name = MakeUniqueStateMachineName(EditorStateMachineGraph->GetName());
	if (Name != EditorStateMachineGraph->GetName())
	{
		EditorStateMachineGraph->Rename(*Name, this, REN_DontCreateRedirectors);
	}
	EditorStateMachineGraph->OwnerAnimGraphNode = this;
	AddGraphToParentSubGraphs();
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(EditorStateMachineGraph->Nodes))
	{
		Node->PostPasteNode();
		Node->ReconstructNode();
	}
}

FString UAnimGraphNode_StateMachineBase::MakeUniqueStateMachineName(const FString& DesiredName) const
{
	// State machines are named apart within their Blueprint (or their graph when it has none).
	TSet<FString> TakenNames;
	TArray<UEdGraph*> Graphs;
	if (const UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForNode(this))
	{
		Blueprint->GetAllGraphs(Graphs);
	}
	else if (UEdGraph* Parent = GetGraph())
	{
		Graphs.Add(Parent);
	}
	for (const UEdGraph* Each : Graphs)
	{
		for (const UEdGraphNode* Node : Each->Nodes)
		{
			if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node); Machine && Machine != this && Machine->EditorStateMachineGraph)
			{
				TakenNames.Add(Machine->EditorStateMachineGraph->GetName().ToLower());
			}
		}
	}
	FString Name = DesiredName;
	for (int32 Index = 1; TakenNames.Contains(Name.ToLower()); ++Index)
	{
		Name = FString::Printf(TEXT("%s_%d"), *DesiredName, Index);
	}
	return Name;
}

void UAnimGraphNode_StateMachineBase::AddGraphToParentSubGraphs()
{
	if (UEdGraph* ParentGraph = GetGraph(); ParentGraph && !ParentGraph->SubGraphs.Contains(EditorStateMachineGraph))
	{
		ParentGraph->Modify();
		ParentGraph->SubGraphs.Add(EditorStateMachineGraph);
	}
}

void UAnimGraphNode_StateMachineBase::DestroyNode()
{
	UEdGraph* GraphToRemove = EditorStateMachineGraph;
	EditorStateMachineGraph = nullptr;
	UAnimGraphNode_Base::DestroyNode();
	if (GraphToRemove)
	{
		GraphToRemove->Modify();
		FBlueprintEditorUtils::RemoveGraph(FBlueprintEditorUtils::FindBlueprintForNode(this), GraphToRemove, EGraphRemoveFlags::Recompile);
	}
}

void UAnimGraphNode_StateMachineBase::OnRenameNode(const FString& NewName)
{
	FBlueprintEditorUtils::RenameGraph(EditorStateMachineGraph, NewName);
}

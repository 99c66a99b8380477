// Nodes that hold or pass one value: Copy, Set By-Ref Var, macro-local variables and object literals.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_Copy.h"
#include "K2Node_Literal.h"
#include "K2Node_TemporaryVariable.h"
#include "K2Node_VariableSetRef.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Copy and Set By-Ref Var add no properties here: their type lives in their pins, so
// reconstruction has to win it back from links or old pins. The other two add the fields from
// which AllocateDefaultPins types its output again.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Copy, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_VariableSetRef, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_TemporaryVariable, UK2Node, {
	AddNativeProperty(Class, TEXT("VariableType"), &UK2Node_TemporaryVariable::VariableType);
	AddNativeProperty(Class, TEXT("bIsPersistent"), &UK2Node_TemporaryVariable::bIsPersistent);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Literal, UK2Node, {
	AddNativeProperty(Class, TEXT("ObjectRef"), &UK2Node_Literal::ObjectRef);
})

namespace
{
	// Offers one plain spawner per node class, filed under the class itself. The key is tested
	// first so that no spawner is built only to be refused while another key is being listed
	// again.
	void RegisterValueNodeSpawner(UClass* ActionKey, FBlueprintActionDatabaseRegistrar& ActionRegistrar)
	{
		if (ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
		}
	}
}

// Copy.

UEdGraphPin* UK2Node_Copy::GetCopyResultPin() const
{
	return FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output);
}

void UK2Node_Copy::AllocateDefaultPins()
{
	// The item is taken by value: the node's whole point is a copy.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, TEXT("Item"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, UEdGraphSchema_K2::PN_ReturnValue);
}

void UK2Node_Copy::PostReconstructNode()
{
	// The item's link decides before the result's; with neither, both stay the wildcards they were made as.
	if (!GetInputReferencePin()->LinkedTo.IsEmpty())
	{
		// Only the first link gives the type; PropagatePinType then tests the links of both pins
		// against it, so one that disagrees is broken there.
		PropagatePinType(GetInputReferencePin()->LinkedTo[0]->PinType);
	}
	else if (!GetCopyResultPin()->LinkedTo.IsEmpty())
	{
		PropagatePinType(GetCopyResultPin()->LinkedTo[0]->PinType);
	}
}

// The pin that changed decides the type if it still has a link, even when the other pin is wired
// too. If it lost its last link while the other pin keeps one, neither branch runs and the type
// stays.
void UK2Node_Copy::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	// The parts of a split pin are passed over: a part has the type of one component, which must
	// not become the type of the whole value.
	if (Pin->ParentPin)
	{
		return;
	}
	UEdGraphPin* Input = GetInputReferencePin();
	UEdGraphPin* Result = GetCopyResultPin();
	if (!Pin->LinkedTo.IsEmpty())
	{
		PropagatePinType(Pin->LinkedTo[0]->PinType);
	}
	else if (Input->LinkedTo.IsEmpty() && Result->LinkedTo.IsEmpty())
	{
		// Container and reference flag need no reset, as PropagatePinType leaves both cleared.
		for (UEdGraphPin* ValuePin : {Input, Result})
		{
			ValuePin->PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
			ValuePin->PinType.PinSubCategory = NAME_None;
			ValuePin->PinType.PinSubCategoryObject = nullptr;
		}
	}
}

// Gives both pins the single-value form of InType, then breaks the links that no longer fit.
// InType is normally the type of a linked pin on another node, and it is read only before links
// are broken.
void UK2Node_Copy::PropagatePinType(FEdGraphPinType& InType)
{
	const UBlueprint* Blueprint = GetBlueprint();
	// The class from whose view the schema compares object pins: the generated class, or the
	// parent class while there is none. It is null for a node outside a Blueprint.
	const UClass* CallingContext = Blueprint ? (Blueprint->GeneratedClass ? Blueprint->GeneratedClass.Get() : Blueprint->ParentClass.Get()) : nullptr;
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (UEdGraphPin* ValuePin : {GetInputReferencePin(), GetCopyResultPin()})
	{
		ValuePin->PinType = InType;
		// The node copies one value, not a container. Wired to an array of integers, both pins
		// become a plain integer, and the array link is left to the compatibility test below.
		ValuePin->PinType.ContainerType = EPinContainerType::None;
		ValuePin->PinType.bIsReference = false;
	}
	for (UEdGraphPin* ValuePin : {GetInputReferencePin(), GetCopyResultPin()})
	{
		// Walks a copy of the list because BreakLinkTo removes entries from LinkedTo during the
		// loop.
		for (UEdGraphPin* Linked : TArray<UEdGraphPin*>(ValuePin->LinkedTo))
		{
			if (!Schema->ArePinsCompatible(ValuePin, Linked, CallingContext))
			{
				ValuePin->BreakLinkTo(Linked);
			}
		}
	}
}

FText UK2Node_Copy::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Copy"));
}

FText UK2Node_Copy::GetTooltipText() const
{
	return FText::FromString(TEXT("Outputs a copy of the value passed into it."));
}

FText UK2Node_Copy::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

void UK2Node_Copy::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterValueNodeSpawner(GetClass(), ActionRegistrar);
}

// Set By-Ref Var.

void UK2Node_VariableSetRef::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	FCreatePinParams ByReference;
	ByReference.bIsReference = true;
	// Target is a reference because the node writes through it, while Value is only read.
	// CoerceTypeFromPin sets the two flags again each time it copies a type over them.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, TEXT("Target"), ByReference);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, TEXT("Value"));
}

// The new pins start as wildcards, so the type has to come from the old ones. The old Target is
// enough, as both pins share one type; without it the node stays untyped.
void UK2Node_VariableSetRef::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	AllocateDefaultPins();
	UEdGraphPin* const* OldTarget = OldPins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == TEXT("Target"); });
	if (OldTarget)
	{
		CoerceTypeFromPin(*OldTarget);
	}
}

UEdGraphPin* UK2Node_VariableSetRef::GetTargetPin() const
{
	return FindPin(TEXT("Target"));
}

UEdGraphPin* UK2Node_VariableSetRef::GetValuePin() const
{
	return FindPin(TEXT("Value"));
}

void UK2Node_VariableSetRef::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	UEdGraphPin* TargetPin = GetTargetPin();
	UEdGraphPin* ValuePin = GetValuePin();
	if (Pin != TargetPin && Pin != ValuePin)
	{
		return;
	}
	// A pin without links passes null, which CoerceTypeFromPin ignores. The type therefore
	// survives as long as the other pin is wired, and the reset below runs only when both are
	// bare.
	CoerceTypeFromPin(Pin->LinkedTo.IsEmpty() ? nullptr : Pin->LinkedTo[0]);
	if (TargetPin->LinkedTo.IsEmpty() && ValuePin->LinkedTo.IsEmpty())
	{
		// Nothing wired to either: both go back to wildcards (the rest of the type stays, as the editor leaves it).
		for (UEdGraphPin* Reset : {TargetPin, ValuePin})
		{
			Reset->PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
			Reset->PinType.PinSubCategory = NAME_None;
			Reset->PinType.PinSubCategoryObject = nullptr;
			Reset->BreakAllPinLinks();
		}
	}
}

// Copies the whole type, container included, to both pins, so an array variable can be set as a
// whole. Needs both pins to exist; a null Pin changes nothing.
void UK2Node_VariableSetRef::CoerceTypeFromPin(const UEdGraphPin* Pin)
{
	UEdGraphPin* TargetPin = GetTargetPin();
	UEdGraphPin* ValuePin = GetValuePin();
	check(TargetPin && ValuePin);
	const FName Wildcard = UEdGraphSchema_K2::PC_Wildcard;
	// A wildcard source is taken only while both pins are wildcards themselves. If Target is
	// already an integer, wiring an untyped pin to Value leaves the node an integer instead of
	// wiping its type.
	if (Pin && (Pin->PinType.PinCategory != Wildcard || (TargetPin->PinType.PinCategory == Wildcard && ValuePin->PinType.PinCategory == Wildcard)))
	{
		TargetPin->PinType = Pin->PinType;
		TargetPin->PinType.bIsReference = true;
		ValuePin->PinType = Pin->PinType;
		ValuePin->PinType.bIsReference = false;
	}
}

FText UK2Node_VariableSetRef::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UEdGraphPin* Target = GetTargetPin();
	// The general title serves while the node has no pins yet or nothing has typed them.
	if (!Target || Target->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		return FText::FromString(TEXT("Set By-Ref Var"));
	}
	// Works on a copy, so the title names the plain value type while the pin stays a reference.
	FEdGraphPinType ValueType = Target->PinType;
	ValueType.bIsReference = false;
	return FText::FromString(TEXT("Set ") + UEdGraphSchema_K2::TypeToText(ValueType).ToString());
}

FText UK2Node_VariableSetRef::GetTooltipText() const
{
	return FText::FromString(TEXT("Set the value of the connected pass-by-ref variable"));
}

FText UK2Node_VariableSetRef::GetMenuCategory() const
{
	return FText::FromString(TEXT("Variables"));
}

void UK2Node_VariableSetRef::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterValueNodeSpawner(GetClass(), ActionRegistrar);
}

// Local variables of macros.

bool UK2Node_TemporaryVariable::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// The graph itself has to be in the Blueprint's macro list; one merely nested inside a macro
	// graph does not pass.
	return UK2Node::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->MacroGraphs.Contains(TargetGraph);
}

void UK2Node_TemporaryVariable::AllocateDefaultPins()
{
	// The wildcard goes into a copy: VariableType stays unset, and only the pin shows as untyped.
	FEdGraphPinType Type = VariableType;
	if (Type.PinCategory.IsNone())
	{
		Type.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	}
	CreatePin(EGPD_Output, Type, TEXT("Variable"));
}

FText UK2Node_TemporaryVariable::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString TypeName = UEdGraphSchema_K2::TypeToText(VariableType).ToString();
	return FText::FromString((bIsPersistent ? TEXT("Persistent Local ") : TEXT("Local ")) + TypeName);
}

FText UK2Node_TemporaryVariable::GetTooltipText() const
{
	return FText::FromString(FString(bIsPersistent ? TEXT("Local persistent temporary ") : TEXT("Local temporary ")) + UEdGraphSchema_K2::TypeToText(VariableType).ToString()
		+ TEXT(" variable"));
}

FText UK2Node_TemporaryVariable::GetMenuCategory() const
{
	return FText::FromString(TEXT("Macro"));
}

void UK2Node_TemporaryVariable::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	struct FLocalVariableKind
	{
		FName Category;
		FName SubCategory;
		// Null for kinds that are not structures.
		const TCHAR* StructPath;
		bool bPersistent;
	};
	// Each row becomes one menu entry. Only the integer and the Boolean are offered in a
	// persistent form as well.
	const FLocalVariableKind Kinds[] = {
		{UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, false},
		{UEdGraphSchema_K2::PC_Int64, NAME_None, nullptr, false},
		{UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double, nullptr, false},
		{UEdGraphSchema_K2::PC_Boolean, NAME_None, nullptr, false},
		{UEdGraphSchema_K2::PC_String, NAME_None, nullptr, false},
		{UEdGraphSchema_K2::PC_Text, NAME_None, nullptr, false},
		// The structures' locals name their structure in the sub-category too, as the editor's menu makes them.
		{UEdGraphSchema_K2::PC_Struct, TEXT("Vector"), TEXT("/Script/CoreUObject.Vector"), false},
		{UEdGraphSchema_K2::PC_Struct, TEXT("Rotator"), TEXT("/Script/CoreUObject.Rotator"), false},
		{UEdGraphSchema_K2::PC_Struct, TEXT("Transform"), TEXT("/Script/CoreUObject.Transform"), false},
		{UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, true},
		{UEdGraphSchema_K2::PC_Boolean, NAME_None, nullptr, true},
	};
	for (const FLocalVariableKind& Kind : Kinds)
	{
		// Finds the structure only if it is already in memory. If it is not, its entry is left
		// out, as a structure pin without its structure would have no usable type.
		UScriptStruct* Struct = Kind.StructPath ? FindObject<UScriptStruct>(nullptr, Kind.StructPath) : nullptr;
		if (Kind.StructPath && !Struct)
		{
			continue;
		}
		FEdGraphPinType Type;
		Type.PinCategory = Kind.Category;
		Type.PinSubCategory = Kind.SubCategory;
		Type.PinSubCategoryObject = Struct;
		const bool bPersistent = Kind.bPersistent;
		// The delegate runs long after this loop, when a node is made, so it captures its values
		// by copy; a reference to Kind would point into a finished stack frame.
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Type, bPersistent](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				UK2Node_TemporaryVariable* Local = static_cast<UK2Node_TemporaryVariable*>(NewNode);
				// Has to be set before the node allocates its pins, since AllocateDefaultPins
				// reads the type from here.
				Local->VariableType = Type;
				Local->bIsPersistent = bPersistent;
			})));
	}
}

// Object literals.

void UK2Node_Literal::AllocateDefaultPins()
{
	// Made untyped as "Value", then typed, named and labelled by the object it refers to.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, TEXT("Value"));
	// With no object this leaves the type alone and only names the pin "Unknown".
	SetObjectRef(ObjectRef.Get());
}

// Null does not clear the reference: the old object and pin type stay, and only the name and label
// are refreshed.
void UK2Node_Literal::SetObjectRef(UObject* NewValue)
{
	UEdGraphPin* Value = GetValuePin();
	if (NewValue)
	{
		ObjectRef = NewValue;
		if (Value)
		{
			// Comes before the changes so that undo records the pin as it was.
			Value->Modify();
			Value->PinType.PinCategory = UEdGraphSchema_K2::PC_Object;
			Value->PinType.PinSubCategory = NAME_None;
			// Uses the authoritative class, so an object of a Blueprint's skeleton class still
			// types the pin with the real generated class.
			Value->PinType.PinSubCategoryObject = NewValue->GetClass()->GetAuthoritativeClass();
		}
	}
	if (Value)
	{
		// Read after ObjectRef is set, because the title is the object's name. The pin then goes
		// by that name too, such as "Door_2", and is no longer found as "Value".
		Value->PinFriendlyName = GetNodeTitle(ENodeTitleType::FullTitle);
		Value->PinName = FName(*Value->PinFriendlyName.ToString());
	}
}

// When the object is gone but links remain, the pin takes its type from them, so that the wires
// still have a typed source.
void UK2Node_Literal::PostReconstructNode()
{
	UEdGraphPin* Value = GetValuePin();
	if (Value && !ObjectRef && !Value->LinkedTo.IsEmpty())
	{
		UClass* MostDerived = nullptr;
		for (const UEdGraphPin* Link : Value->LinkedTo)
		{
			UClass* LinkClass = Cast<UClass>(Link->PinType.PinSubCategoryObject.Get());
			if (!LinkClass)
			{
				// Wired to what takes no object: left for the user to mend.
				return;
			}
			// Keeps the most derived class, which also suits the links that ask for a base. Links
			// to Actor and then Pawn give Pawn, and so does the reverse order; of two unrelated
			// classes the first stays.
			if (!MostDerived || (MostDerived != LinkClass && LinkClass->IsChildOf(MostDerived)))
			{
				MostDerived = LinkClass;
			}
		}
		// The first link supplies the rest of the type; only the class is replaced by the one
		// found above.
		Value->PinType = Value->LinkedTo[0]->PinType;
		Value->PinType.PinSubCategoryObject = MostDerived;
	}
	Super::PostReconstructNode();
}

FText UK2Node_Literal::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The stand-in's actors have no label apart from their name.
	const UObject* Object = ObjectRef.Get();
	return FText::FromString(Object ? Object->GetName() : FString(TEXT("Unknown")));
}

FText UK2Node_Literal::GetTooltipText() const
{
	return FText::FromString(TEXT("Stores a reference to an actor in the level"));
}

/*
 * Implements a node that turns a hard reference into a soft one or a soft one into a hard one, the
 * direction following from what is wired into its input. No direction is stored: the query methods
 * look at the first pin linked to the input each time they are called. RefreshPinTypes turns their
 * answers into the types of both pins, after a reconstruction and whenever the input's links
 * change. The title and tooltip use the same queries, so they change with the link.
 */
#include "K2Node_ConvertAsset.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ConvertAsset, UK2Node, {})

namespace
{
	const FName ConvertAssetInputPinName(TEXT("Input"));
	const FName ConvertAssetOutputPinName(TEXT("Output"));

	/** The pin wired into the node's input, when it has one. */
	const UEdGraphPin* ConvertAssetSourcePin(const UEdGraphPin* InputPin)
	{
		return InputPin && !InputPin->LinkedTo.IsEmpty() ? InputPin->LinkedTo[0] : nullptr;
	}
}

UEdGraphPin* UK2Node_ConvertAsset::GetInputPin() const
{
	return FindPin(ConvertAssetInputPinName);
}

UEdGraphPin* UK2Node_ConvertAsset::GetOutputPin() const
{
	return FindPin(ConvertAssetOutputPinName);
}

UClass* UK2Node_ConvertAsset::GetTargetClass() const
{
	const UEdGraphPin* Source = ConvertAssetSourcePin(GetInputPin());
	if (!Source)
	{
		return nullptr;
	}
	// A self reference is of the class of the Blueprint that holds the node it comes from.
	UClass* Class = Cast<UClass>(Source->PinType.PinSubCategoryObject.Get());
	if (!Class && Source->PinType.PinSubCategory == UEdGraphSchema_K2::PSC_Self)
	{
		const UBlueprint* Blueprint = Source->GetOwningNode()->GetTypedOuter<UBlueprint>();
		// The generated class is preferred; the parent class stands in while the Blueprint has
		// none. A node outside a Blueprint gives null.
		Class = Blueprint ? (Blueprint->GeneratedClass ? Blueprint->GeneratedClass.Get() : Blueprint->ParentClass.Get()) : nullptr;
	}
	return Class;
}

bool UK2Node_ConvertAsset::IsClassType() const
{
	const UEdGraphPin* Source = ConvertAssetSourcePin(GetInputPin());
	// An unlinked input also gives false, so false does not prove that an object is wired in.
	return Source && (Source->PinType.PinCategory == UEdGraphSchema_K2::PC_SoftClass || Source->PinType.PinCategory == UEdGraphSchema_K2::PC_Class);
}

bool UK2Node_ConvertAsset::IsConvertToSoft() const
{
	const UEdGraphPin* Source = ConvertAssetSourcePin(GetInputPin());
	// Judged by the source pin and not by the node's own input, whose type RefreshPinTypes
	// overwrites. It is false without a link, which is why an unwired node is titled "Resolve Soft
	// Reference".
	return Source && (Source->PinType.PinCategory == UEdGraphSchema_K2::PC_Class || Source->PinType.PinCategory == UEdGraphSchema_K2::PC_Object);
}

bool UK2Node_ConvertAsset::IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const
{
	// Only a still untyped input is checked here. Once RefreshPinTypes has given it a concrete
	// category, this method refuses nothing.
	if (!OtherPin || MyPin != GetInputPin() || MyPin->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
	{
		return false;
	}
	const FName Category = OtherPin->PinType.PinCategory;
	// A wildcard would otherwise suit other kinds of pin too, so anything but the four reference
	// categories is refused: a byte pin gives true, a soft class pin false.
	return Category != UEdGraphSchema_K2::PC_SoftObject && Category != UEdGraphSchema_K2::PC_SoftClass && Category != UEdGraphSchema_K2::PC_Object
		&& Category != UEdGraphSchema_K2::PC_Class;
}

void UK2Node_ConvertAsset::RefreshPinTypes()
{
	UEdGraphPin* InputPin = GetInputPin();
	UEdGraphPin* OutputPin = GetOutputPin();
	if (!ensure(InputPin && OutputPin))
	{
		return;
	}
	FName InputCategory = UEdGraphSchema_K2::PC_Wildcard;
	FName OutputCategory = UEdGraphSchema_K2::PC_Wildcard;
	UClass* TargetType = GetTargetClass();
	if (!InputPin->LinkedTo.IsEmpty())
	{
		const bool bIsClassType = IsClassType();
		const FName Hard = bIsClassType ? UEdGraphSchema_K2::PC_Class : UEdGraphSchema_K2::PC_Object;
		const FName Soft = bIsClassType ? UEdGraphSchema_K2::PC_SoftClass : UEdGraphSchema_K2::PC_SoftObject;
		// Wiring in a PC_Class pin makes Hard PC_Class and Soft PC_SoftClass; the source is hard,
		// so the input becomes PC_Class and the output PC_SoftClass. Wiring in a PC_SoftObject pin
		// gives a PC_SoftObject input and a PC_Object output. Without a link both stay wildcards.
		InputCategory = IsConvertToSoft() ? Hard : Soft;
		OutputCategory = IsConvertToSoft() ? Soft : Hard;
	}
	// The subcategory is NAME_None even for a self source, because GetTargetClass has already
	// resolved self to a real class.
	InputPin->PinType = FEdGraphPinType(InputCategory, NAME_None, TargetType, EPinContainerType::None, false, FEdGraphTerminalType());
	OutputPin->PinType = FEdGraphPinType(OutputCategory, NAME_None, TargetType, EPinContainerType::None, false, FEdGraphTerminalType());

	const UBlueprint* Blueprint = GetBlueprint();
	const UClass* CallingContext = Blueprint ? (Blueprint->GeneratedClass ? Blueprint->GeneratedClass.Get() : Blueprint->ParentClass.Get()) : nullptr;
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// The loop runs over a copy, since BreakLinkTo removes entries from OutputPin->LinkedTo while
	// it is going on. Links made for the previous output type are dropped if the new one does not
	// suit them.
	for (UEdGraphPin* Linked : TArray<UEdGraphPin*>(OutputPin->LinkedTo))
	{
		if (Linked && !Schema->ArePinsCompatible(OutputPin, Linked, CallingContext))
		{
			OutputPin->BreakLinkTo(Linked);
		}
	}
}

void UK2Node_ConvertAsset::PostReconstructNode()
{
	// Rebuilt pins start as wildcards, so they get their types back before the base class does its
	// own work on them.
	RefreshPinTypes();
	Super::PostReconstructNode();
}

void UK2Node_ConvertAsset::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	if (Pin && Pin->PinName == ConvertAssetInputPinName)
	{
		RefreshPinTypes();
		// Both pin types and the title may have changed with the link, so whoever watches the
		// graph is told.
		GetGraph()->NotifyGraphChanged();
	}
}

void UK2Node_ConvertAsset::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, ConvertAssetInputPinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, ConvertAssetOutputPinName);
}

UK2Node::ERedirectType UK2Node_ConvertAsset::DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const
{
	// There is one pin in each direction, so direction alone identifies it. The name is not
	// compared, and an old pin saved under another name still matches its successor.
	return NewPin->Direction == OldPin->Direction ? ERedirectType_Name : ERedirectType_None;
}

void UK2Node_ConvertAsset::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UK2Node_ConvertAsset::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

FText UK2Node_ConvertAsset::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(IsConvertToSoft() ? TEXT("Make Soft Reference") : TEXT("Resolve Soft Reference"));
}

FText UK2Node_ConvertAsset::GetKeywords() const
{
	// The node's old name.
	return FText::FromString(TEXT("Resolve Asset ID Convert Soft"));
}

FText UK2Node_ConvertAsset::GetTooltipText() const
{
	if (IsConvertToSoft())
	{
		return FText::FromString(TEXT("Takes a hard Class or Object reference and makes a Soft Reference."));
	}
	// Reached only when the source is not hard, so a link here means the node resolves; the last
	// text is for an unwired node.
	if (ConvertAssetSourcePin(GetInputPin()))
	{
		return FText::FromString(TEXT("Resolves a Soft Reference and gets the Class or Object it is pointing to. If the object isn't already loaded in memory this will return none."));
	}
	return FText::FromString(TEXT("Resolves or makes a Soft Reference, connect a soft or hard reference to the input pin."));
}

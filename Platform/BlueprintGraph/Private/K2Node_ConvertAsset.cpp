#include "K2Node_ConvertAsset.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ConvertAsset, UK2Node, {})

const FName UK2Node_ConvertAsset::InputPinName(TEXT("Input"));
const FName UK2Node_ConvertAsset::OutputPinName(TEXT("Output"));

namespace
{
	/** The other side of a soft/hard pair: a soft object reference for an object, a class for a soft class, ... */
	FName ConvertAssetCounterpart(const FName Category)
	{
		if (Category == UEdGraphSchema_K2::PC_SoftObject) return UEdGraphSchema_K2::PC_Object;
		if (Category == UEdGraphSchema_K2::PC_SoftClass) return UEdGraphSchema_K2::PC_Class;
		if (Category == UEdGraphSchema_K2::PC_Object) return UEdGraphSchema_K2::PC_SoftObject;
		if (Category == UEdGraphSchema_K2::PC_Class) return UEdGraphSchema_K2::PC_SoftClass;
		return NAME_None;
	}

	bool IsSoftReferenceCategory(const FName Category)
	{
		return Category == UEdGraphSchema_K2::PC_SoftObject || Category == UEdGraphSchema_K2::PC_SoftClass;
	}
}

void UK2Node_ConvertAsset::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, InputPinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, OutputPinName);
}

void UK2Node_ConvertAsset::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	AllocateDefaultPins();
	for (UEdGraphPin* Pin : Pins)
	{
		const UEdGraphPin* const* Old = OldPins.FindByPredicate([Pin](const UEdGraphPin* OldPin) { return OldPin->PinName == Pin->PinName && OldPin->Direction == Pin->Direction; });
		if (Old && !ConvertAssetCounterpart((*Old)->PinType.PinCategory).IsNone())
		{
			Pin->PinType = (*Old)->PinType;
		}
	}
}

void UK2Node_ConvertAsset::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	TypePinsFromLinks();
}

void UK2Node_ConvertAsset::TypePinsFromLinks()
{
	UEdGraphPin* Input = FindPin(InputPinName, EGPD_Input);
	UEdGraphPin* Output = FindPin(OutputPinName, EGPD_Output);
	if (!Input || !Output)
	{
		return;
	}
	for (UEdGraphPin* Pin : {Input, Output})
	{
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			const FName Counterpart = ConvertAssetCounterpart(Linked->PinType.PinCategory);
			if (Counterpart.IsNone())
			{
				continue;
			}
			Modify();
			UEdGraphPin* Other = Pin == Input ? Output : Input;
			Pin->PinType.ResetToDefaults();
			Pin->PinType.PinCategory = Linked->PinType.PinCategory;
			Pin->PinType.PinSubCategoryObject = Linked->PinType.PinSubCategoryObject;
			Other->PinType.ResetToDefaults();
			Other->PinType.PinCategory = Counterpart;
			Other->PinType.PinSubCategoryObject = Linked->PinType.PinSubCategoryObject;
			return;
		}
	}
}

FText UK2Node_ConvertAsset::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UEdGraphPin* Input = FindPin(InputPinName, EGPD_Input);
	const bool bMakesSoftReference = Input && !ConvertAssetCounterpart(Input->PinType.PinCategory).IsNone() && !IsSoftReferenceCategory(Input->PinType.PinCategory);
	return FText::FromString(bMakesSoftReference ? TEXT("Make Soft Reference") : TEXT("Resolve Soft Reference"));
}

FText UK2Node_ConvertAsset::GetTooltipText() const
{
	return FText::FromString(TEXT("Resolves a Soft Reference and gets the object it points to, or makes a Soft Reference to an object"));
}

FText UK2Node_ConvertAsset::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

void UK2Node_ConvertAsset::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

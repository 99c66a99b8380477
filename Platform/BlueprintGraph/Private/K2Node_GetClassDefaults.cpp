/*
 * Builds a node that offers a class's default property values, with an output pin for each
 * property chosen to be shown. The class comes from the Class input, and a change to that pin's
 * link or default reconstructs the node so that the outputs match the new class. A pin manager
 * decides which properties qualify, and ShowPinForProperties holds their records between rebuilds.
 * While pins are being replaced, ReconstructingClass carries the class over from the old pin.
 */
#include "K2Node_GetClassDefaults.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetClassDefaults, UK2Node, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UK2Node_GetClassDefaults::ShowPinForProperties, CPF_Edit);
	AddNativeProperty(Class, TEXT("bExcludeObjectContainers"), &UK2Node_GetClassDefaults::bExcludeObjectContainers);
})

FName UK2Node_GetClassDefaults::ClassPinName(TEXT("Class"));

namespace
{
	/** The class a Class input names: the class type of its link, else its default. */
	UClass* ClassDefaultsClassOfPin(const UEdGraphPin* ClassPin)
	{
		if (!ClassPin)
		{
			return nullptr;
		}
		if (!ClassPin->LinkedTo.IsEmpty())
		{
			// A link takes precedence: if the linked type names no class the result is null, and
			// the pin's default is not tried.
			return Cast<UClass>(ClassPin->LinkedTo[0]->PinType.PinSubCategoryObject.Get());
		}
		return Cast<UClass>(ClassPin->DefaultObject);
	}

	/** Get Class Defaults' list: the class's Blueprint-visible properties, its own shown and its parents' hidden at first. */
	struct FClassDefaultsOptionalPinManager : public FOptionalPinManager
	{
		FClassDefaultsOptionalPinManager(const UClass* InClass, bool bExcludeObjectContainers) : SrcClass(InClass), bExcludeObjectContainerProperties(bExcludeObjectContainers) {}

		virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override
		{
			FOptionalPinManager::GetRecordDefaults(TestProperty, Record);
			// Set after the base class has filled in the record, so this choice of visibility is
			// the one that stands.
			Record.bShowPin = TestProperty->GetOwnerClass() == SrcClass;
		}

		virtual bool CanTreatPropertyAsOptional(FProperty* TestProperty) const override
		{
			// Checked before TestProperty may be swapped for an element below, so the flag is read
			// from the class's own property.
			if (!TestProperty || !TestProperty->HasAllPropertyFlags(CPF_BlueprintVisible))
			{
				return false;
			}
			// With object containers excluded, an array or a set is judged by its element; a map by its key and value.
			if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(TestProperty); ArrayProperty && bExcludeObjectContainerProperties && ArrayProperty->Inner)
			{
				// From here the element stands in for the array. An array of instanced objects
				// then fails the last test, which the array property itself would pass because it
				// is not an object property.
				TestProperty = ArrayProperty->Inner;
			}
			else if (const FSetProperty* SetProperty = CastField<FSetProperty>(TestProperty); SetProperty && bExcludeObjectContainerProperties && SetProperty->ElementProp)
			{
				TestProperty = SetProperty->ElementProp;
			}
			else if (const FMapProperty* MapProperty = CastField<FMapProperty>(TestProperty))
			{
				// Maps are settled here and never reach the instancing test. With the exclusion
				// on, a map from Name to an object reference is refused and one from Name to a
				// class is accepted; with it off, both are accepted.
				return !(bExcludeObjectContainerProperties && (IsObjectButNotClass(MapProperty->KeyProp) || IsObjectButNotClass(MapProperty->ValueProp)));
			}
			// An instanced object (a sub-object of the defaults) is no value to hand out; a class is.
			return !TestProperty->HasAnyPropertyFlags(CPF_ContainsInstancedReference | CPF_InstancedReference) || !TestProperty->IsA<FObjectProperty>()
				|| TestProperty->IsA<FClassProperty>();
		}

		virtual void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property = nullptr) const override
		{
			// CreateOutputPins later looks for this flag to decide whether the node needs a fold
			// at all.
			Pin->bAdvancedView = Property && Property->HasAnyPropertyFlags(CPF_AdvancedDisplay);
		}

	private:
		static bool IsObjectButNotClass(const FProperty* Property) { return Property && Property->IsA<FObjectProperty>() && !Property->IsA<FClassProperty>(); }

		const UClass* SrcClass;
		bool bExcludeObjectContainerProperties;
	};
}

UClass* UK2Node_GetClassDefaults::GetInputClass() const
{
	// The remembered class wins while pins are being reallocated, because the new Class pin does
	// not yet have the old one's link or default.
	return ReconstructingClass ? ReconstructingClass : ClassDefaultsClassOfPin(FindClassPin());
}

UEdGraphPin* UK2Node_GetClassDefaults::FindClassPin(const TArray<UEdGraphPin*>& FromPins) const
{
	// The name alone is not enough: outputs are made from the class's properties, and one of those
	// could also be called Class.
	UEdGraphPin* const* Found = FromPins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == ClassPinName && Pin->Direction == EGPD_Input; });
	return Found ? *Found : nullptr;
}

void UK2Node_GetClassDefaults::AllocateDefaultPins()
{
	// The Class pin has to exist before the next line, since GetInputClass normally reads the
	// class from it.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Class, UObject::StaticClass(), ClassPinName);
	CreateOutputPins(GetInputClass());
}

void UK2Node_GetClassDefaults::CreateOutputPins(UClass* InClass)
{
	if (!InClass)
	{
		// With no class the node keeps just its Class input, and both the property records and the
		// fold state stay as they were.
		return;
	}
	FClassDefaultsOptionalPinManager OptionalPinManager(InClass, bExcludeObjectContainers);
	// The records must be rebuilt for this class first, because the visible pins are created from
	// them.
	OptionalPinManager.RebuildPropertyList(ShowPinForProperties, InClass);
	OptionalPinManager.CreateVisiblePins(ShowPinForProperties, InClass, EGPD_Output, this);
	// Advanced outputs fold away; with none, there is nothing to fold.
	const bool bHasAdvancedPins = Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->bAdvancedView; });
	// Only NoPins is changed to Hidden, so a node the user has unfolded stays unfolded through a
	// rebuild.
	if (bHasAdvancedPins && AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
	else if (!bHasAdvancedPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::NoPins;
	}
}

void UK2Node_GetClassDefaults::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	const UEdGraphPin* OldClassPin = FindClassPin(OldPins);
	// Read from the old pins before any new ones are made. If this gives null, GetInputClass falls
	// back to the new Class pin.
	ReconstructingClass = OldClassPin ? ClassDefaultsClassOfPin(OldClassPin) : nullptr;
	AllocateDefaultPins();
	// Cleared right away; otherwise GetInputClass would keep returning this class after the pin
	// had changed.
	ReconstructingClass = nullptr;
}

void UK2Node_GetClassDefaults::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	if (Pin && Pin->PinName == ClassPinName)
	{
		ReconstructNode();
	}
}

void UK2Node_GetClassDefaults::PinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::PinConnectionListChanged(Pin);
	if (Pin && Pin->PinName == ClassPinName)
	{
		// Removing a link can change the class as much as adding one, since the pin's default then
		// counts again.
		ReconstructNode();
	}
}

FText UK2Node_GetClassDefaults::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Get Class Defaults"));
}

FText UK2Node_GetClassDefaults::GetTooltipText() const
{
	return FText::FromString(TEXT("Get default values for the given class."));
}

FText UK2Node_GetClassDefaults::GetKeywords() const
{
	return FText::FromString(TEXT("Get Class Defaults"));
}

FText UK2Node_GetClassDefaults::GetMenuCategory() const
{
	return FText::FromString(TEXT("Class"));
}

void UK2Node_GetClassDefaults::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

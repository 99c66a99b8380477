/*
 * Builds a switch node with a gameplay tag input and one exec output per entry of PinTags.
 * PinNames runs parallel to PinTags and holds the name of each output; CreateCasePins brings the
 * two to the same length and renews the names whenever pins are made. Editing PinTags reconstructs
 * the node, while AddCase only extends both arrays.
 */
#include "GameplayTagsK2Node_SwitchGameplayTag.h"
#include "EdGraphSchema_K2.h"
#include "Modules/ModuleManager.h"
#include "UObject/UnrealType.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UGameplayTagsK2Node_SwitchGameplayTag, UK2Node_Switch, {
	AddNativeProperty(Class, TEXT("PinTags"), &UGameplayTagsK2Node_SwitchGameplayTag::PinTags);
	AddNativeProperty(Class, TEXT("PinNames"), &UGameplayTagsK2Node_SwitchGameplayTag::PinNames);
})

IMPLEMENT_MODULE(FDefaultModuleImpl, GameplayTagsEditor)

UGameplayTagsK2Node_SwitchGameplayTag::UGameplayTagsK2Node_SwitchGameplayTag()
{
	FunctionName = TEXT("NotEqual_TagTag");
}

void UGameplayTagsK2Node_SwitchGameplayTag::AllocateDefaultPins()
{
	// The tag library is a catalogue class, there once the tags module has registered its package.
	if (!FunctionClass.Get())
	{
		// A lookup that finds nothing leaves the class null, so the next allocation tries again.
		FunctionClass = FindObject<UClass>(nullptr, TEXT("/Script/GameplayTags.BlueprintGameplayTagLibrary"));
	}
	Super::AllocateDefaultPins();
}

void UGameplayTagsK2Node_SwitchGameplayTag::CreateSelectionPin()
{
	CreatePin(EGPD_Input, GetPinType(), SelectionPinName);
}

void UGameplayTagsK2Node_SwitchGameplayTag::CreateCasePins()
{
	// One name per tag; each output is named after its tag, or a free "Case_N" while it has none.
	while (PinNames.Num() < PinTags.Num())
	{
		// These names only fill the slots: the loop below sets each one again before its pin is
		// made.
		PinNames.Add(GetUniquePinName());
	}
	PinNames.SetNum(PinTags.Num());
	for (int32 Index = 0; Index < PinTags.Num(); ++Index)
	{
		// Names are chosen one at a time, after the earlier pins exist, so unset tags do not
		// collide. On a node without case pins, the tags unset, Input.Jump, unset give Case_0,
		// Input.Jump, Case_1.
		PinNames[Index] = PinTags[Index].IsValid() ? PinTags[Index].GetTagName() : GetUniquePinName();
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, PinNames[Index]);
	}
}

// Returns the lowest number no present pin uses, so the number of a removed pin is used again.
FName UGameplayTagsK2Node_SwitchGameplayTag::GetUniquePinName()
{
	for (int32 Index = 0;; ++Index)
	{
		const FName Candidate(*FString::Printf(TEXT("Case_%d"), Index));
		if (!FindPin(Candidate))
		{
			return Candidate;
		}
	}
}

void UGameplayTagsK2Node_SwitchGameplayTag::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	// A tag chosen in the details renames its output.
	if (PropertyChangedEvent.Property && PropertyChangedEvent.Property->GetFName() == TEXT("PinTags"))
	{
		ReconstructNode();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

void UGameplayTagsK2Node_SwitchGameplayTag::AddCase(FName CaseName)
{
	// Both arrays grow together to stay parallel. The new tag is unset, so CreateCasePins later
	// replaces CaseName with a free Case_N.
	PinTags.AddDefaulted();
	PinNames.Add(CaseName);
}

FEdGraphPinType UGameplayTagsK2Node_SwitchGameplayTag::GetPinType() const
{
	FEdGraphPinType Type;
	Type.PinCategory = UEdGraphSchema_K2::PC_Struct;
	Type.PinSubCategoryObject = FGameplayTag::StaticStruct();
	return Type;
}

FText UGameplayTagsK2Node_SwitchGameplayTag::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Switch on Gameplay Tag"));
}

FText UGameplayTagsK2Node_SwitchGameplayTag::GetTooltipText() const
{
	return FText::FromString(TEXT("Selects an output that matches the input value"));
}

void UGameplayTagsK2Node_SwitchGameplayTag::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterSwitchSpawner(ActionRegistrar);
}

#include "GameplayTagsK2Node_SwitchGameplayTag.h"
#include "EdGraphSchema_K2.h"
#include "Modules/ModuleManager.h"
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
	// A tag chosen without an output name yet gets one named after the tag.
	while (PinNames.Num() < PinTags.Num())
	{
		const FGameplayTag& Tag = PinTags[PinNames.Num()];
		PinNames.Add(Tag.IsValid() ? Tag.GetTagName() : GetUniquePinName());
	}
	for (const FName& Name : PinNames)
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, Name);
	}
}

FName UGameplayTagsK2Node_SwitchGameplayTag::GetUniquePinName()
{
	for (int32 Index = 0;; ++Index)
	{
		const FName Candidate(*FString::Printf(TEXT("Case_%d"), Index));
		if (!PinNames.Contains(Candidate))
		{
			return Candidate;
		}
	}
}

void UGameplayTagsK2Node_SwitchGameplayTag::AddCase(FName CaseName)
{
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

#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "K2Node_Switch.h"

/** Switch on Gameplay Tag: one output per tag in PinTags, named by PinNames, compared with the tag library's NotEqual_TagTag. */
class UGameplayTagsK2Node_SwitchGameplayTag : public UK2Node_Switch
{
	DECLARE_CLASS_INTRINSIC(UGameplayTagsK2Node_SwitchGameplayTag, UK2Node_Switch, CLASS_Native, TEXT("/Script/GameplayTagsEditor"), GAMEPLAYTAGSEDITOR_API)

public:
	UGameplayTagsK2Node_SwitchGameplayTag();

	TArray<FGameplayTag> PinTags;
	/** The output of each tag: the tag's name, or "Case_N" while the tag is unset. */
	TArray<FName> PinNames;

	void AllocateDefaultPins() override;
	/** Choosing tags makes the outputs again, named after them. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;

protected:
	void CreateSelectionPin() override;
	void CreateCasePins() override;
	FName GetUniquePinName() override;
	FEdGraphPinType GetPinType() const override;
	void AddCase(FName CaseName) override;
};

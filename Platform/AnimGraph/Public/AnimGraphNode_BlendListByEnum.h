#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BlendListBase.h"
#include "AnimNodes/AnimNode_BlendListByEnum.h"

class FBlueprintActionDatabaseRegistrar;

/**
 * Plays the pose of an enum's active value: "BlendPose_0" is the default pose, then one pose per entry of
 * VisibleEnumEntries, each labelled with its entry's display name. Titled after its enum.
 */
class UAnimGraphNode_BlendListByEnum : public UAnimGraphNode_BlendListBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendListByEnum, UAnimGraphNode_BlendListBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/** Starts with the default pose only. */
	UAnimGraphNode_BlendListByEnum();

	FAnimNode_BlendListByEnum Node;

protected:
	/** The enum switched on. */
	TObjectPtr<UEnum> BoundEnum;
	/** The entries that have a pose of their own, in pose order after the default pose. */
	TArray<FName> VisibleEnumEntries;

public:
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	/** One entry per enum Blueprints may use, the node bound to it. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** Labels each pose and blend time after its entry ("Default" for the first). */
	void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;
	/** A node bound to no enum does not compile. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;

	/** Takes out the pose (and its blend time) of the entry Pin stands for; the default pose stays. */
	virtual void RemovePinFromBlendList(UEdGraphPin* Pin);

	UEnum* GetEnum() const { return BoundEnum; }
	void ReloadEnum(UEnum* InEnum) { BoundEnum = InEnum; }

protected:
	/** Gives the entry named EnumElementName a pose of its own, after the others. */
	void ExposeEnumElementAsPin(FName EnumElementName);
	/** The array index of a "BlendPose_N" or "BlendTime_N" pin's name, and which of the two it is. */
	static void GetPinInformation(const FString& InPinName, int32& Out_PinIndex, bool& Out_bIsPosePin, bool& Out_bIsTimePin);
};

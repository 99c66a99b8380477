/*
 * Implements a graph node with a single float output that stands for one timing or blend value a
 * transition rule can read. GetterType selects the value, and with it the pin's label, the
 * fallback title and the checks made at compile time. The associated player or state node, when
 * set, supplies the title instead. Only the getters that read an asset player are validated beyond
 * the base class's checks, and their errors can name a replacement getter.
 */
#include "K2Node_TransitionRuleGetter.h"
#include "AnimGraphNode_Base.h"
#include "AnimStateNode.h"
#include "Animation/AnimationAsset.h"
#include "AnimationGraphSchema.h"
#include "AnimationTransitionSchema.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"

IMPLEMENT_INTRINSIC_ENUM(ETransitionGetter::Type, TEXT("/Script/AnimGraph"), "ETransitionGetter", UEnum::ECppForm::Namespaced,
	{{TEXT("AnimationAsset_GetCurrentTime"), 0}, {TEXT("AnimationAsset_GetLength"), 1}, {TEXT("AnimationAsset_GetCurrentTimeFraction"), 2},
		{TEXT("AnimationAsset_GetTimeFromEnd"), 3}, {TEXT("AnimationAsset_GetTimeFromEndFraction"), 4}, {TEXT("CurrentState_ElapsedTime"), 5},
		{TEXT("CurrentState_GetBlendWeight"), 6}, {TEXT("CurrentTransitionDuration"), 7}, {TEXT("ArbitraryState_GetBlendWeight"), 8}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_TransitionRuleGetter, UK2Node, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("GetterType"), &UK2Node_TransitionRuleGetter::GetterType);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AssociatedAnimAssetPlayerNode"), &UK2Node_TransitionRuleGetter::AssociatedAnimAssetPlayerNode);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AssociatedStateNode"), &UK2Node_TransitionRuleGetter::AssociatedStateNode);
})

namespace
{
	// Relies on enum order: the asset getters hold values 0 to 4, so
	// AnimationAsset_GetTimeFromEndFraction (4) passes and CurrentState_ElapsedTime (5) does not.
	// A new asset getter placed after 4 would skip validation.
	bool ReadsAssetPlayer(ETransitionGetter::Type Type)
	{
		return Type <= ETransitionGetter::AnimationAsset_GetTimeFromEndFraction;
	}

	/** The getter of the source state's most relevant animation the engine asks to use instead of one without an asset. */
	const TCHAR* RelevantAnimReplacement(ETransitionGetter::Type Type)
	{
		switch (Type)
		{
		case ETransitionGetter::AnimationAsset_GetCurrentTime:
			return TEXT("Get Relevant Anim Time");
		case ETransitionGetter::AnimationAsset_GetLength:
			return TEXT("Get Relevant Anim Length");
		case ETransitionGetter::AnimationAsset_GetCurrentTimeFraction:
			return TEXT("Get Relevant Anim Time Fraction");
		case ETransitionGetter::AnimationAsset_GetTimeFromEnd:
			return TEXT("Get Relevant Anim Time Remaining");
		// Stands for AnimationAsset_GetTimeFromEndFraction, the one asset getter without a case;
		// the caller has already turned away the getters that read no asset player.
		default:
			return TEXT("Get Relevant Anim Time Remaining Fraction");
		}
	}
}

void UK2Node_TransitionRuleGetter::AllocateDefaultPins()
{
	// GetOutputPin finds the pin by this exact name, so the two must change together. The label
	// shown to the user comes from GetterType, which therefore has to be set before pins are
	// allocated.
	UEdGraphPin* OutputPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, TEXT("Output"));
	OutputPin->PinFriendlyName = GetFriendlyName(GetterType);
	Super::AllocateDefaultPins();
}

FText UK2Node_TransitionRuleGetter::GetFriendlyName(ETransitionGetter::Type TypeID)
{
	switch (TypeID)
	{
	case ETransitionGetter::AnimationAsset_GetCurrentTime:
		return FText::FromString(TEXT("CurrentTime"));
	case ETransitionGetter::AnimationAsset_GetLength:
		return FText::FromString(TEXT("Length"));
	case ETransitionGetter::AnimationAsset_GetCurrentTimeFraction:
		return FText::FromString(TEXT("CurrentTime (ratio)"));
	case ETransitionGetter::AnimationAsset_GetTimeFromEnd:
		return FText::FromString(TEXT("TimeRemaining"));
	case ETransitionGetter::AnimationAsset_GetTimeFromEndFraction:
		return FText::FromString(TEXT("TimeRemaining (ratio)"));
	case ETransitionGetter::CurrentState_ElapsedTime:
		return FText::FromString(TEXT("Elapsed State Time"));
	case ETransitionGetter::CurrentState_GetBlendWeight:
		return FText::FromString(TEXT("State's Blend Weight"));
	case ETransitionGetter::ArbitraryState_GetBlendWeight:
		return FText::FromString(TEXT("BlendWeight"));
	case ETransitionGetter::CurrentTransitionDuration:
		return FText::FromString(TEXT("Crossfade Duration"));
	}
	// Reached only by a value outside the listed getters, which gives the pin an empty label.
	return FText::GetEmpty();
}

FText UK2Node_TransitionRuleGetter::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The order decides the title: a bound player wins over a bound state, and GetterType counts
	// only when neither is set. A player whose asset is named Run gives "Run Asset", and one
	// without an asset gives "Animation Asset".
	if (AssociatedAnimAssetPlayerNode)
	{
		const UAnimationAsset* BoundAsset = AssociatedAnimAssetPlayerNode->GetAnimationAsset();
		return FText::FromString(BoundAsset ? BoundAsset->GetName() + TEXT(" Asset") : FString(TEXT("Animation Asset")));
	}
	if (AssociatedStateNode)
	{
		// The prefix is the name of the object that holds the state node, so a state Idle inside
		// Locomotion reads "Locomotion.Idle State".
		return FText::FromString(FString::Printf(TEXT("%s.%s State"), *AssociatedStateNode->GetOuter()->GetName(), *AssociatedStateNode->GetStateName()));
	}
	if (GetterType == ETransitionGetter::CurrentTransitionDuration)
	{
		return FText::FromString(TEXT("Transition"));
	}
	if (GetterType == ETransitionGetter::CurrentState_ElapsedTime || GetterType == ETransitionGetter::CurrentState_GetBlendWeight)
	{
		return FText::FromString(TEXT("Current State"));
	}
	return Super::GetNodeTitle(TitleType);
}

FText UK2Node_TransitionRuleGetter::GetTooltipText() const
{
	return GetNodeTitle(ENodeTitleType::FullTitle);
}

bool UK2Node_TransitionRuleGetter::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* Schema) const
{
	// Cast also accepts derived schemas and yields null for a null schema, which is then refused.
	return Cast<UAnimationGraphSchema>(Schema) != nullptr || Cast<UAnimationTransitionSchema>(Schema) != nullptr;
}

void UK2Node_TransitionRuleGetter::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	// State and transition getters need no player, so they stop here with only the base checks
	// made.
	if (!ReadsAssetPlayer(GetterType))
	{
		return;
	}
	if (!AssociatedAnimAssetPlayerNode)
	{
		MessageLog.Error(TEXT("@@ is not asscociated with an asset player"), this);
		// The checks below dereference the player, so this return must stay ahead of them.
		return;
	}
	const bool bSupportsTime = AssociatedAnimAssetPlayerNode->DoesSupportTimeForTransitionGetter();
	if (!bSupportsTime)
	{
		MessageLog.Error(TEXT("@@ is associated with @@, which is an unexpected type"), this, AssociatedAnimAssetPlayerNode.Get());
	}
	// A player that can't give its time gets this message as well as the one above, and its asset
	// isn't queried.
	if (!bSupportsTime || !AssociatedAnimAssetPlayerNode->GetAnimationAsset())
	{
		// Printf fills only %s; the log then replaces each @@ with the nodes in argument order,
		// this getter first and the player second. AnimationAsset_GetLength, for example, suggests
		// "Get Relevant Anim Length".
		MessageLog.Error(*FString::Printf(TEXT("Please replace @@ with %s. @@ has no animation asset"), RelevantAnimReplacement(GetterType)), this,
			AssociatedAnimAssetPlayerNode.Get());
	}
}

UEdGraphPin* UK2Node_TransitionRuleGetter::GetOutputPin() const
{
	// Asserts when the pin is missing, so call this only after AllocateDefaultPins has run.
	return FindPinChecked(TEXT("Output"));
}

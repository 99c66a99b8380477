/*
 * Animation graph node that evaluates a sequence at an explicit time or frame instead of playing
 * it. The sequence can sit in Node or be the default object of the Sequence pin, and
 * GetAnimationAsset looks in both. The shared asset player helper builds the menu entries from the
 * class list and text functions given to it.
 */
#include "AnimGraphNode_SequenceEvaluator.h"
#include "Animation/AnimSequence.h"
#include "AssetRegistry/AssetData.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_SequenceEvaluator, UAnimGraphNode_AssetPlayerBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_SequenceEvaluator::Node, CPF_Edit);
})

FText UAnimGraphNode_SequenceEvaluator::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The description follows the setting in Node, so the title can tell evaluation by frame from
	// evaluation by time.
	return GetNodeTitleHelper(TitleType, FindPin(TEXT("Sequence")),
		FText::FromString(Node.ShouldUseExplicitFrame() ? TEXT("Sequence Evaluator (by frame)") : TEXT("Sequence Evaluator (by time)")));
}

FText UAnimGraphNode_SequenceEvaluator::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Sequences"));
}

void UAnimGraphNode_SequenceEvaluator::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetSequence(), UAnimSequenceBase::StaticClass(), FindPin(TEXT("Sequence")), TEXT("Sequence"));
}

UAnimationAsset* UAnimGraphNode_SequenceEvaluator::GetAnimationAsset() const
{
	UAnimSequenceBase* Sequence = Node.GetSequence();
	const UEdGraphPin* SequencePin = FindPin(TEXT("Sequence"));
	// The pin's default object is only a fallback for an empty Node; null means that neither holds
	// a sequence.
	if (SequencePin && !Sequence)
	{
		Sequence = Cast<UAnimSequenceBase>(SequencePin->DefaultObject);
	}
	return Sequence;
}

bool UAnimGraphNode_SequenceEvaluator::DoesSupportTimeForTransitionGetter() const
{
	// Tells the editor that transition rules may ask for this node's time.
	return true;
}

void UAnimGraphNode_SequenceEvaluator::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Offered for sequences only (a composite is played, not evaluated). The engine also marks additive sequences,
	// by a registry tag the stand-in's sequences do not write.
	GetMenuActionsHelper(
		ActionRegistrar, GetClass(), {UAnimSequence::StaticClass()}, {},
		[](const FAssetData& AssetData, UClass*)
		{
			// An asset named Walk is listed as "Evaluate 'Walk'"; an entry without an asset uses
			// the plain name.
			return FText::FromString(AssetData.IsValid() ? FString::Printf(TEXT("Evaluate '%s'"), *AssetData.AssetName.ToString()) : FString(TEXT("Sequence Evaluator")));
		},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(AssetData.IsValid() ? FString::Printf(TEXT("Evaluate\n'%s'"), *AssetData.GetObjectPathString()) : FString(TEXT("Sequence Evaluator")));
		},
		&UAnimGraphNode_AssetPlayerBase::SetupNewNode);
}

void UAnimGraphNode_SequenceEvaluator::SetAnimationAsset(UAnimationAsset* Asset)
{
	// Narrower than GetAnimationAsset: only a UAnimSequence is accepted, as in the menu. A
	// composite is also a UAnimSequenceBase but fails this cast, and Node keeps what it had.
	if (UAnimSequenceBase* Sequence = Cast<UAnimSequence>(Asset))
	{
		Node.SetSequence(Sequence);
	}
}

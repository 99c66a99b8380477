/*
 * Puts a blend space evaluator into the animation graph, where time is an input instead of
 * advancing by itself. The asset can come from the runtime node or from the default object of the
 * BlendSpace pin, and title, validation and asset lookup all take that pin into account. Menu
 * entries are built by the shared helper, which receives the two text callbacks and the setup
 * function.
 */
#include "AnimGraphNode_BlendSpaceEvaluator.h"
#include "AssetRegistry/AssetData.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendSpaceEvaluator, UAnimGraphNode_BlendSpaceBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendSpaceEvaluator::Node, CPF_Edit);
})

FText UAnimGraphNode_BlendSpaceEvaluator::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return GetNodeTitleHelper(TitleType, FindPin(TEXT("BlendSpace")), FText::FromString(TEXT("Blendspace Evaluator")));
}

FText UAnimGraphNode_BlendSpaceEvaluator::GetTooltipText() const
{
	return FText::FromString(TEXT("Evaluates a BlendSpace at a specific using a specific time input rather than advancing time internally. Typically the playback "
								  "position of the animation for this node will represent something other than time, like jump height. Note that events output "
								  "from the sequences playing and being blended together should not be used. In addition, synchronisation of animations will "
								  "potentially be discontinuous if the blend weights are updated, as the leader/follower changes."));
}

void UAnimGraphNode_BlendSpaceEvaluator::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Both callbacks accept invalid asset data and then return the generic name, so an entry
	// without an asset still has a text. With an asset, the title shows its short name and the
	// tooltip its full object path.
	GetMenuActionsHelper(
		ActionRegistrar, GetClass(), {UBlendSpace::StaticClass()}, {},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(
				AssetData.IsValid() ? FString::Printf(TEXT("Blendspace Evaluator '%s'"), *AssetData.AssetName.ToString()) : FString(TEXT("Blendspace Evaluator")));
		},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(
				AssetData.IsValid() ? FString::Printf(TEXT("Blendspace Evaluator\n'%s'"), *AssetData.GetObjectPathString()) : FString(TEXT("Blendspace Evaluator")));
		},
		&UAnimGraphNode_AssetPlayerBase::SetupNewNode);
}

void UAnimGraphNode_BlendSpaceEvaluator::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// The pin is passed along with the node's own asset because the blend space may be set on the
	// pin alone.
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetBlendSpace(), UBlendSpace::StaticClass(), FindPin(TEXT("BlendSpace")), TEXT("BlendSpace"));
}

UAnimationAsset* UAnimGraphNode_BlendSpaceEvaluator::GetAnimationAsset() const
{
	UBlendSpace* BlendSpace = Node.GetBlendSpace();
	const UEdGraphPin* BlendSpacePin = FindPin(TEXT("BlendSpace"));
	// The asset set on the node wins; the pin's default object is the fallback. Cast yields null
	// for an empty pin or another type, so the result can be null.
	if (BlendSpacePin && !BlendSpace)
	{
		BlendSpace = Cast<UBlendSpace>(BlendSpacePin->DefaultObject);
	}
	return BlendSpace;
}

bool UAnimGraphNode_BlendSpaceEvaluator::DoesSupportTimeForTransitionGetter() const
{
	return true;
}

void UAnimGraphNode_BlendSpaceEvaluator::SetAnimationAsset(UAnimationAsset* Asset)
{
	// Null or an asset of another type fails the cast and leaves the current blend space in place.
	if (UBlendSpace* BlendSpace = Cast<UBlendSpace>(Asset))
	{
		Node.SetBlendSpace(BlendSpace);
	}
}

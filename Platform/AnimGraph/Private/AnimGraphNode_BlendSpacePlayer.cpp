/*
 * Puts a blend space player into the animation graph and ties it to its asset. The blend space is
 * read from the runtime node first and from the BlendSpace pin second, while SetAnimationAsset
 * writes to the runtime node.
 */
#include "AnimGraphNode_BlendSpacePlayer.h"
#include "AssetRegistry/AssetData.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendSpacePlayer, UAnimGraphNode_BlendSpaceBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendSpacePlayer::Node, CPF_Edit);
})

FText UAnimGraphNode_BlendSpacePlayer::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return GetNodeTitleHelper(TitleType, FindPin(TEXT("BlendSpace")), FText::FromString(TEXT("Blendspace Player")));
}

void UAnimGraphNode_BlendSpacePlayer::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// Base class checks run first; this one then looks at the asset, with the pin passed in for
	// the case where the node itself holds none.
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetBlendSpace(), UBlendSpace::StaticClass(), FindPin(TEXT("BlendSpace")), TEXT("BlendSpace"));
}

UAnimationAsset* UAnimGraphNode_BlendSpacePlayer::GetAnimationAsset() const
{
	UBlendSpace* BlendSpace = Node.GetBlendSpace();
	const UEdGraphPin* BlendSpacePin = FindPin(TEXT("BlendSpace"));
	// Falls back to the pin's default object when the node has no blend space; the result is null
	// if neither holds one.
	if (BlendSpacePin && !BlendSpace)
	{
		BlendSpace = Cast<UBlendSpace>(BlendSpacePin->DefaultObject);
	}
	return BlendSpace;
}

bool UAnimGraphNode_BlendSpacePlayer::DoesSupportTimeForTransitionGetter() const
{
	return true;
}

void UAnimGraphNode_BlendSpacePlayer::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// The callbacks return plain "Blendspace Player" for invalid asset data, which covers a menu
	// entry that names no asset.
	GetMenuActionsHelper(
		ActionRegistrar, GetClass(), {UBlendSpace::StaticClass()}, {},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(AssetData.IsValid() ? FString::Printf(TEXT("Blendspace Player '%s'"), *AssetData.AssetName.ToString()) : FString(TEXT("Blendspace Player")));
		},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(
				AssetData.IsValid() ? FString::Printf(TEXT("Blendspace Player\n'%s'"), *AssetData.GetObjectPathString()) : FString(TEXT("Blendspace Player")));
		},
		&UAnimGraphNode_AssetPlayerBase::SetupNewNode);
}

void UAnimGraphNode_BlendSpacePlayer::SetAnimationAsset(UAnimationAsset* Asset)
{
	// Assets that are not blend spaces, and null, are ignored instead of clearing the present
	// choice.
	if (UBlendSpace* BlendSpace = Cast<UBlendSpace>(Asset))
	{
		Node.SetBlendSpace(BlendSpace);
	}
}

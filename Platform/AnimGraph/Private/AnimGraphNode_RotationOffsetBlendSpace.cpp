/*
 * Animation graph node that plays an aim offset. The blend space can sit in Node or be the default
 * object of the BlendSpace pin, and GetAnimationAsset settles which one counts for the title and
 * the aim offset check. Menu entries come from the shared asset player helper, limited to the two
 * aim offset classes.
 */
#include "AnimGraphNode_RotationOffsetBlendSpace.h"
#include "AnimGraphNodeAlphaOptions.h"
#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AimOffsetBlendSpace1D.h"
#include "AssetRegistry/AssetData.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_RotationOffsetBlendSpace, UAnimGraphNode_BlendSpaceBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_RotationOffsetBlendSpace::Node, CPF_Edit);
})

FText UAnimGraphNode_RotationOffsetBlendSpace::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UAnimationAsset* BlendSpace = GetAnimationAsset();
	// The placeholder keeps the title readable before a blend space is chosen.
	const FString Name = BlendSpace ? BlendSpace->GetName() : FString(TEXT("(None)"));
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(FString::Printf(TEXT("AimOffset Player '%s'"), *Name));
	}
	// For AO_Rifle the node shows "AO_Rifle" with "AimOffset Player" on the line below, while
	// lists get the single line above.
	return FText::FromString(FString::Printf(TEXT("%s\nAimOffset Player"), *Name));
}

void UAnimGraphNode_RotationOffsetBlendSpace::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// The pin is handed over along with the asset in Node, since the asset may be set on either.
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetBlendSpace(), UBlendSpace::StaticClass(), FindPin(TEXT("BlendSpace")), TEXT("BlendSpace"));
	const UAnimationAsset* BlendSpace = GetAnimationAsset();
	// SetAnimationAsset accepts any UBlendSpace, so an ordinary one can get this far and is
	// refused here. A missing asset does not raise this error.
	if (BlendSpace && !BlendSpace->IsA<UAimOffsetBlendSpace>() && !BlendSpace->IsA<UAimOffsetBlendSpace1D>())
	{
		MessageLog.Error(TEXT("@@ references an invalid blend space (one that is not an aim offset)"), this);
	}
}

UAnimationAsset* UAnimGraphNode_RotationOffsetBlendSpace::GetAnimationAsset() const
{
	UBlendSpace* BlendSpace = Node.GetBlendSpace();
	const UEdGraphPin* BlendSpacePin = FindPin(TEXT("BlendSpace"));
	// An asset in Node wins; the pin's default object is read only when Node has none. The result
	// is null if neither holds a blend space.
	if (BlendSpacePin && !BlendSpace)
	{
		BlendSpace = Cast<UBlendSpace>(BlendSpacePin->DefaultObject);
	}
	return BlendSpace;
}

void UAnimGraphNode_RotationOffsetBlendSpace::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// The shared alpha helper needs Node as well as the pin, and works on the pin after the base
	// class has customized it.
	FAnimGraphNodeAlphaOptions::HandleCustomizePinData(Node, Pin);
}

void UAnimGraphNode_RotationOffsetBlendSpace::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	GetMenuActionsHelper(
		ActionRegistrar, GetClass(), {UAimOffsetBlendSpace::StaticClass(), UAimOffsetBlendSpace1D::StaticClass()}, {},
		[](const FAssetData& AssetData, UClass*)
		{
			// Invalid asset data stands for an entry without an asset, which gets the plain name.
			return FText::FromString(AssetData.IsValid() ? FString::Printf(TEXT("AimOffset Player '%s'"), *AssetData.AssetName.ToString()) : FString(TEXT("AimOffset Player")));
		},
		[](const FAssetData& AssetData, UClass*)
		{
			return FText::FromString(
				AssetData.IsValid() ? FString::Printf(TEXT("AimOffset Player\n'%s'"), *AssetData.GetObjectPathString()) : FString(TEXT("AimOffset Player")));
		},
		&UAnimGraphNode_AssetPlayerBase::SetupNewNode);
}

void UAnimGraphNode_RotationOffsetBlendSpace::SetAnimationAsset(UAnimationAsset* Asset)
{
	// Null or an asset of another type is ignored, and Node keeps the blend space it had.
	if (UBlendSpace* BlendSpace = Cast<UBlendSpace>(Asset))
	{
		Node.SetBlendSpace(BlendSpace);
	}
}

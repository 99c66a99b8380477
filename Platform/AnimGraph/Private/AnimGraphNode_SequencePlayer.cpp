/*
 * Animation graph node that plays a sequence. Its menu gets one entry for each sequence asset in
 * the registry, and spawning a real node from an entry loads the asset into Node. The sequence may
 * instead be the default object of the Sequence pin, so GetAnimationAsset checks both places.
 */
#include "AnimGraphNode_SequencePlayer.h"
#include "Animation/AnimSequenceBase.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintAssetNodeSpawner.h"
#include "EdGraph/EdGraphPin.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_SequencePlayer, UAnimGraphNode_AssetPlayerBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_SequencePlayer::Node, CPF_Edit);
})

void UAnimGraphNode_SequencePlayer::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// Any UAnimSequenceBase is allowed, so composites pass the type check as well as plain
	// sequences.
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetSequence(), UAnimSequenceBase::StaticClass(), FindPin(TEXT("Sequence")), TEXT("Sequence"));
}

UAnimationAsset* UAnimGraphNode_SequencePlayer::GetAnimationAsset() const
{
	UAnimSequenceBase* Sequence = Node.GetSequence();
	const UEdGraphPin* SequencePin = FindPin(TEXT("Sequence"));
	// Node takes precedence, and the pin is read only when Node has no sequence.
	if (SequencePin && !Sequence)
	{
		Sequence = Cast<UAnimSequenceBase>(SequencePin->DefaultObject);
	}
	return Sequence;
}

bool UAnimGraphNode_SequencePlayer::DoesSupportTimeForTransitionGetter() const
{
	return true;
}

void UAnimGraphNode_SequencePlayer::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Comes before the early return, so the base class's entries do not depend on the registry
	// being available.
	Super::GetMenuActions(ActionRegistrar);
	UClass* ActionKey = GetClass();
	const IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
	if (!AssetRegistry || !ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	// One player per sequence the registry knows, loaded or not: the asset is loaded only when a node is made.
	TArray<FAssetData> Sequences;
	// Including derived classes matters because the assets are of concrete types such as
	// UAnimSequence, not of the base class named here.
	AssetRegistry->GetAssetsByClass(UAnimSequenceBase::StaticClass()->GetClassPathName(), Sequences, true);
	for (const FAssetData& Sequence : Sequences)
	{
		UBlueprintAssetNodeSpawner* Spawner = UBlueprintAssetNodeSpawner::Create(ActionKey, Sequence, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Sequence](UEdGraphNode* NewNode, bool bIsTemplateNode)
			{
				// A template node only describes the menu entry, so it gets no sequence and
				// nothing is loaded. For a real node, a failed load leaves Sequence null.
				if (!bIsTemplateNode)
				{
					static_cast<UAnimGraphNode_SequencePlayer*>(NewNode)->Node.Sequence = Cast<UAnimSequenceBase>(Sequence.GetAsset());
				}
			}));
		Spawner->DefaultMenuSignature.MenuName = FText::FromString(FString::Printf(TEXT("Play '%s'"), *Sequence.AssetName.ToString()));
		Spawner->DefaultMenuSignature.Category = FText::FromString(TEXT("Animation|Sequences"));
		// The full object path tells apart two sequences that share a name in different folders.
		Spawner->DefaultMenuSignature.Tooltip = FText::FromString(FString::Printf(TEXT("Play %s"), *Sequence.GetObjectPathString()));
		Spawner->DefaultMenuSignature.Keywords = FText::FromString(Sequence.AssetName.ToString());
		ActionRegistrar.AddBlueprintAction(ActionKey, Spawner);
	}
}

void UAnimGraphNode_SequencePlayer::SetAnimationAsset(UAnimationAsset* Asset)
{
	// Null or an asset that is not a sequence leaves Node unchanged.
	if (UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Asset))
	{
		Node.SetSequence(Sequence);
	}
}

/*
 * Reflects a player that picks among weighted animation entries, and the entry struct that
 * describes one choice. An entry holds a sequence, its chance to play, and ranges for loop count
 * and play rate. The node holds the array of entries and starts with shuffle mode off.
 */
#include "AnimNodes/AnimNode_RandomPlayer.h"
#include "Animation/AnimSequenceBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Montages are kept out of the Sequence picker by DisallowedClasses, which filters the editor's
// choices and does not check values set from code. On the node below, BlendWeight is visible to
// Blueprint but transient and without CPF_Edit, because it is a runtime result and not a setting.
// bIgnoreForRelevancyTest is folded and its pin starts hidden.
IMPLEMENT_INTRINSIC_STRUCT(FRandomPlayerSequenceEntry, TEXT("/Script/AnimGraphRuntime"), {
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("Sequence"), &FRandomPlayerSequenceEntry::Sequence, EditAndRead)->SetMetaData(TEXT("DisallowedClasses"), TEXT("/Script/Engine.AnimMontage"));
	AddNativeProperty(Struct, TEXT("ChanceToPlay"), &FRandomPlayerSequenceEntry::ChanceToPlay, EditAndRead);
	AddNativeProperty(Struct, TEXT("MinLoopCount"), &FRandomPlayerSequenceEntry::MinLoopCount, EditAndRead);
	AddNativeProperty(Struct, TEXT("MaxLoopCount"), &FRandomPlayerSequenceEntry::MaxLoopCount, EditAndRead);
	AddNativeProperty(Struct, TEXT("MinPlayRate"), &FRandomPlayerSequenceEntry::MinPlayRate, EditAndRead);
	AddNativeProperty(Struct, TEXT("MaxPlayRate"), &FRandomPlayerSequenceEntry::MaxPlayRate, EditAndRead);
	AddNativeProperty(Struct, TEXT("BlendIn"), &FRandomPlayerSequenceEntry::BlendIn, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_RandomPlayer, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_AssetPlayerRelevancyBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("Entries"), &FAnimNode_RandomPlayer::Entries, CPF_Edit | CPF_BlueprintVisible);
	FProperty* IgnoreForRelevancyTest = AddNativeProperty(Struct, TEXT("bIgnoreForRelevancyTest"), &FAnimNode_RandomPlayer::bIgnoreForRelevancyTest, CPF_Edit);
	IgnoreForRelevancyTest->SetMetaData(TEXT("FoldProperty"), TEXT("true"));
	IgnoreForRelevancyTest->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("BlendWeight"), &FAnimNode_RandomPlayer::BlendWeight, CPF_BlueprintVisible | CPF_Transient);
	AddNativeProperty(Struct, TEXT("bShuffleMode"), &FAnimNode_RandomPlayer::bShuffleMode, CPF_Edit | CPF_BlueprintVisible);
})

FAnimNode_RandomPlayer::FAnimNode_RandomPlayer()
	: bShuffleMode(false)
{
}

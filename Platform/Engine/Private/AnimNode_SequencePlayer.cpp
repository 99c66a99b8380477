/*
 * Registers two animation node structs with the reflection system under /Script/Engine, so that
 * code can find their members by name and read their editor metadata. The derived struct first
 * sets its super, then adds its properties with the edit flag, most of them also hidden as pins by
 * default. A final pass over a name table gives each property its category. That pass looks the
 * properties up by name, so it has to come after they have been added.
 */
#include "Animation/AnimNode_SequencePlayer.h"
#include "Animation/AnimSequenceBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The base adds no properties of its own here. It only links FAnimNode_SequencePlayer to
// FAnimNode_AssetPlayerBase in the super chain.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequencePlayerBase, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FAnimNode_AssetPlayerBase::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequencePlayer, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_SequencePlayerBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("GroupName"), &FAnimNode_SequencePlayer::GroupName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("GroupRole"), &FAnimNode_SequencePlayer::GroupRole, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bOverridePositionWhenJoiningSyncGroupAsLeader"), &FAnimNode_SequencePlayer::bOverridePositionWhenJoiningSyncGroupAsLeader, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Method"), &FAnimNode_SequencePlayer::Method, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bIgnoreForRelevancyTest"), &FAnimNode_SequencePlayer::bIgnoreForRelevancyTest, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Sequence"), &FAnimNode_SequencePlayer::Sequence, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRateBasis"), &FAnimNode_SequencePlayer::PlayRateBasis, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRate"), &FAnimNode_SequencePlayer::PlayRate, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRateScaleBiasClampConstants"), &FAnimNode_SequencePlayer::PlayRateScaleBiasClampConstants, CPF_Edit)
		->SetMetaData(TEXT("DisplayName"), TEXT("PlayRateScaleBiasClamp"));
	AddNativeProperty(Struct, TEXT("StartPosition"), &FAnimNode_SequencePlayer::StartPosition, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bLoopAnimation"), &FAnimNode_SequencePlayer::bLoopAnimation, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bStartFromMatchingPose"), &FAnimNode_SequencePlayer::bStartFromMatchingPose, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	// The editor's categories, which the optional-pin records carry.
	const TPair<const TCHAR*, const TCHAR*> Categories[] = {{TEXT("GroupName"), TEXT("Sync")}, {TEXT("GroupRole"), TEXT("Sync")},
		{TEXT("bOverridePositionWhenJoiningSyncGroupAsLeader"), TEXT("Sync")}, {TEXT("Method"), TEXT("Sync")}, {TEXT("bIgnoreForRelevancyTest"), TEXT("Relevancy")},
		{TEXT("Sequence"), TEXT("Settings")}, {TEXT("PlayRateBasis"), TEXT("Settings")}, {TEXT("PlayRate"), TEXT("Settings")}, {TEXT("PlayRateScaleBiasClampConstants"), TEXT("Settings")},
		{TEXT("StartPosition"), TEXT("Settings")}, {TEXT("bLoopAnimation"), TEXT("Settings")}, {TEXT("bStartFromMatchingPose"), TEXT("PoseMatching")}};
	for (const TPair<const TCHAR*, const TCHAR*>& MemberCategory : Categories)
	{
		// The lookup result is used directly, so each key in the table must be the exact name of a
		// property added above. Renaming a member means changing both places, and a new member
		// needs its own row here to get a category. For example, "PlayRate" ends up under
		// "Settings" and "GroupRole" under "Sync".
		Struct->FindPropertyByName(MemberCategory.Key)->SetMetaData(TEXT("Category"), MemberCategory.Value);
	}
})

#include "Animation/AnimNode_SequencePlayer.h"
#include "Animation/AnimSequenceBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequencePlayer, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("GroupName"), &FAnimNode_SequencePlayer::GroupName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("GroupRole"), &FAnimNode_SequencePlayer::GroupRole, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bOverridePositionWhenJoiningSyncGroupAsLeader"), &FAnimNode_SequencePlayer::bOverridePositionWhenJoiningSyncGroupAsLeader, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Method"), &FAnimNode_SequencePlayer::Method, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bIgnoreForRelevancyTest"), &FAnimNode_SequencePlayer::bIgnoreForRelevancyTest, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Sequence"), &FAnimNode_SequencePlayer::Sequence, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRateBasis"), &FAnimNode_SequencePlayer::PlayRateBasis, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRate"), &FAnimNode_SequencePlayer::PlayRate, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRateScaleBiasClampConstants"), &FAnimNode_SequencePlayer::PlayRateScaleBiasClampConstants, CPF_Edit);
	AddNativeProperty(Struct, TEXT("StartPosition"), &FAnimNode_SequencePlayer::StartPosition, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bLoopAnimation"), &FAnimNode_SequencePlayer::bLoopAnimation, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bStartFromMatchingPose"), &FAnimNode_SequencePlayer::bStartFromMatchingPose, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
})

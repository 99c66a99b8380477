#include "Animation/AnimNode_SequencePlayer.h"
#include "Animation/AnimSequenceBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequencePlayer, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Sequence"), &FAnimNode_SequencePlayer::Sequence, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PlayRate"), &FAnimNode_SequencePlayer::PlayRate, CPF_Edit)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bLoopAnimation"), &FAnimNode_SequencePlayer::bLoopAnimation, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
})

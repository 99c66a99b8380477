// Notify classes: the two bases that Blueprint notifies derive from and one engine class of each.

#include "Animation/AnimNotifies/AnimNotifyState_Trail.h"
#include "Animation/AnimNotifies/AnimNotify_PlaySound.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimNotify, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimNotifyState, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimNotify_PlaySound, UAnimNotify, {
	AddNativeProperty(Class, TEXT("VolumeMultiplier"), &UAnimNotify_PlaySound::VolumeMultiplier, CPF_Edit);
	AddNativeProperty(Class, TEXT("PitchMultiplier"), &UAnimNotify_PlaySound::PitchMultiplier, CPF_Edit);
	AddNativeProperty(Class, TEXT("bFollow"), &UAnimNotify_PlaySound::bFollow, CPF_Edit);
	AddNativeProperty(Class, TEXT("AttachName"), &UAnimNotify_PlaySound::AttachName, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimNotifyState_Trail, UAnimNotifyState, {
	AddNativeProperty(Class, TEXT("FirstSocketName"), &UAnimNotifyState_Trail::FirstSocketName, CPF_Edit);
	AddNativeProperty(Class, TEXT("SecondSocketName"), &UAnimNotifyState_Trail::SecondSocketName, CPF_Edit);
	AddNativeProperty(Class, TEXT("WidthScale"), &UAnimNotifyState_Trail::WidthScale, CPF_Edit);
})

namespace
{
	/** The editor names a notify by its Blueprint, or by its class, without the class prefix. */
	FString NotifyDisplayName(const UObject* Notify, const TCHAR* Prefix)
	{
		const UClass* Class = Notify->GetClass();
		const FString Name = Class->ClassGeneratedBy ? Class->ClassGeneratedBy->GetName() : Class->GetName();
		return Name.Replace(Prefix, TEXT(""), ESearchCase::CaseSensitive);
	}
}

FString UAnimNotify::GetNotifyName() const
{
	return NotifyDisplayName(this, TEXT("AnimNotify_"));
}

UWorld* UAnimNotify::GetWorld() const
{
	// A notify is in a world only while a mesh fires it, which the stand-in never does.
	return nullptr;
}

FString UAnimNotifyState::GetNotifyName() const
{
	return NotifyDisplayName(this, TEXT("AnimNotifyState_"));
}

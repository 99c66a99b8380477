/*
 * Registers the aim offset node's settings with the reflection system and gives a new node its
 * starting values. The node builds on FAnimNode_BlendSpacePlayer, so that struct's reflected
 * members come before the ones added here. The constructor also sets the two socket transforms,
 * CurrentBlendInput and bIsLODEnabled, which the registration leaves out, so code that walks the
 * reflected properties does not see them.
 */
#include "AnimNodes/AnimNode_AimOffsetLookAt.h"
#include "AnimNodeCategories.h"
#include "UObject/IntrinsicReflection.h"

using UE::AnimGraphRuntime::Private::SetCategories;
using UE::CoreUObject::AddNativeProperty;

// Categories go on last because SetCategories finds members by name and uses the result unchecked,
// so a name in its list must already be registered with the same spelling. LookAtLocation and
// Alpha start as visible pins, while the socket names and SocketAxis start hidden.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_AimOffsetLookAt, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendSpacePlayer::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("BasePose"), &FAnimNode_AimOffsetLookAt::BasePose, EditAndRead);
	AddNativeProperty(Struct, TEXT("LODThreshold"), &FAnimNode_AimOffsetLookAt::LODThreshold, EditAndRead)->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
	AddNativeProperty(Struct, TEXT("SourceSocketName"), &FAnimNode_AimOffsetLookAt::SourceSocketName, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PivotSocketName"), &FAnimNode_AimOffsetLookAt::PivotSocketName, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("LookAtLocation"), &FAnimNode_AimOffsetLookAt::LookAtLocation, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("SocketAxis"), &FAnimNode_AimOffsetLookAt::SocketAxis, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_AimOffsetLookAt::Alpha, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	SetCategories(Struct, {{TEXT("BasePose"), TEXT("Links")}, {TEXT("LODThreshold"), TEXT("Performance")}, {TEXT("SourceSocketName"), TEXT("LookAt")},
		{TEXT("PivotSocketName"), TEXT("LookAt")}, {TEXT("LookAtLocation"), TEXT("LookAt")}, {TEXT("SocketAxis"), TEXT("LookAt")}, {TEXT("Alpha"), TEXT("LookAt")}});
})

FAnimNode_AimOffsetLookAt::FAnimNode_AimOffsetLookAt()
	: SocketLocalTransform(FTransform::Identity)
	, PivotSocketLocalTransform(FTransform::Identity)
	, LODThreshold(INDEX_NONE)
	, SourceSocketName(NAME_None)
	, PivotSocketName(NAME_None)
	, LookAtLocation(ForceInitToZero)
	, SocketAxis(1.0f, 0.0f, 0.0f)
	, Alpha(1.f)
	, CurrentBlendInput(FVector::ZeroVector)
	, bIsLODEnabled(false)
{
}

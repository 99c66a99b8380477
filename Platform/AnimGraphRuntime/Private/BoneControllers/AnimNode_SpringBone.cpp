/*
 * Registers the settings of a spring-driven bone and sets its starting behaviour. Stiffness,
 * damping and the reset threshold are ordinary number properties, while the displacement limit and
 * the per-axis switches are single bits registered through setter functions. A new node moves the
 * bone on its three translation axes and leaves rotation alone, with stiffness 50, damping 4 and a
 * reset threshold of 256.
 */
#include "BoneControllers/AnimNode_SpringBone.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

// The bit settings go through AddNativeBitfieldProperty because a bit-field has no member pointer
// to pass. bLimitDisplacement and MaxDisplacement are separate settings: turning the flag on
// leaves the distance at its starting 0 until that is set as well.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SpringBone, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("SpringBone"), &FAnimNode_SpringBone::SpringBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaxDisplacement"), &FAnimNode_SpringBone::MaxDisplacement, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("SpringStiffness"), &FAnimNode_SpringBone::SpringStiffness, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("SpringDamping"), &FAnimNode_SpringBone::SpringDamping, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("ErrorResetThresh"), &FAnimNode_SpringBone::ErrorResetThresh, CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bLimitDisplacement"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bLimitDisplacement), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bTranslateX"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bTranslateX), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bTranslateY"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bTranslateY), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bTranslateZ"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bTranslateZ), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bRotateX"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bRotateX), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bRotateY"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bRotateY), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_SpringBone>(Struct, TEXT("bRotateZ"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_SpringBone, bRotateZ), CPF_Edit);
})

FAnimNode_SpringBone::FAnimNode_SpringBone()
	: MaxDisplacement(0.0)
	, SpringStiffness(50.0)
	, SpringDamping(4.0)
	, ErrorResetThresh(256.0)
	, bLimitDisplacement(false)
	, bTranslateX(true)
	, bTranslateY(true)
	, bTranslateZ(true)
	, bRotateX(false)
	, bRotateY(false)
	, bRotateZ(false)
{
}

/*
 * Registers the settings of an inverse kinematics node that works on the chain from RootBone to
 * TipBone, and gives them their starting values. A new node has an identity effector transform in
 * component space, keeps the tip's local rotation, and stops at a precision of 1 or after 10
 * iterations.
 */
#include "BoneControllers/AnimNode_Fabrik.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// EffectorTransformBone_DEPRECATED is registered with CPF_Deprecated and without CPF_Edit: old
// assets can still load it, but it is hidden from editing and no longer saved. Removing the entry
// would drop that old value on load.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Fabrik, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("EffectorTransform"), &FAnimNode_Fabrik::EffectorTransform, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("EffectorTarget"), &FAnimNode_Fabrik::EffectorTarget, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TipBone"), &FAnimNode_Fabrik::TipBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RootBone"), &FAnimNode_Fabrik::RootBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Precision"), &FAnimNode_Fabrik::Precision, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaxIterations"), &FAnimNode_Fabrik::MaxIterations, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorTransformSpace"), &FAnimNode_Fabrik::EffectorTransformSpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorRotationSource"), &FAnimNode_Fabrik::EffectorRotationSource, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bEnableDebugDraw"), &FAnimNode_Fabrik::bEnableDebugDraw, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorTransformBone_DEPRECATED"), &FAnimNode_Fabrik::EffectorTransformBone_DEPRECATED, CPF_Deprecated);
})

FAnimNode_Fabrik::FAnimNode_Fabrik()
	: EffectorTransform(FTransform::Identity)
	, Precision(1.f)
	, MaxIterations(10)
	, EffectorTransformSpace(BCS_ComponentSpace)
	, EffectorRotationSource(BRS_KeepLocalSpaceRotation)
	, bEnableDebugDraw(false)
{
}

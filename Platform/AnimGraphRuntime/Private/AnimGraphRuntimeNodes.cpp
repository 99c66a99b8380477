// Reflection of the runtime nodes of the blend, slot and layering anim graph nodes.

#include "AnimNodes/AnimNode_BlendListBase.h"
#include "AnimNodes/AnimNode_BlendListByBool.h"
#include "AnimNodes/AnimNode_LayeredBoneBlend.h"
#include "AnimNodes/AnimNode_Slot.h"
#include "AnimNodes/AnimNode_TwoWayBlend.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_MODULE(FDefaultModuleImpl, AnimGraphRuntime)

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TwoWayBlend, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("A"), &FAnimNode_TwoWayBlend::A, CPF_Edit);
	AddNativeProperty(Struct, TEXT("B"), &FAnimNode_TwoWayBlend::B, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_TwoWayBlend::Alpha, CPF_Edit)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bResetChildOnActivation"), &FAnimNode_TwoWayBlend::bResetChildOnActivation, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListBase, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("BlendPose"), &FAnimNode_BlendListBase::BlendPose, CPF_Edit | CPF_EditFixedSize);
	AddNativeProperty(Struct, TEXT("BlendTime"), &FAnimNode_BlendListBase::BlendTime, CPF_Edit | CPF_EditFixedSize)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bResetChildOnActivation"), &FAnimNode_BlendListBase::bResetChildOnActivation, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListByBool, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendListBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("bActiveValue"), &FAnimNode_BlendListByBool::bActiveValue, CPF_Edit)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LayeredBoneBlend, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("BasePose"), &FAnimNode_LayeredBoneBlend::BasePose, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendPoses"), &FAnimNode_LayeredBoneBlend::BlendPoses, CPF_Edit | CPF_EditFixedSize);
	AddNativeProperty(Struct, TEXT("BlendWeights"), &FAnimNode_LayeredBoneBlend::BlendWeights, CPF_Edit | CPF_EditFixedSize)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bMeshSpaceRotationBlend"), &FAnimNode_LayeredBoneBlend::bMeshSpaceRotationBlend, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bMeshSpaceScaleBlend"), &FAnimNode_LayeredBoneBlend::bMeshSpaceScaleBlend, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Slot, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Source"), &FAnimNode_Slot::Source, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SlotName"), &FAnimNode_Slot::SlotName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bAlwaysUpdateSourcePose"), &FAnimNode_Slot::bAlwaysUpdateSourcePose, CPF_Edit);
})

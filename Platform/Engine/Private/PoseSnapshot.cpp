/*
 * Registers FPoseSnapshot with reflection, so that a stored pose (bone transforms with their
 * names, the mesh and snapshot names and a validity flag) can be edited and used in Blueprints.
 * The fields share one set of flags, and the BlueprintType metadata lets the struct be a variable
 * type.
 */
#include "Animation/PoseSnapshot.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FPoseSnapshot, TEXT("/Script/Engine"), {
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("LocalTransforms"), &FPoseSnapshot::LocalTransforms, EditAndRead);
	AddNativeProperty(Struct, TEXT("BoneNames"), &FPoseSnapshot::BoneNames, EditAndRead);
	AddNativeProperty(Struct, TEXT("SkeletalMeshName"), &FPoseSnapshot::SkeletalMeshName, EditAndRead);
	AddNativeProperty(Struct, TEXT("SnapshotName"), &FPoseSnapshot::SnapshotName, EditAndRead);
	AddNativeProperty(Struct, TEXT("bIsValid"), &FPoseSnapshot::bIsValid, EditAndRead);
	Struct->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
})

/*
 * Registers a node that takes its pose either from a snapshot found by name or from one supplied
 * on a pin, with Mode choosing between them.
 */
#include "AnimNodes/AnimNode_PoseSnapshot.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// NamedSnapshot is 0 and is the constructor's choice, which fits the pins below: SnapshotName
// starts visible, while Snapshot and Mode start hidden.
IMPLEMENT_INTRINSIC_ENUM(ESnapshotSourceMode, TEXT("/Script/AnimGraphRuntime"), "ESnapshotSourceMode", UEnum::ECppForm::EnumClass,
	{{TEXT("NamedSnapshot"), 0}, {TEXT("SnapshotPin"), 1}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_PoseSnapshot, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("SnapshotName"), &FAnimNode_PoseSnapshot::SnapshotName, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Snapshot"), &FAnimNode_PoseSnapshot::Snapshot, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Mode"), &FAnimNode_PoseSnapshot::Mode, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
})

FAnimNode_PoseSnapshot::FAnimNode_PoseSnapshot()
	: Mode(ESnapshotSourceMode::NamedSnapshot)
{
}

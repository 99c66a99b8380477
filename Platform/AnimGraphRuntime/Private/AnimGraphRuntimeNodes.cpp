// Reflection of the runtime nodes of the blend, additive (applied and made), reference pose, slot and layering anim graph nodes.

#include "AnimNodeCategories.h"
#include "AnimNodes/AnimNode_ApplyAdditive.h"
#include "AnimNodes/AnimNode_BlendListBase.h"
#include "AnimNodes/AnimNode_BlendListByBool.h"
#include "AnimNodes/AnimNode_BlendListByEnum.h"
#include "AnimNodes/AnimNode_BlendListByInt.h"
#include "AnimNodes/AnimNode_LayeredBoneBlend.h"
#include "AnimNodes/AnimNode_MakeDynamicAdditive.h"
#include "AnimNodes/AnimNode_RefPose.h"
#include "AnimNodes/AnimNode_Slot.h"
#include "AnimNodes/AnimNode_TwoWayBlend.h"
#include "Animation/BlendProfile.h"
#include "Curves/CurveFloat.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::AnimGraphRuntime::Private::SetCategories;
using UE::CoreUObject::AddNativeProperty;

// The module uses the default implementation and so runs no startup or shutdown code of its own; a
// module has exactly one such line. In the registrations that follow, the text name of a property
// is separate from its member pointer, and saved data is matched by that text. Spellings such as
// ChildUpateMode and bUseSeperateBlendProfileForFalse must therefore stay as they are, or stored
// values would no longer find their field. The two-way blend registers its flags through setters
// because C++ cannot form a pointer to a bit-field member.
IMPLEMENT_MODULE(FDefaultModuleImpl, AnimGraphRuntime)

IMPLEMENT_INTRINSIC_ENUM(EBlendListTransitionType, TEXT("/Script/AnimGraphRuntime"), "EBlendListTransitionType", UEnum::ECppForm::EnumClass,
	{{TEXT("StandardBlend"), 0}, {TEXT("Inertialization"), 1}})
IMPLEMENT_INTRINSIC_ENUM(EBlendListChildUpdateMode, TEXT("/Script/AnimGraphRuntime"), "EBlendListChildUpdateMode", UEnum::ECppForm::EnumClass,
	{{TEXT("Default"), 0}, {TEXT("ResetChildOnActivate"), 1}, {TEXT("AlwaysTickChildren"), 2}})
IMPLEMENT_INTRINSIC_ENUM(ERefPoseType, TEXT("/Script/AnimGraphRuntime"), "ERefPoseType", UEnum::ECppForm::Regular,
	{{TEXT("EIT_LocalSpace"), 0}, {TEXT("EIT_Additive"), 1}})
IMPLEMENT_INTRINSIC_ENUM(ELayeredBoneBlendMode, TEXT("/Script/AnimGraphRuntime"), "ELayeredBoneBlendMode", UEnum::ECppForm::EnumClass,
	{{TEXT("BranchFilter"), 0}, {TEXT("BlendMask"), 1}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TwoWayBlend, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("A"), &FAnimNode_TwoWayBlend::A, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("B"), &FAnimNode_TwoWayBlend::B, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("AlphaInputType"), &FAnimNode_TwoWayBlend::AlphaInputType, CPF_Edit | CPF_BlueprintVisible);
	FProperty* AlphaBoolEnabled = AddNativeBitfieldProperty<FAnimNode_TwoWayBlend>(Struct, TEXT("bAlphaBoolEnabled"),
		ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoWayBlend, bAlphaBoolEnabled), CPF_Edit | CPF_BlueprintVisible);
	AlphaBoolEnabled->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AlphaBoolEnabled->SetMetaData(TEXT("DisplayName"), TEXT("bEnabled"));
	AddNativeBitfieldProperty<FAnimNode_TwoWayBlend>(Struct, TEXT("bResetChildOnActivation"),
		ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoWayBlend, bResetChildOnActivation), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_TwoWayBlend>(Struct, TEXT("bAlwaysUpdateChildren"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoWayBlend, bAlwaysUpdateChildren),
		CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_TwoWayBlend::Alpha, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_TwoWayBlend::AlphaScaleBias, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("AlphaBoolBlend"), &FAnimNode_TwoWayBlend::AlphaBoolBlend, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("DisplayName"), TEXT("Blend Settings"));
	AddNativeProperty(Struct, TEXT("AlphaCurveName"), &FAnimNode_TwoWayBlend::AlphaCurveName, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBiasClamp"), &FAnimNode_TwoWayBlend::AlphaScaleBiasClamp, CPF_Edit | CPF_BlueprintVisible);
	SetCategories(Struct, {{TEXT("A"), TEXT("Links")}, {TEXT("B"), TEXT("Links")}, {TEXT("AlphaInputType"), TEXT("Settings")}, {TEXT("bAlphaBoolEnabled"), TEXT("Settings")},
		{TEXT("bResetChildOnActivation"), TEXT("Option")}, {TEXT("bAlwaysUpdateChildren"), TEXT("Option")}, {TEXT("Alpha"), TEXT("Settings")}, {TEXT("AlphaScaleBias"), TEXT("Settings")},
		{TEXT("AlphaBoolBlend"), TEXT("Settings")}, {TEXT("AlphaCurveName"), TEXT("Settings")}, {TEXT("AlphaScaleBiasClamp"), TEXT("Settings")}});
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListBase, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("BlendPose"), &FAnimNode_BlendListBase::BlendPose, CPF_Edit | CPF_EditFixedSize);
	AddNativeProperty(Struct, TEXT("BlendTime"), &FAnimNode_BlendListBase::BlendTime, CPF_Edit | CPF_EditFixedSize)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("TransitionType"), &FAnimNode_BlendListBase::TransitionType, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendType"), &FAnimNode_BlendListBase::BlendType, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ChildUpateMode"), &FAnimNode_BlendListBase::ChildUpateMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("CustomBlendCurve"), &FAnimNode_BlendListBase::CustomBlendCurve, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendProfile"), &FAnimNode_BlendListBase::BlendProfile, CPF_Edit)->SetMetaData(TEXT("UseAsBlendProfile"), TEXT("true"));
	SetCategories(Struct, {{TEXT("BlendPose"), TEXT("Links")}, {TEXT("BlendTime"), TEXT("Config")}, {TEXT("TransitionType"), TEXT("Config")},
		{TEXT("BlendType"), TEXT("BlendType")}, {TEXT("ChildUpateMode"), TEXT("Option")}, {TEXT("CustomBlendCurve"), TEXT("BlendType")},
		{TEXT("BlendProfile"), TEXT("BlendType")}});
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListByBool, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendListBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("BlendProfileForFalse"), &FAnimNode_BlendListByBool::BlendProfileForFalse, CPF_Edit)->SetMetaData(TEXT("UseAsBlendProfile"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bUseSeperateBlendProfileForFalse"), &FAnimNode_BlendListByBool::bUseSeperateBlendProfileForFalse, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bActiveValue"), &FAnimNode_BlendListByBool::bActiveValue, CPF_Edit)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	SetCategories(Struct, {{TEXT("BlendProfileForFalse"), TEXT("BlendType")}, {TEXT("bUseSeperateBlendProfileForFalse"), TEXT("BlendType")}, {TEXT("bActiveValue"), TEXT("Runtime")}});
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListByInt, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendListBase::StaticStruct());
	FProperty* ActiveChildIndex = AddNativeProperty(Struct, TEXT("ActiveChildIndex"), &FAnimNode_BlendListByInt::ActiveChildIndex, CPF_Edit);
	ActiveChildIndex->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	ActiveChildIndex->SetMetaData(TEXT("Category"), TEXT("Runtime"));
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendListByEnum, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendListBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("EnumToPoseIndex"), &FAnimNode_BlendListByEnum::EnumToPoseIndex);
	FProperty* ActiveEnumValue = AddNativeProperty(Struct, TEXT("ActiveEnumValue"), &FAnimNode_BlendListByEnum::ActiveEnumValue, CPF_Edit);
	ActiveEnumValue->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	ActiveEnumValue->SetMetaData(TEXT("Category"), TEXT("Runtime"));
})

void FAnimNode_BlendListByEnum::SetEnumToPoseIndex(const TArray<int32>& InEnumToPoseIndex)
{
	// The assignment replaces the whole table and copies the elements, so the caller may change or
	// free its own array afterwards without affecting the node. Nothing is merged: after a table
	// of five entries, passing one of three leaves three, and passing an empty array clears it.
	// The entries are stored as given.
	EnumToPoseIndex = InEnumToPoseIndex;
}

// Gives read access to the node's own table. It is registered without the edit flag, so the
// details panel does not offer it, and SetEnumToPoseIndex is how code fills it.
const TArray<int32>& FAnimNode_BlendListByEnum::GetEnumToPoseIndex() const
{
	// No copy is made, so the reference is valid only as long as the node and shows the new
	// content after the next SetEnumToPoseIndex. References to single elements are more fragile,
	// since replacing the table may reallocate its storage; copy the array to keep a stable
	// snapshot.
	return EnumToPoseIndex;
}

// Returns the stored enum value as it is, without passing it through EnumToPoseIndex. A caller
// that wants the table's entry has to do that lookup itself, with its own bounds check, as a uint8
// can hold 0 to 255 whatever the length of the table.
uint8 FAnimNode_BlendListByEnum::GetActiveEnumValue() const
{
	// This is whatever was last written to the field. The field is registered as editable and with
	// its pin shown by default, so the value can come from the details panel or from a pin.
	return ActiveEnumValue;
}

// RefPoseType has no property flags: it is reflected, and so saved with the node, but it is not
// offered for editing. Its enum is registered above in the Regular form, where the entries are
// plain unscoped names; that is why they carry their own EIT_ prefix, unlike those of the
// EnumClass enums beside it.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_RefPose, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("RefPoseType"), &FAnimNode_RefPose::RefPoseType);
})

ERefPoseType FAnimNode_RefPose::GetRefPoseType() const
{
	// Because the field is not editable in the details panel, the value here is the one that code
	// or loading has put there: 0 for EIT_LocalSpace or 1 for EIT_Additive.
	return RefPoseType;
}

// This node has no properties to register, but reflection still needs the struct and its parent to
// know it as an anim node. It derives from FAnimNode_Base and not from FAnimNode_RefPose, so the
// two are siblings: there is no RefPoseType here, and a check for one type does not match the
// other.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_MeshSpaceRefPose, TEXT("/Script/AnimGraphRuntime"), { Struct->SetSuperStruct(FAnimNode_Base::StaticStruct()); })

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_MakeDynamicAdditive, TEXT("/Script/AnimGraphRuntime"), {
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Base"), &FAnimNode_MakeDynamicAdditive::Base, Flags);
	AddNativeProperty(Struct, TEXT("Additive"), &FAnimNode_MakeDynamicAdditive::Additive, Flags);
	AddNativeProperty(Struct, TEXT("bMeshSpaceAdditive"), &FAnimNode_MakeDynamicAdditive::bMeshSpaceAdditive, Flags);
})

FAnimNode_MakeDynamicAdditive::FAnimNode_MakeDynamicAdditive()
	: bMeshSpaceAdditive(false)
{
}

// As in the two-way blend, the strength can come from Alpha, bAlphaBoolEnabled or AlphaCurveName,
// with AlphaInputType naming the one in use. The constructor picks Float with Alpha at 1, so a new
// node is set to full strength, and LODThreshold starts at INDEX_NONE. ActualAlpha starts at 0 and
// is left unregistered, as working state that is not saved or edited. SetMetaData returns nothing
// to chain on, so bAlphaBoolEnabled, which needs two keys, is first kept in a local.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ApplyAdditive, TEXT("/Script/AnimGraphRuntime"), {
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Base"), &FAnimNode_ApplyAdditive::Base, Flags);
	AddNativeProperty(Struct, TEXT("Additive"), &FAnimNode_ApplyAdditive::Additive, Flags);
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_ApplyAdditive::Alpha, Flags)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_ApplyAdditive::AlphaScaleBias, Flags);
	AddNativeProperty(Struct, TEXT("LODThreshold"), &FAnimNode_ApplyAdditive::LODThreshold, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
	AddNativeProperty(Struct, TEXT("AlphaBoolBlend"), &FAnimNode_ApplyAdditive::AlphaBoolBlend, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("Blend Settings"));
	AddNativeProperty(Struct, TEXT("AlphaCurveName"), &FAnimNode_ApplyAdditive::AlphaCurveName, Flags)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBiasClamp"), &FAnimNode_ApplyAdditive::AlphaScaleBiasClamp, Flags);
	AddNativeProperty(Struct, TEXT("AlphaInputType"), &FAnimNode_ApplyAdditive::AlphaInputType, Flags);
	FProperty* AlphaBoolEnabled = AddNativeProperty(Struct, TEXT("bAlphaBoolEnabled"), &FAnimNode_ApplyAdditive::bAlphaBoolEnabled, Flags);
	AlphaBoolEnabled->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AlphaBoolEnabled->SetMetaData(TEXT("DisplayName"), TEXT("bEnabled"));
	SetCategories(Struct, {{TEXT("Base"), TEXT("Links")}, {TEXT("Additive"), TEXT("Links")}, {TEXT("Alpha"), TEXT("Alpha")}, {TEXT("AlphaScaleBias"), TEXT("Alpha")},
		{TEXT("LODThreshold"), TEXT("Performance")}, {TEXT("AlphaBoolBlend"), TEXT("Alpha")}, {TEXT("AlphaCurveName"), TEXT("Alpha")}, {TEXT("AlphaScaleBiasClamp"), TEXT("Alpha")},
		{TEXT("AlphaInputType"), TEXT("Alpha")}, {TEXT("bAlphaBoolEnabled"), TEXT("Alpha")}});
})

FAnimNode_ApplyAdditive::FAnimNode_ApplyAdditive()
	: Alpha(1.0f)
	, LODThreshold(INDEX_NONE)
	, AlphaCurveName(NAME_None)
	, ActualAlpha(0.f)
	, AlphaInputType(EAnimAlphaInputType::Float)
	, bAlphaBoolEnabled(true)
{
}

// BlendPoses, BlendMasks, LayerSetup and BlendWeights carry CPF_EditFixedSize: the details panel
// can change their elements but not add or remove any, because their lengths have to follow the
// number of poses. SyncBlendMasksAndLayers below sets the lengths of BlendMasks and LayerSetup;
// BlendWeights is not touched there, so code that adds or removes a pose must resize it as well.
// PerBoneBlendWeights and the two guids have no flags and no category, which keeps them saved with
// the node but out of the panel.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LayeredBoneBlend, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("BasePose"), &FAnimNode_LayeredBoneBlend::BasePose, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("BlendPoses"), &FAnimNode_LayeredBoneBlend::BlendPoses, CPF_Edit | CPF_BlueprintVisible | CPF_EditFixedSize);
	AddNativeProperty(Struct, TEXT("BlendMode"), &FAnimNode_LayeredBoneBlend::BlendMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendMasks"), &FAnimNode_LayeredBoneBlend::BlendMasks, CPF_Edit | CPF_EditFixedSize)->SetMetaData(TEXT("UseAsBlendMask"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("LayerSetup"), &FAnimNode_LayeredBoneBlend::LayerSetup, CPF_Edit | CPF_EditFixedSize);
	AddNativeProperty(Struct, TEXT("BlendWeights"), &FAnimNode_LayeredBoneBlend::BlendWeights, CPF_Edit | CPF_BlueprintVisible | CPF_EditFixedSize)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PerBoneBlendWeights"), &FAnimNode_LayeredBoneBlend::PerBoneBlendWeights);
	AddNativeProperty(Struct, TEXT("SkeletonGuid"), &FAnimNode_LayeredBoneBlend::SkeletonGuid);
	AddNativeProperty(Struct, TEXT("VirtualBoneGuid"), &FAnimNode_LayeredBoneBlend::VirtualBoneGuid);
	AddNativeProperty(Struct, TEXT("LODThreshold"), &FAnimNode_LayeredBoneBlend::LODThreshold, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
	AddNativeProperty(Struct, TEXT("bMeshSpaceRotationBlend"), &FAnimNode_LayeredBoneBlend::bMeshSpaceRotationBlend, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("bRootSpaceRotationBlend"), &FAnimNode_LayeredBoneBlend::bRootSpaceRotationBlend, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("bMeshSpaceScaleBlend"), &FAnimNode_LayeredBoneBlend::bMeshSpaceScaleBlend, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("CurveBlendOption"), &FAnimNode_LayeredBoneBlend::CurveBlendOption, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("bBlendRootMotionBasedOnRootBone"), &FAnimNode_LayeredBoneBlend::bBlendRootMotionBasedOnRootBone, CPF_Edit);
	SetCategories(Struct, {{TEXT("BasePose"), TEXT("Links")}, {TEXT("BlendPoses"), TEXT("Links")}, {TEXT("BlendMode"), TEXT("Config")}, {TEXT("BlendMasks"), TEXT("Config")},
		{TEXT("LayerSetup"), TEXT("Config")}, {TEXT("BlendWeights"), TEXT("Runtime")}, {TEXT("LODThreshold"), TEXT("Performance")}, {TEXT("bMeshSpaceRotationBlend"), TEXT("Config")},
		{TEXT("bRootSpaceRotationBlend"), TEXT("Config")}, {TEXT("bMeshSpaceScaleBlend"), TEXT("Config")}, {TEXT("CurveBlendOption"), TEXT("Config")},
		{TEXT("bBlendRootMotionBasedOnRootBone"), TEXT("Config")}});
})

void FAnimNode_LayeredBoneBlend::SyncBlendMasksAndLayers()
{
	// BlendMode decides which of the two per-pose arrays is in use; that one gets an entry per
	// blend pose and the other is emptied. With three BlendPoses, BlendMask gives three masks and
	// no layers, while BranchFilter gives no masks and three layers. Call this after a change of
	// BlendMode or of the number of BlendPoses, since nothing here watches them. A repeated call
	// without such a change alters nothing.
	if (BlendMode == ELayeredBoneBlendMode::BlendMask)
	{
		// SetNum keeps the entries that still fit and works at the end of the array: going from
		// two poses to three adds one default mask, and going from three to two drops the last.
		// Masks belong to poses by index, so a caller that removes a pose from the middle must
		// first remove the mask at the same index to keep the rest paired.
		BlendMasks.SetNum(BlendPoses.Num());
		// The layers are discarded, not set aside. Switching to BlendMask and back to BranchFilter
		// therefore yields default layers, and a caller that wants the old setup back has to save
		// it beforehand.
		LayerSetup.Reset();
	}
	else
	{
		// This branch takes every mode other than BlendMask, so a mode added to the enum later
		// would be treated like BranchFilter until it gets a case of its own. Masks chosen earlier
		// are dropped here and are no longer saved with the node.
		BlendMasks.Reset();
		// The same rule as for the masks: existing layers keep their index and settings, and only
		// the tail changes. With four poses and one layer, that layer stays first and three
		// default ones follow; with no poses the array ends up empty.
		LayerSetup.SetNum(BlendPoses.Num());
	}
}

// Three fields are registered, so reflection can edit and save these and no other state of the
// node. None of them is given a pin key, unlike the alpha fields of the blend nodes above. The
// category table repeats the property names as text, so a renamed field has to be changed in both
// places.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Slot, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Source"), &FAnimNode_Slot::Source, CPF_Edit | CPF_BlueprintVisible);
	// The details panel shows the slot name as a list of the skeleton's slots.
	AddNativeProperty(Struct, TEXT("SlotName"), &FAnimNode_Slot::SlotName, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("CustomizeProperty"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bAlwaysUpdateSourcePose"), &FAnimNode_Slot::bAlwaysUpdateSourcePose, CPF_Edit | CPF_BlueprintVisible);
	SetCategories(Struct, {{TEXT("Source"), TEXT("Links")}, {TEXT("SlotName"), TEXT("Settings")}, {TEXT("bAlwaysUpdateSourcePose"), TEXT("Settings")}});
})

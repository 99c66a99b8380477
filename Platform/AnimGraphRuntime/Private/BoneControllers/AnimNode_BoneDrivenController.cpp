/*
 * Describes to reflection a node that takes a source bone's component and drives a bone, a morph
 * target or a material parameter with it. Two enums are registered for the choice of destination
 * and of how the result is combined, then the node's own settings, with small helpers for the ones
 * that need an editor label. The constructor picks a bone destination and AddToInput but sets no
 * source component and no affected axis, so those have to be chosen on a new node. The range
 * values are filled in as -1 to 1 mapped to 0 to 1, while bUseRange starts off.
 */
#include "BoneControllers/AnimNode_BoneDrivenController.h"
#include "Curves/CurveFloat.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

// The names and numbers are written out by hand, so they must be kept in step with the C++
// enumerators: a property holds the number, and this table gives it its name. Inserting a value in
// the middle would shift the meaning of numbers already stored.
IMPLEMENT_INTRINSIC_ENUM(EDrivenBoneModificationMode, TEXT("/Script/AnimGraphRuntime"), "EDrivenBoneModificationMode", UEnum::ECppForm::EnumClass,
	{{TEXT("AddToInput"), 0}, {TEXT("ReplaceComponent"), 1}, {TEXT("AddToRefPose"), 2}})
IMPLEMENT_INTRINSIC_ENUM(EDrivenDestinationMode, TEXT("/Script/AnimGraphRuntime"), "EDrivenDestinationMode", UEnum::ECppForm::EnumClass,
	{{TEXT("Bone"), 0}, {TEXT("MorphTarget"), 1}, {TEXT("MaterialParameter"), 2}})

namespace
{
	/** A one-bit setting of the node, labelled as the engine labels it. */
	void AddLabelledBit(UScriptStruct* Struct, const TCHAR* Name, void (*SetBit)(void*), const TCHAR* DisplayName)
	{
		// C++ has no pointer to a bit-field member, so the caller passes a function that sets the
		// bit in place of the member pointer used for ordinary properties. The label need not be
		// unique: translation, rotation and scale reuse X, Y and Z, and only Name tells the
		// properties apart.
		AddNativeBitfieldProperty<FAnimNode_BoneDrivenController>(Struct, Name, SetBit, CPF_Edit)->SetMetaData(TEXT("DisplayName"), DisplayName);
	}
}

// The FNode alias keeps the member pointers and the bit setters on one type. A setting added here
// also needs a starting value in the constructor, since registering it does not give it one.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BoneDrivenController, TEXT("/Script/AnimGraphRuntime"), {
	using FNode = FAnimNode_BoneDrivenController;
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("SourceBone"), &FNode::SourceBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DrivingCurve"), &FNode::DrivingCurve, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Multiplier"), &FNode::Multiplier, CPF_Edit);
	const auto AddRangeEnd = [Struct](const TCHAR* Name, double FNode::* Member, const TCHAR* DisplayName)
	{
		// The label is only what the editor shows, so RangeMin can appear as Source Range Min
		// while saved data keeps the name RangeMin. The member pointer type limits this helper to
		// double fields.
		AddNativeProperty(Struct, Name, Member, CPF_Edit)->SetMetaData(TEXT("DisplayName"), DisplayName);
	};
	AddRangeEnd(TEXT("RangeMin"), &FNode::RangeMin, TEXT("Source Range Min"));
	AddRangeEnd(TEXT("RangeMax"), &FNode::RangeMax, TEXT("Source Range Max"));
	AddRangeEnd(TEXT("RemappedMin"), &FNode::RemappedMin, TEXT("Mapped Range Min"));
	AddRangeEnd(TEXT("RemappedMax"), &FNode::RemappedMax, TEXT("Mapped Range Max"));
	AddNativeProperty(Struct, TEXT("ParameterName"), &FNode::ParameterName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TargetBone"), &FNode::TargetBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DestinationMode"), &FNode::DestinationMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ModificationMode"), &FNode::ModificationMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SourceComponent"), &FNode::SourceComponent, CPF_Edit);
	AddLabelledBit(Struct, TEXT("bUseRange"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bUseRange), TEXT("Remap Source"));
	AddLabelledBit(Struct, TEXT("bAffectTargetTranslationX"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetTranslationX), TEXT("X"));
	AddLabelledBit(Struct, TEXT("bAffectTargetTranslationY"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetTranslationY), TEXT("Y"));
	AddLabelledBit(Struct, TEXT("bAffectTargetTranslationZ"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetTranslationZ), TEXT("Z"));
	AddLabelledBit(Struct, TEXT("bAffectTargetRotationX"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetRotationX), TEXT("X"));
	AddLabelledBit(Struct, TEXT("bAffectTargetRotationY"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetRotationY), TEXT("Y"));
	AddLabelledBit(Struct, TEXT("bAffectTargetRotationZ"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetRotationZ), TEXT("Z"));
	AddLabelledBit(Struct, TEXT("bAffectTargetScaleX"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetScaleX), TEXT("X"));
	AddLabelledBit(Struct, TEXT("bAffectTargetScaleY"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetScaleY), TEXT("Y"));
	AddLabelledBit(Struct, TEXT("bAffectTargetScaleZ"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAffectTargetScaleZ), TEXT("Z"));
})

FAnimNode_BoneDrivenController::FAnimNode_BoneDrivenController()
	: DrivingCurve(nullptr)
	, Multiplier(1.0f)
	, RangeMin(-1.0f)
	, RangeMax(1.0f)
	, RemappedMin(0.0f)
	, RemappedMax(1.0f)
	, DestinationMode(EDrivenDestinationMode::Bone)
	, ModificationMode(EDrivenBoneModificationMode::AddToInput)
	, SourceComponent(EComponentType::None)
	, bUseRange(false)
	, bAffectTargetTranslationX(false)
	, bAffectTargetTranslationY(false)
	, bAffectTargetTranslationZ(false)
	, bAffectTargetRotationX(false)
	, bAffectTargetRotationY(false)
	, bAffectTargetRotationZ(false)
	, bAffectTargetScaleX(false)
	, bAffectTargetScaleY(false)
	, bAffectTargetScaleZ(false)
{
}

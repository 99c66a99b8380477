/*
 * Describes animation enums, node structs and asset classes to the reflection system, and holds
 * the logic for skeleton compatibility, montage slots and asset registry tags. Structs with a
 * super set it before adding their own properties. The skeleton is the centre of the logic: its
 * CompatibleSkeletons list decides what may be used with it, and its SlotGroups list maps slot
 * names to groups. Animation Blueprints pass their compatibility question on to their target
 * skeleton. The tags written here hold a skeleton's export path, a form that the string overload
 * of IsCompatibleForEditor can read, so an asset can be checked from its registry data alone.
 */
#include "AlphaBlend.h"
#include "Animation/AnimNodeSpaceConversions.h"
#include "Animation/AnimNode_Root.h"
#include "Animation/AnimNode_ApplyMeshSpaceAdditive.h"
#include "Animation/AnimNode_DeadBlending.h"
#include "Animation/AnimNode_Inertialization.h"
#include "Animation/AnimNode_SaveCachedPose.h"
#include "Animation/AnimNode_UseCachedPose.h"
#include "Animation/BlendProfile.h"
#include "Animation/BoneReference.h"
#include "Animation/CurveSourceInterface.h"
#include "Animation/AnimNode_StateMachine.h"
#include "Animation/AnimNode_StateResult.h"
#include "Animation/AnimNode_TransitionPoseEvaluator.h"
#include "Animation/AnimNode_TransitionResult.h"
#include "Animation/AnimData/AnimDataModel.h"
#include "Animation/AnimSequence.h"
#include "AssetRegistry/AssetData.h"
#include "Curves/CurveFloat.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimBlueprintGeneratedClass.h"
#include "Animation/AnimInstance.h"
#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "SingleAnimationPlayData.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The numbers are written out by hand, so they have to agree with the values of the C++ enum. The
// display text can differ from the entry name: Cubic, value 1, is shown as "Cubic In", while
// CubicInOut, value 5, is shown as "Cubic InOut".
IMPLEMENT_INTRINSIC_ENUM(EAlphaBlendOption, TEXT("/Script/Engine"), "EAlphaBlendOption", UEnum::ECppForm::EnumClass,
	{{TEXT("Linear"), 0, TEXT("DisplayName=Linear")}, {TEXT("Cubic"), 1, TEXT("DisplayName=Cubic In")},
		{TEXT("HermiteCubic"), 2, TEXT("DisplayName=Hermite-Cubic InOut")}, {TEXT("Sinusoidal"), 3, TEXT("DisplayName=Sinusoidal")},
		{TEXT("QuadraticInOut"), 4, TEXT("DisplayName=Quadratic InOut")}, {TEXT("CubicInOut"), 5, TEXT("DisplayName=Cubic InOut")},
		{TEXT("QuarticInOut"), 6, TEXT("DisplayName=Quartic InOut")}, {TEXT("QuinticInOut"), 7, TEXT("DisplayName=Quintic InOut")},
		{TEXT("CircularIn"), 8, TEXT("DisplayName=Circular In")}, {TEXT("CircularOut"), 9, TEXT("DisplayName=Circular Out")},
		{TEXT("CircularInOut"), 10, TEXT("DisplayName=Circular InOut")}, {TEXT("ExpIn"), 11, TEXT("DisplayName=Exponential In")},
		{TEXT("ExpOut"), 12, TEXT("DisplayName=Exponential Out")}, {TEXT("ExpInOut"), 13, TEXT("DisplayName=Exponential InOut")},
		{TEXT("Custom"), 14, TEXT("DisplayName=Custom")}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimSlotGroup, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("GroupName"), &FAnimSlotGroup::GroupName);
	AddNativeProperty(Struct, TEXT("SlotNames"), &FAnimSlotGroup::SlotNames);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USkeleton, UObject, {
	AddNativeProperty(Class, TEXT("CompatibleSkeletons"), &USkeleton::CompatibleSkeletons, CPF_Edit);
	AddNativeProperty(Class, TEXT("AnimationNotifies"), &USkeleton::AnimationNotifies);
	AddNativeProperty(Class, TEXT("SlotGroups"), &USkeleton::SlotGroups);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Base, TEXT("/Script/Engine"), {})
IMPLEMENT_INTRINSIC_STRUCT(FPoseLinkBase, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("LinkID"), &FPoseLinkBase::LinkID);
	AddNativeProperty(Struct, TEXT("SourceLinkID"), &FPoseLinkBase::SourceLinkID);
})
IMPLEMENT_INTRINSIC_STRUCT(FPoseLink, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FPoseLinkBase::StaticStruct());
})
IMPLEMENT_INTRINSIC_STRUCT(FComponentSpacePoseLink, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FPoseLinkBase::StaticStruct());
})
FName FAnimNode_Root::DefaultSharedGroup(TEXT("DefaultSharedGroup"));

// Returns the stored group as it is. DefaultSharedGroup is not put in its place here, so a root
// whose LayerGroup is None reports None.
FName FAnimNode_Root::GetGroup() const
{
	return LayerGroup;
}

// FAnimNode_StateResult below has this struct as its super, so a property added here shows up on
// state results as well.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Root, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Result"), &FAnimNode_Root::Result, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("Category"), TEXT("Links"));
	// The name and group are the compiler's and the layer's, not the user's: they are no optional pins.
	AddNativeProperty(Struct, TEXT("Name"), &FAnimNode_Root::Name)->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("LayerGroup"), &FAnimNode_Root::LayerGroup);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_StateResult, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Root::StaticStruct());
	AddNativeProperty(Struct, TEXT("StateIndex"), &FAnimNode_StateResult::StateIndex);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TransitionResult, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	FProperty* CanEnterTransition = AddNativeProperty(Struct, TEXT("bCanEnterTransition"), &FAnimNode_TransitionResult::bCanEnterTransition, CPF_Edit | CPF_BlueprintVisible);
	CanEnterTransition->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	CanEnterTransition->SetMetaData(TEXT("Category"), TEXT("Result"));
})
IMPLEMENT_INTRINSIC_ENUM(EEvaluatorDataSource::Type, TEXT("/Script/Engine"), "EEvaluatorDataSource", UEnum::ECppForm::Namespaced,
	{{TEXT("EDS_SourcePose"), 0, TEXT("DisplayName=Source Pose")}, {TEXT("EDS_DestinationPose"), 1, TEXT("DisplayName=Destination Pose")}})
IMPLEMENT_INTRINSIC_ENUM(EEvaluatorMode::Mode, TEXT("/Script/Engine"), "EEvaluatorMode", UEnum::ECppForm::Namespaced,
	{{TEXT("EM_Standard"), 0, TEXT("DisplayName=Standard")}, {TEXT("EM_Freeze"), 1, TEXT("DisplayName=Freeze")},
		{TEXT("EM_DelayedFreeze"), 2, TEXT("DisplayName=Delayed Freeze")}})
// The evaluator's settings are the details panel's alone (NeverAsPin): its only pin is its pose output.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TransitionPoseEvaluator, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	FProperty* FramesToCachePose = AddNativeProperty(Struct, TEXT("FramesToCachePose"), &FAnimNode_TransitionPoseEvaluator::FramesToCachePose, EditAndRead);
	FramesToCachePose->SetMetaData(TEXT("ClampMin"), TEXT("1"));
	FramesToCachePose->SetMetaData(TEXT("UIMin"), TEXT("1"));
	FProperty* DataSource = AddNativeProperty(Struct, TEXT("DataSource"), &FAnimNode_TransitionPoseEvaluator::DataSource, EditAndRead);
	FProperty* EvaluatorMode = AddNativeProperty(Struct, TEXT("EvaluatorMode"), &FAnimNode_TransitionPoseEvaluator::EvaluatorMode, EditAndRead);
	for (FProperty* Setting : {FramesToCachePose, DataSource, EvaluatorMode})
	{
		// The loop gives the same metadata to each listed setting. A setting added later must also
		// go into the loop's list, or it will lack both NeverAsPin and the category.
		Setting->SetMetaData(TEXT("NeverAsPin"), TEXT("true"));
		Setting->SetMetaData(TEXT("Category"), TEXT("Pose"));
	}
})

FAnimNode_TransitionPoseEvaluator::FAnimNode_TransitionPoseEvaluator()
	: FramesToCachePose(1), CacheFramesRemaining(1), DataSource(EEvaluatorDataSource::EDS_SourcePose), EvaluatorMode(EEvaluatorMode::EM_Standard)
{
}

// StateMachineIndexInClass is added without the edit flag, unlike the settings that follow it, so
// the details panel does not offer it. The transition limits and the switches are editable under
// "Settings".
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_StateMachine, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("StateMachineIndexInClass"), &FAnimNode_StateMachine::StateMachineIndexInClass);
	AddNativeProperty(Struct, TEXT("MaxTransitionsPerFrame"), &FAnimNode_StateMachine::MaxTransitionsPerFrame, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("MaxTransitionsRequests"), &FAnimNode_StateMachine::MaxTransitionsRequests, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("bSkipFirstUpdateTransition"), &FAnimNode_StateMachine::bSkipFirstUpdateTransition, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("bReinitializeOnBecomingRelevant"), &FAnimNode_StateMachine::bReinitializeOnBecomingRelevant, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("bCreateNotifyMetaData"), &FAnimNode_StateMachine::bCreateNotifyMetaData, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
	AddNativeProperty(Struct, TEXT("bAllowConduitEntryStates"), &FAnimNode_StateMachine::bAllowConduitEntryStates, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SaveCachedPose, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Pose"), &FAnimNode_SaveCachedPose::Pose, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("Category"), TEXT("Links"));
	AddNativeProperty(Struct, TEXT("CachePoseName"), &FAnimNode_SaveCachedPose::CachePoseName);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_UseCachedPose, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("LinkToCachingNode"), &FAnimNode_UseCachedPose::LinkToCachingNode);
	AddNativeProperty(Struct, TEXT("CachePoseName"), &FAnimNode_UseCachedPose::CachePoseName)->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
})

FAnimNode_UseCachedPose::FAnimNode_UseCachedPose() = default;

// The BlueprintType metadata lets Blueprints use this class as a variable type. The two interface
// classes after it derive from UInterface and add no properties.
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendProfile, UObject, {
	Class->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendProfileProviderInterface, UInterface, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveSourceInterface, UInterface, {})

const FName ICurveSourceInterface::DefaultBinding(TEXT("Default"));
// The wrapper can refer to a profile directly or through a provider, and the flag tells which of
// the two is meant. All three members are reflected so that the flag travels with the pointers
// when the struct is saved or copied by property.
IMPLEMENT_INTRINSIC_STRUCT(FBlendProfileInterfaceWrapper, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("bIsSkeletonBlendProfile"), &FBlendProfileInterfaceWrapper::bIsSkeletonBlendProfile);
	AddNativeProperty(Struct, TEXT("BlendProfileProvider"), &FBlendProfileInterfaceWrapper::BlendProfileProvider);
	AddNativeProperty(Struct, TEXT("BlendProfile"), &FBlendProfileInterfaceWrapper::BlendProfile);
})

void FBlendProfileInterfaceWrapper::SetSkeletonBlendProfile(TObjectPtr<UBlendProfile> InBlendProfile)
{
	// Dropping the provider keeps the wrapper down to one source. A provider left from an earlier
	// use would otherwise stay referenced beside the skeleton's profile.
	BlendProfileProvider = nullptr;
	BlendProfile = InBlendProfile;
	// The flag is set even when InBlendProfile is null, so a cleared wrapper still counts as the
	// skeleton kind.
	bIsSkeletonBlendProfile = true;
}
// Tag is added without flags and bPreallocateMemory_DEPRECATED with only the deprecated flag, so
// neither can be edited in the details panel. The UseAsBlendProfile metadata marks
// DefaultBlendProfile for the editor, as it does on the dead blending node below.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Inertialization, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Source"), &FAnimNode_Inertialization::Source, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DefaultBlendProfile"), &FAnimNode_Inertialization::DefaultBlendProfile, CPF_Edit)->SetMetaData(TEXT("UseAsBlendProfile"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("FilteredCurves"), &FAnimNode_Inertialization::FilteredCurves, CPF_Edit);
	AddNativeProperty(Struct, TEXT("FilteredBones"), &FAnimNode_Inertialization::FilteredBones, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bPreallocateMemory_DEPRECATED"), &FAnimNode_Inertialization::bPreallocateMemory_DEPRECATED, CPF_Deprecated);
	AddNativeProperty(Struct, TEXT("bResetOnBecomingRelevant"), &FAnimNode_Inertialization::bResetOnBecomingRelevant, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bForwardRequestsThroughSkippedCachedPoseNodes"), &FAnimNode_Inertialization::bForwardRequestsThroughSkippedCachedPoseNodes, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Tag"), &FAnimNode_Inertialization::Tag);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_DeadBlending, TEXT("/Script/Engine"), {
	using FNode = FAnimNode_DeadBlending;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Source"), &FNode::Source, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bAlwaysUseDefaultBlendSettings"), &FNode::bAlwaysUseDefaultBlendSettings, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DefaultBlendDuration"), &FNode::DefaultBlendDuration, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DefaultBlendProfile"), &FNode::DefaultBlendProfile, CPF_Edit)->SetMetaData(TEXT("UseAsBlendProfile"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("DefaultBlendMode"), &FNode::DefaultBlendMode, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Default Blend Mode"));
	AddNativeProperty(Struct, TEXT("DefaultCustomBlendCurve"), &FNode::DefaultCustomBlendCurve, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendTimeMultiplier"), &FNode::BlendTimeMultiplier, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bLinearlyInterpolateScales"), &FNode::bLinearlyInterpolateScales, CPF_Edit);
	AddNativeProperty(Struct, TEXT("FilteredCurves"), &FNode::FilteredCurves, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ExtrapolationFilteredCurves"), &FNode::ExtrapolationFilteredCurves, CPF_Edit);
	AddNativeProperty(Struct, TEXT("FilteredBones"), &FNode::FilteredBones, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ExtrapolationHalfLife"), &FNode::ExtrapolationHalfLife, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Extrapolation Half Life"));
	AddNativeProperty(Struct, TEXT("ExtrapolationHalfLifeMin"), &FNode::ExtrapolationHalfLifeMin, CPF_Edit)
		->SetMetaData(TEXT("DisplayName"), TEXT("Minimum Extrapolation Half Life"));
	AddNativeProperty(Struct, TEXT("ExtrapolationHalfLifeMax"), &FNode::ExtrapolationHalfLifeMax, CPF_Edit)
		->SetMetaData(TEXT("DisplayName"), TEXT("Maximum Extrapolation Half Life"));
	AddNativeProperty(Struct, TEXT("MaximumTranslationVelocity"), &FNode::MaximumTranslationVelocity, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaximumRotationVelocity"), &FNode::MaximumRotationVelocity, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaximumScaleVelocity"), &FNode::MaximumScaleVelocity, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaximumCurveVelocity"), &FNode::MaximumCurveVelocity, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bResetOnBecomingRelevant"), &FNode::bResetOnBecomingRelevant, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bForwardRequestsThroughSkippedCachedPoseNodes"), &FNode::bForwardRequestsThroughSkippedCachedPoseNodes, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Tag"), &FNode::Tag);
	AddNativeProperty(Struct, TEXT("bShowExtrapolations"), &FNode::bShowExtrapolations, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ApplyMeshSpaceAdditive, TEXT("/Script/Engine"), {
	using FNode = FAnimNode_ApplyMeshSpaceAdditive;
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Base"), &FNode::Base, Flags);
	AddNativeProperty(Struct, TEXT("Additive"), &FNode::Additive, Flags);
	UE::CoreUObject::AddNativeBitfieldProperty<FNode>(Struct, TEXT("bRootSpaceAdditive"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bRootSpaceAdditive), Flags);
	AddNativeProperty(Struct, TEXT("AlphaInputType"), &FNode::AlphaInputType, Flags);
	AddNativeProperty(Struct, TEXT("Alpha"), &FNode::Alpha, Flags)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	FProperty* AlphaBoolEnabled =
		UE::CoreUObject::AddNativeBitfieldProperty<FNode>(Struct, TEXT("bAlphaBoolEnabled"), ORLIX_NATIVE_BITFIELD_SETTER(FNode, bAlphaBoolEnabled), Flags);
	AlphaBoolEnabled->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AlphaBoolEnabled->SetMetaData(TEXT("DisplayName"), TEXT("bEnabled"));
	AddNativeProperty(Struct, TEXT("AlphaBoolBlend"), &FNode::AlphaBoolBlend, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("Blend Settings"));
	AddNativeProperty(Struct, TEXT("AlphaCurveName"), &FNode::AlphaCurveName, Flags)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FNode::AlphaScaleBias, Flags);
	AddNativeProperty(Struct, TEXT("AlphaScaleBiasClamp"), &FNode::AlphaScaleBiasClamp, Flags);
	AddNativeProperty(Struct, TEXT("LODThreshold"), &FNode::LODThreshold, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
})

FAnimNode_ApplyMeshSpaceAdditive::FAnimNode_ApplyMeshSpaceAdditive()
	: bRootSpaceAdditive(false)
	, AlphaInputType(EAnimAlphaInputType::Float)
	, Alpha(1.0f)
	, bAlphaBoolEnabled(true)
	, AlphaCurveName(NAME_None)
	, LODThreshold(INDEX_NONE)
	, ActualAlpha(0.f)
{
}

// The two conversion structs mirror each other, and each registers a single editable member: the
// pose it takes in.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ConvertLocalToComponentSpace, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("LocalPose"), &FAnimNode_ConvertLocalToComponentSpace::LocalPose, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ConvertComponentToLocalSpace, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("ComponentPose"), &FAnimNode_ConvertComponentToLocalSpace::ComponentPose, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimBlueprintGeneratedClass, UBlueprintGeneratedClass, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimBlueprint, UBlueprint, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UAnimBlueprint::TargetSkeleton);
	AddNativeProperty(Class, TEXT("bIsTemplate"), &UAnimBlueprint::bIsTemplate);
})

UClass* UAnimBlueprint::GetBlueprintClass() const
{
	// This makes an Animation Blueprint use the animation class type in place of the plain
	// Blueprint one. It derives from UBlueprintGeneratedClass, so code that handles generated
	// classes in general still accepts it.
	return UAnimBlueprintGeneratedClass::StaticClass();
}

// Asks whether the other Blueprint can be used with this one. InAnimBlueprint must not be null, as
// it is read at once. The answer depends on the direction: with A on skeleton S and B a template
// without a skeleton, A accepts B through the template case, but B does not accept A, because B
// has no skeleton to ask.
bool UAnimBlueprint::IsCompatible(const UAnimBlueprint* InAnimBlueprint) const
{
	// One way only: a template runs in any Animation Blueprint, not every Blueprint in a template.
	if (InAnimBlueprint->bIsTemplate || InAnimBlueprint->BlueprintType == BPTYPE_Interface)
	{
		// Templates and interfaces pass before any skeleton is looked at, so they are accepted
		// even when either side has no TargetSkeleton.
		return true;
	}
	// Without a target skeleton of its own this Blueprint accepts no ordinary Blueprint, not even
	// one that also lacks a skeleton. A null skeleton on the other side is turned down inside
	// IsCompatibleForEditor.
	return TargetSkeleton != nullptr && TargetSkeleton->IsCompatibleForEditor(InAnimBlueprint->TargetSkeleton);
}

// Publishes the target skeleton in the asset registry, so that tools can filter Animation
// Blueprints by skeleton without loading them.
void UAnimBlueprint::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	UBlueprint::GetAssetRegistryTags(OutTags);
	// The tag name is part of the contract: a reader that wants to test this asset against a
	// skeleton has to pass "TargetSkeleton" as the tag, whereas animation assets use "Skeleton".
	// The value is an export path, which the string overload of IsCompatibleForEditor unwraps.
	OutTags.Add(FAssetRegistryTag(TEXT("TargetSkeleton"), FObjectPropertyBase::GetExportPath(TargetSkeleton), FAssetRegistryTag::TT_Alphabetical));
}

// These registrations build class chains in which members are added once and inherited. Skeleton
// sits on UAnimationAsset, so sequences get it through UAnimSequenceBase. It and SequenceLength
// are marked searchable for the asset registry. Controller is transient, also for duplication, so
// it is neither saved nor copied with the asset; UAnimSequenceBase::GetController fetches it when
// it is needed.
IMPLEMENT_CORE_INTRINSIC_CLASS(USkinnedAsset, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(USkeletalMesh, USkinnedAsset, {
	AddNativeProperty(Class, TEXT("Skeleton"), &USkeletalMesh::Skeleton, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FSingleAnimationPlayData, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("AnimToPlay"), &FSingleAnimationPlayData::AnimToPlay, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bSavedLooping"), &FSingleAnimationPlayData::bSavedLooping, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bSavedPlaying"), &FSingleAnimationPlayData::bSavedPlaying, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SavedPosition"), &FSingleAnimationPlayData::SavedPosition, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SavedPlayRate"), &FSingleAnimationPlayData::SavedPlayRate, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationAsset, UObject, {
	AddNativeProperty(Class, TEXT("Skeleton"), &UAnimationAsset::Skeleton, CPF_AssetRegistrySearchable);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimSequenceBase, UAnimationAsset, {
	AddNativeProperty(Class, TEXT("SequenceLength"), &UAnimSequenceBase::SequenceLength, CPF_AssetRegistrySearchable);
	AddNativeProperty(Class, TEXT("RateScale"), &UAnimSequenceBase::RateScale, CPF_Edit);
	AddNativeProperty(Class, TEXT("Notifies"), &UAnimSequenceBase::Notifies);
	AddNativeProperty(Class, TEXT("AnimNotifyTracks"), &UAnimSequenceBase::AnimNotifyTracks);
	AddNativeProperty(Class, TEXT("DataModel"), &UAnimSequenceBase::DataModel);
	AddNativeProperty(Class, TEXT("Controller"), &UAnimSequenceBase::Controller,
		CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient | CPF_DuplicateTransient);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimSequence, UAnimSequenceBase, {
	AddNativeProperty(Class, TEXT("bLoop"), &UAnimSequence::bLoop, CPF_Edit);
})

void UAnimationAsset::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	UObject::GetAssetRegistryTags(OutTags);
	// This is the tag to name when testing an animation asset with
	// USkeleton::IsCompatibleForEditor. Sequences, composites and montages share it, because they
	// all derive from UAnimationAsset.
	OutTags.Add(FAssetRegistryTag(TEXT("Skeleton"), FObjectPropertyBase::GetExportPath(Skeleton), FAssetRegistryTag::TT_Alphabetical));
}

// GetSlotGroupName falls back to this name and RegisterSlotNode files new slots under it. Since
// both use the one constant, a slot reports the same group before and after it is registered.
const FName FAnimSlotGroup::DefaultGroupName(TEXT("DefaultGroup"));
const FName FAnimSlotGroup::DefaultSlotName(TEXT("DefaultSlot"));

// Keeps at most one entry for each name, so callers may add the same notify again without checking
// first. FName comparison ignores case, so "Step" and "step" count as one notify.
void USkeleton::AddNewAnimationNotify(FName NewAnimNotifyName)
{
	AnimationNotifies.AddUnique(NewAnimNotifyName);
}

// Tells whether some group lists the slot. An unlisted slot gives false here even though
// GetSlotGroupName still assigns it to the default group, so the two answers must not be used in
// place of each other.
bool USkeleton::ContainsSlotName(const FName& InSlotName) const
{
	return SlotGroups.ContainsByPredicate([&InSlotName](const FAnimSlotGroup& Group) { return Group.SlotNames.Contains(InSlotName); });
}

// Searches the groups in order, and the first one that lists the slot wins. With DefaultGroup
// holding A and a group Upper holding B, asking for B gives Upper, and asking for an unknown C
// gives DefaultGroup.
FName USkeleton::GetSlotGroupName(const FName& InSlotName) const
{
	// A slot no group lists belongs to the default group.
	const FAnimSlotGroup* Group = SlotGroups.FindByPredicate([&InSlotName](const FAnimSlotGroup& Each) { return Each.SlotNames.Contains(InSlotName); });
	return Group ? Group->GroupName : FAnimSlotGroup::DefaultGroupName;
}

// Makes sure that the slot is listed in some group and returns true only when it had to be added.
// Registering a new slot "Arms" on a skeleton without groups creates DefaultGroup, puts "Arms" in
// it and returns true; a second call finds it and returns false. A caller can use the result to
// tell whether the skeleton changed.
bool USkeleton::RegisterSlotNode(const FName& InSlotName)
{
	// All groups are searched, not just the default one. Otherwise a slot that had been placed in
	// another group would also be added to the default group and be listed twice.
	if (ContainsSlotName(InSlotName))
	{
		return false;
	}
	FAnimSlotGroup* DefaultGroup = SlotGroups.FindByPredicate([](const FAnimSlotGroup& Group) { return Group.GroupName == FAnimSlotGroup::DefaultGroupName; });
	if (!DefaultGroup)
	{
		// Adding an element can move the whole array, so the pointer is taken from the new element
		// itself. Pointers to groups obtained before this line may no longer be valid.
		DefaultGroup = &SlotGroups.AddDefaulted_GetRef();
		// The group is found again by its name, so a group left unnamed would be missed by the
		// next call, which would then add another one.
		DefaultGroup->GroupName = FAnimSlotGroup::DefaultGroupName;
	}
	DefaultGroup->SlotNames.Add(InSlotName);
	return true;
}

// Answers from this skeleton's point of view: it accepts itself and the skeletons in its own list.
// The relation is neither mutual nor passed along. If A lists B and B lists C, then A accepts B,
// but B does not accept A and A does not accept C unless they are listed too.
bool USkeleton::IsCompatibleForEditor(const USkeleton* InSkeleton) const
{
	if (!InSkeleton)
	{
		return false;
	}
	// A skeleton does not have to list itself, so identity is settled before the list is read.
	if (InSkeleton == this)
	{
		return true;
	}
	// The comparison is made on paths, so list entries whose skeletons are not in memory can
	// match, and the test does not load them.
	const FSoftObjectPath Path(InSkeleton);
	return CompatibleSkeletons.ContainsByPredicate([&Path](const TSoftObjectPtr<USkeleton>& Compatible) { return Compatible.ToSoftObjectPath() == Path; });
}

// Works like the pointer overload but needs only text, so the other skeleton does not have to be
// loaded. Registry tags can be passed in as they are.
bool USkeleton::IsCompatibleForEditor(const FString& SkeletonAssetString) const
{
	// Tags hold export paths ("/Script/Engine.Skeleton'/Game/X.X'") or plain object paths.
	FString Path = SkeletonAssetString;
	int32 Quote = INDEX_NONE;
	// Only a string with an opening quote that also ends in a quote is unwrapped; a plain object
	// path passes through unchanged. In "/Script/Engine.Skeleton'/Game/X.X'" the first quote is at
	// index 23 and the length is 34, so Mid(24, 9) leaves "/Game/X.X".
	if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")))
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	// Tested after the unwrapping, so that it catches both an empty string and an empty pair of
	// quotes. Otherwise the empty text could match an unset entry in CompatibleSkeletons.
	if (Path.IsEmpty())
	{
		return false;
	}
	// FString equality ignores case, so paths that differ only in letter case count as the same
	// skeleton.
	if (Path == GetPathName())
	{
		return true;
	}
	// The entries are turned into text from their stored paths, so this test does not load the
	// listed skeletons either.
	return CompatibleSkeletons.ContainsByPredicate([&Path](const TSoftObjectPtr<USkeleton>& Compatible) { return Compatible.ToSoftObjectPath().ToString() == Path; });
}

// Reads the skeleton from a registry tag and leaves the decision to the string overload. InTag
// depends on the kind of asset: "Skeleton" for animation assets, "TargetSkeleton" for Animation
// Blueprints.
bool USkeleton::IsCompatibleForEditor(const FAssetData& AssetData, const TCHAR* InTag) const
{
	FString Value;
	// An asset without the tag is reported as incompatible, and the string overload is then not
	// called.
	return AssetData.GetTagValue(FName(InTag), Value) && IsCompatibleForEditor(Value);
}

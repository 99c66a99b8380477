// Reflection of the runtime nodes of the blend space player and evaluator, the aim offset player and the sequence evaluator.

#include "AnimNodeCategories.h"
#include "Animation/AnimSequenceBase.h"
#include "Animation/BlendSpace.h"
#include "AnimNodes/AnimNode_BlendSpaceEvaluator.h"
#include "AnimNodes/AnimNode_BlendSpacePlayer.h"
#include "AnimNodes/AnimNode_RotationOffsetBlendSpace.h"
#include "AnimNodes/AnimNode_SequenceEvaluator.h"
#include "UObject/IntrinsicReflection.h"

using UE::AnimGraphRuntime::Private::SetCategories;
using UE::CoreUObject::AddNativeProperty;

namespace
{
	// Stores Key with the value "true" on Property and hands the same pointer back, so a
	// registration can be wrapped in one expression instead of being held in a local. The keys
	// passed here are PinShownByDefault, PinHiddenByDefault and NeverAsPin, and a property gets at
	// most one of them, since they give competing answers to whether a field appears as a pin.
	// Property is dereferenced at once, so it must not be null.
	FProperty* WithPinMetaData(FProperty* Property, const TCHAR* Key)
	{
		// Metadata values are strings, so the flag is written as the text "true" and not as a
		// bool. The key has to be spelled exactly as its reader expects, because a misspelled key
		// compiles and is simply stored under the wrong name.
		Property->SetMetaData(Key, TEXT("true"));
		// Returning the argument lets a caller add further metadata to the same property. The
		// rotation offset node below does so: bAlphaBoolEnabled first gets PinShownByDefault here
		// and then a DisplayName of "bEnabled" through the returned pointer.
		return Property;
	}
}

// Names and numbers are listed by hand, so a change to the C++ enum has to be repeated here, or
// ReinitializationBehavior of the sequence evaluator would show or load under the wrong name. The
// Namespaced form says that the C++ type is an enum inside a namespace, which is why the macro is
// given ESequenceEvalReinit::Type while the reflected name is ESequenceEvalReinit alone.
IMPLEMENT_INTRINSIC_ENUM(ESequenceEvalReinit::Type, TEXT("/Script/AnimGraphRuntime"), "ESequenceEvalReinit", UEnum::ECppForm::Namespaced,
	{{TEXT("NoReset"), 0}, {TEXT("StartPosition"), 1}, {TEXT("ExplicitTime"), 2}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendSpacePlayerBase, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_AssetPlayerBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("PreviousBlendSpace"), &FAnimNode_BlendSpacePlayerBase::PreviousBlendSpace, CPF_Transient);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendSpacePlayer, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendSpacePlayerBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("GroupName"), &FAnimNode_BlendSpacePlayer::GroupName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("GroupRole"), &FAnimNode_BlendSpacePlayer::GroupRole, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bOverridePositionWhenJoiningSyncGroupAsLeader"), &FAnimNode_BlendSpacePlayer::bOverridePositionWhenJoiningSyncGroupAsLeader, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Method"), &FAnimNode_BlendSpacePlayer::Method, CPF_Edit);
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bIgnoreForRelevancyTest"), &FAnimNode_BlendSpacePlayer::bIgnoreForRelevancyTest, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("X"), &FAnimNode_BlendSpacePlayer::X, CPF_Edit), TEXT("PinShownByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("Y"), &FAnimNode_BlendSpacePlayer::Y, CPF_Edit), TEXT("PinShownByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("PlayRate"), &FAnimNode_BlendSpacePlayer::PlayRate, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bLoop"), &FAnimNode_BlendSpacePlayer::bLoop, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bResetPlayTimeWhenBlendSpaceChanges"), &FAnimNode_BlendSpacePlayer::bResetPlayTimeWhenBlendSpaceChanges, CPF_Edit),
		TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("StartPosition"), &FAnimNode_BlendSpacePlayer::StartPosition, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("BlendSpace"), &FAnimNode_BlendSpacePlayer::BlendSpace, CPF_Edit), TEXT("PinHiddenByDefault"));
	SetCategories(Struct, {{TEXT("GroupName"), TEXT("Sync")}, {TEXT("GroupRole"), TEXT("Sync")}, {TEXT("bOverridePositionWhenJoiningSyncGroupAsLeader"), TEXT("Sync")},
		{TEXT("Method"), TEXT("Sync")}, {TEXT("bIgnoreForRelevancyTest"), TEXT("Relevancy")}, {TEXT("X"), TEXT("Coordinates")}, {TEXT("Y"), TEXT("Coordinates")},
		{TEXT("PlayRate"), TEXT("Settings")}, {TEXT("bLoop"), TEXT("Settings")}, {TEXT("bResetPlayTimeWhenBlendSpaceChanges"), TEXT("Settings")},
		{TEXT("StartPosition"), TEXT("Settings")}, {TEXT("BlendSpace"), TEXT("Settings")}});
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_BlendSpaceEvaluator, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_BlendSpacePlayer::StaticStruct());
	WithPinMetaData(AddNativeProperty(Struct, TEXT("NormalizedTime"), &FAnimNode_BlendSpaceEvaluator::NormalizedTime, CPF_Edit | CPF_BlueprintVisible), TEXT("PinShownByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bTeleportToNormalizedTime"), &FAnimNode_BlendSpaceEvaluator::bTeleportToNormalizedTime, CPF_Edit), TEXT("PinHiddenByDefault"));
	SetCategories(Struct, {{TEXT("NormalizedTime"), TEXT("Settings")}, {TEXT("bTeleportToNormalizedTime"), TEXT("Settings")}});
})

FAnimNode_BlendSpaceEvaluator::FAnimNode_BlendSpaceEvaluator()
	: NormalizedTime(0.f)
{
}

// The super struct is the blend space player, so X, Y, BlendSpace and the sync fields are
// inherited and must not be registered again. Three fields can supply the blend strength, Alpha,
// bAlphaBoolEnabled and AlphaCurveName, and each is marked as a pin shown by default;
// AlphaInputType, which the constructor sets to Float, names the one in use. The constructor also
// sets ActualAlpha and bIsLODEnabled, but these are not registered: they are working state that
// reflection neither edits nor saves. LODThreshold starts at INDEX_NONE, which is -1.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_RotationOffsetBlendSpace, TEXT("/Script/AnimGraphRuntime"), {
	using FNode = FAnimNode_RotationOffsetBlendSpace;
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_BlendSpacePlayer::StaticStruct());
	AddNativeProperty(Struct, TEXT("BasePose"), &FNode::BasePose, Flags);
	AddNativeProperty(Struct, TEXT("LODThreshold"), &FNode::LODThreshold, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("Alpha"), &FNode::Alpha, Flags), TEXT("PinShownByDefault"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FNode::AlphaScaleBias, Flags);
	AddNativeProperty(Struct, TEXT("AlphaBoolBlend"), &FNode::AlphaBoolBlend, Flags)->SetMetaData(TEXT("DisplayName"), TEXT("Blend Settings"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("AlphaCurveName"), &FNode::AlphaCurveName, Flags), TEXT("PinShownByDefault"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBiasClamp"), &FNode::AlphaScaleBiasClamp, Flags);
	AddNativeProperty(Struct, TEXT("AlphaInputType"), &FNode::AlphaInputType, Flags);
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bAlphaBoolEnabled"), &FNode::bAlphaBoolEnabled, Flags), TEXT("PinShownByDefault"))
		->SetMetaData(TEXT("DisplayName"), TEXT("bEnabled"));
})

FAnimNode_RotationOffsetBlendSpace::FAnimNode_RotationOffsetBlendSpace()
	: LODThreshold(INDEX_NONE)
	, Alpha(1.f)
	, AlphaCurveName(NAME_None)
	, ActualAlpha(0.0f)
	, AlphaInputType(EAnimAlphaInputType::Float)
	, bAlphaBoolEnabled(false)
	, bIsLODEnabled(false)
{
}

// The base adds no properties, yet it needs its own registration so that the reflected chain
// matches the C++ one: sequence evaluator, its base, then the asset player base. In the evaluator,
// ExplicitTime is the one field whose pin is shown from the start, while bUseExplicitFrame is
// marked NeverAsPin and is therefore a fixed setting of the node. SetCategories comes last because
// it refers to properties by name, so they must exist by then. Its table covers all twelve fields,
// three under Sync, one under Relevancy and eight under Settings; a new or renamed field needs its
// entry changed there too.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequenceEvaluatorBase, TEXT("/Script/AnimGraphRuntime"), { Struct->SetSuperStruct(FAnimNode_AssetPlayerBase::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SequenceEvaluator, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SequenceEvaluatorBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("GroupName"), &FAnimNode_SequenceEvaluator::GroupName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("GroupRole"), &FAnimNode_SequenceEvaluator::GroupRole, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Method"), &FAnimNode_SequenceEvaluator::Method, CPF_Edit);
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bIgnoreForRelevancyTest"), &FAnimNode_SequenceEvaluator::bIgnoreForRelevancyTest, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("Sequence"), &FAnimNode_SequenceEvaluator::Sequence, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("ExplicitTime"), &FAnimNode_SequenceEvaluator::ExplicitTime, CPF_Edit), TEXT("PinShownByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bUseExplicitFrame"), &FAnimNode_SequenceEvaluator::bUseExplicitFrame, CPF_Edit), TEXT("NeverAsPin"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("ExplicitFrame"), &FAnimNode_SequenceEvaluator::ExplicitFrame, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bShouldLoop"), &FAnimNode_SequenceEvaluator::bShouldLoop, CPF_Edit), TEXT("PinHiddenByDefault"));
	WithPinMetaData(AddNativeProperty(Struct, TEXT("bTeleportToExplicitTime"), &FAnimNode_SequenceEvaluator::bTeleportToExplicitTime, CPF_Edit), TEXT("PinHiddenByDefault"));
	AddNativeProperty(Struct, TEXT("ReinitializationBehavior"), &FAnimNode_SequenceEvaluator::ReinitializationBehavior, CPF_Edit);
	WithPinMetaData(AddNativeProperty(Struct, TEXT("StartPosition"), &FAnimNode_SequenceEvaluator::StartPosition, CPF_Edit), TEXT("PinHiddenByDefault"));
	SetCategories(Struct, {{TEXT("GroupName"), TEXT("Sync")}, {TEXT("GroupRole"), TEXT("Sync")}, {TEXT("Method"), TEXT("Sync")}, {TEXT("bIgnoreForRelevancyTest"), TEXT("Relevancy")},
		{TEXT("Sequence"), TEXT("Settings")}, {TEXT("ExplicitTime"), TEXT("Settings")}, {TEXT("bUseExplicitFrame"), TEXT("Settings")}, {TEXT("ExplicitFrame"), TEXT("Settings")},
		{TEXT("bShouldLoop"), TEXT("Settings")}, {TEXT("bTeleportToExplicitTime"), TEXT("Settings")}, {TEXT("ReinitializationBehavior"), TEXT("Settings")},
		{TEXT("StartPosition"), TEXT("Settings")}});
})

#pragma once

#include "CoreMinimal.h"
#include "AlphaBlend.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BoneReference.h"
#include "UObject/ObjectPtr.h"

class UBlendProfile;
class UCurveFloat;

/** Inertialization by dead blending: extrapolates the old pose and blends from it to the new one. */
struct FAnimNode_DeadBlending : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FPoseLink Source;

	void SetTag(FName InTag) { Tag = InTag; }
	FName GetTag() { return Tag; }

	bool operator==(const FAnimNode_DeadBlending&) const = default;

private:
	/** The settings of the node rather than those of the requests. */
	bool bAlwaysUseDefaultBlendSettings = false;
	float DefaultBlendDuration = 0.25f;
	TObjectPtr<UBlendProfile> DefaultBlendProfile;
	EAlphaBlendOption DefaultBlendMode = EAlphaBlendOption::Linear;
	TObjectPtr<UCurveFloat> DefaultCustomBlendCurve;
	float BlendTimeMultiplier = 1.0f;
	bool bLinearlyInterpolateScales = false;
	/** Curves that switch at once, curves that are not extrapolated, and bones that switch at once. */
	TArray<FName> FilteredCurves;
	TArray<FName> ExtrapolationFilteredCurves;
	TArray<FBoneReference> FilteredBones;
	/** How fast the extrapolated motion dies out, and its bounds. */
	float ExtrapolationHalfLife = 1.0f;
	float ExtrapolationHalfLifeMin = 0.05f;
	float ExtrapolationHalfLifeMax = 1.0f;
	/** The fastest the extrapolated bones and curves may move. */
	float MaximumTranslationVelocity = 500.0f;
	float MaximumRotationVelocity = 360.0f;
	float MaximumScaleVelocity = 4.0f;
	float MaximumCurveVelocity = 100.0f;
	bool bResetOnBecomingRelevant = true;
	bool bForwardRequestsThroughSkippedCachedPoseNodes = false;
	FName Tag;
	bool bShowExtrapolations = false;
};

#pragma once

#include "CoreMinimal.h"
#include "Components/SkinnedMeshComponent.h"
#include "SingleAnimationPlayData.h"
#include "Templates/SubclassOf.h"

class UAnimInstance;

namespace EAnimationMode
{
	enum Type
	{
		AnimationBlueprint,
		AnimationSingleNode,
		AnimationCustomMode,
	};
}

/** A skinned mesh driven by an animation Blueprint class or a single animation. */
class USkeletalMeshComponent : public USkinnedMeshComponent
{
	DECLARE_CLASS_INTRINSIC(USkeletalMeshComponent, USkinnedMeshComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API USkeletalMeshComponent();

	TSubclassOf<UAnimInstance> AnimClass;
	/** The asset and settings played in single-node mode. */
	FSingleAnimationPlayData AnimationData;

	ENGINE_API EAnimationMode::Type GetAnimationMode() const;

protected:
	/** Whether an animation Blueprint or a single animation drives the mesh; reflected as "AnimationMode". */
	TEnumAsByte<EAnimationMode::Type> AnimationMode = EAnimationMode::AnimationBlueprint;
};

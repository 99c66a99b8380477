#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"

class USkeleton;

/** A Blueprint of an animation instance; its function graphs include the anim graph ("AnimGraph"). */
class UAnimBlueprint : public UBlueprint
{
	DECLARE_CLASS_INTRINSIC(UAnimBlueprint, UBlueprint, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimBlueprint() = default;

	TObjectPtr<USkeleton> TargetSkeleton;
	bool bIsTemplate = false;

	ENGINE_API UClass* GetBlueprintClass() const override;
	void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
};

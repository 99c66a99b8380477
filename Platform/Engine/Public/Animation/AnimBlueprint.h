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
	/** Whether InAnimBlueprint can run linked in this one: a template or an interface always can, else their skeletons must be compatible. */
	ENGINE_API bool IsCompatible(const UAnimBlueprint* InAnimBlueprint) const;
	void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
};

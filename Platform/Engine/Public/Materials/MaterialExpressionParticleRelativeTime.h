#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** A particle's age as a fraction of its lifetime. */
class UMaterialExpressionParticleRelativeTime : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleRelativeTime, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleRelativeTime();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

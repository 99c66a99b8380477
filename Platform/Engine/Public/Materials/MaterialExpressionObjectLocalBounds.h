#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The local-space bounding box of the object: its half extents, extents, minimum and maximum. */
class UMaterialExpressionObjectLocalBounds : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionObjectLocalBounds, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionObjectLocalBounds();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

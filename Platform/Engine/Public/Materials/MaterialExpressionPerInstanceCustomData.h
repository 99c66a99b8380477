#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** One float of an instance's custom data, captioned with its index ("PerInstanceCustomData[2]"). */
class UMaterialExpressionPerInstanceCustomData : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionPerInstanceCustomData, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionPerInstanceCustomData();

	/** The value where no instance data is given; ConstDefaultValue while open. */
	FExpressionInput DefaultValue;
	float ConstDefaultValue = 0.0f;
	uint32 DataIndex = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

/** Three consecutive floats of an instance's custom data, captioned with their indices. */
class UMaterialExpressionPerInstanceCustomData3Vector : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionPerInstanceCustomData3Vector, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionPerInstanceCustomData3Vector();

	FExpressionInput DefaultValue;
	FLinearColor ConstDefaultValue = FLinearColor(0.f, 0.f, 0.f, 0.f);
	uint32 DataIndex = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};

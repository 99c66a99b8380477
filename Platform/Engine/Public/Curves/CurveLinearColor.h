#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"

/** A curve of a linear colour: one rich curve for each of R, G, B and A. */
class ENGINE_API UCurveLinearColor : public UCurveBase
{
	DECLARE_CLASS_INTRINSIC(UCurveLinearColor, UCurveBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UCurveLinearColor() = default;

	FRichCurve FloatCurves[4];
};

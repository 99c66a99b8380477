#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"

/** A curve of a linear colour: one rich curve for each of R, G, B and A. */
class UCurveLinearColor : public UCurveBase
{
	DECLARE_CLASS_INTRINSIC(UCurveLinearColor, UCurveBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCurveLinearColor() = default;

	FRichCurve FloatCurves[4];
};

#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"

/** A curve of a vector: one rich curve for each of X, Y and Z. */
class UCurveVector : public UCurveBase
{
	DECLARE_CLASS_INTRINSIC(UCurveVector, UCurveBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCurveVector() = default;

	FRichCurve FloatCurves[3];
};

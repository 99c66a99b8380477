#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"

/** A curve of one float value; a timeline's event track keeps its event times in one (bIsEventCurve). */
class ENGINE_API UCurveFloat : public UCurveBase
{
	DECLARE_CLASS_INTRINSIC(UCurveFloat, UCurveBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UCurveFloat() = default;

	FRichCurve FloatCurve;
	bool bIsEventCurve = false;
};

#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"
#include "UObject/ObjectPtr.h"

class UCurveFloat;

/** A float curve a node edits in place (EditorCurveData), or a curve asset it uses instead (ExternalCurve). */
struct FRuntimeFloatCurve
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FRuntimeFloatCurve();

	FRichCurve EditorCurveData;
	TObjectPtr<UCurveFloat> ExternalCurve;

	/** The curve in use: the asset's when there is one, else the one edited in place. */
	ENGINE_API FRichCurve* GetRichCurve();
	ENGINE_API const FRichCurve* GetRichCurveConst() const;

	bool operator==(const FRuntimeFloatCurve&) const = default;
};

/** A curve of one float value; a timeline's event track keeps its event times in one (bIsEventCurve). */
class UCurveFloat : public UCurveBase
{
	DECLARE_CLASS_INTRINSIC(UCurveFloat, UCurveBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCurveFloat() = default;

	FRichCurve FloatCurve;
	bool bIsEventCurve = false;
};

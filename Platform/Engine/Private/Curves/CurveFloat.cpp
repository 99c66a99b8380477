#include "Curves/CurveFloat.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveFloat, UCurveBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("FloatCurve"), &UCurveFloat::FloatCurve);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("bIsEventCurve"), &UCurveFloat::bIsEventCurve);
})
